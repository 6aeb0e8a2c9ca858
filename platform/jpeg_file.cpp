#include "platform/jpeg_file.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports fatal errors through error_exit, which must not return. Throwing a C++
// exception through libjpeg's C frames is undefined, so error_exit long-jumps back into the two
// small functions below that set the jump point; they hold no objects with destructors between
// setjmp and the libjpeg calls, and the caller turns their failure into an exception.

namespace {

// More scans than this only make sense for hostile files, which could take very long to decode.
constexpr int kMaxScans = 1000;
// Working memory libjpeg may take (whole-image coefficient buffers of progressive files).
constexpr long kMaxDecoderMemory = 2000L * 1024 * 1024;

// Distinct warnings kept of one file; a damaged file may repeat one for every restart interval.
constexpr std::size_t kMaxWarnings = 100;

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // libjpeg's warnings about damaged data it stepped over, in the order they came.
    std::vector<std::string> warnings;
};

// Input from a memory block. Running out of data is an error: the file was cut short.
struct MemorySource {
    jpeg_source_mgr pub;
    const JOCTET* data;
    std::size_t size;
};

extern "C" {

void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) are damaged data libjpeg steps over. Data that ends inside the image
// ("premature end of data segment": the rest of the picture would be grey) is an error, as a
// file cut short is; every other warning is kept for the caller. Trace messages are dropped.
void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    ++err->pub.num_warnings;
    (*cinfo->err->format_message)(cinfo, err->message);
    if (err->pub.msg_code == JWRN_HIT_MARKER)
        std::longjmp(err->jump, 1);
    try {
        const std::string text = err->message;
        if (err->warnings.size() < kMaxWarnings &&
            std::find(err->warnings.begin(), err->warnings.end(), text) == err->warnings.end())
            err->warnings.push_back(text);
    } catch (...) {
        // Out of memory for a warning's text: the warning is dropped, the picture is not.
    }
    err->message[0] = '\0';
}

void jpegOutputMessage(j_common_ptr) {}

void jpegProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "Too many scans (more than %d)", kMaxScans);
        std::longjmp(err->jump, 1);
    }
}

void sourceInit(j_decompress_ptr) {}

boolean sourceFill(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void sourceSkip(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    if (std::size_t(count) > src->bytes_in_buffer)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= std::size_t(count);
}

void sourceTerm(j_decompress_ptr) {}

} // extern "C"

// The decompressor and its managers; destroys the decompressor on every path.
struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    MemorySource source;
    jpeg_progress_mgr progress;
    bool created = false;

    Decoder()
    {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&source, 0, sizeof source);
        std::memset(&progress, 0, sizeof progress);
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = jpegErrorExit;
        err.pub.emit_message = jpegEmitMessage;
        err.pub.output_message = jpegOutputMessage;
        err.message[0] = '\0';
    }
    ~Decoder()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

bool fourComponents(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Creates the decompressor and reads the header. False after a libjpeg error.
bool readHeader(Decoder& d, const std::uint8_t* data, std::size_t size)
{
    if (setjmp(d.err.jump))
        return false;
    d.created = true; // destroying a zeroed or half-made decompressor is safe
    jpeg_create_decompress(&d.cinfo);
    d.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    d.progress.progress_monitor = jpegProgress;
    d.cinfo.progress = &d.progress;

    d.source.pub.init_source = sourceInit;
    d.source.pub.fill_input_buffer = sourceFill;
    d.source.pub.skip_input_data = sourceSkip;
    d.source.pub.resync_to_restart = jpeg_resync_to_restart;
    d.source.pub.term_source = sourceTerm;
    d.source.pub.next_input_byte = data;
    d.source.pub.bytes_in_buffer = size;
    d.source.data = data;
    d.source.size = size;
    d.cinfo.src = &d.source.pub;

    jpeg_read_header(&d.cinfo, TRUE);
    d.cinfo.out_color_space = fourComponents(d.cinfo.jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGR;
    return true;
}

// Decodes every row into the bitmap (CMYK rows through rowBuffer). False after a libjpeg error.
bool readPixels(Decoder& d, Bitmap& bitmap, std::uint8_t* rowBuffer)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_start_decompress(&d.cinfo);
    const bool cmyk = d.cinfo.out_color_space == JCS_CMYK;
    if (int(d.cinfo.output_width) != bitmap.width() || int(d.cinfo.output_height) != bitmap.height() ||
        d.cinfo.output_components != (cmyk ? 4 : 3)) {
        std::snprintf(d.err.message, sizeof d.err.message, "Unexpected output format");
        return false;
    }
    // Photoshop writes inverted CMYK (and marks it with an Adobe segment).
    const bool inverted = d.cinfo.saw_Adobe_marker;
    const int width = bitmap.width();
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        const int y = int(d.cinfo.output_scanline);
        std::uint8_t* out = bitmap.scanLine(y);
        JSAMPROW row = cmyk ? rowBuffer : out;
        if (jpeg_read_scanlines(&d.cinfo, &row, 1) != 1) {
            std::snprintf(d.err.message, sizeof d.err.message, "Image data ended early");
            return false;
        }
        if (!cmyk)
            continue;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = rowBuffer + 4 * x;
            int c = p[0], m = p[1], yl = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yl = 255 - yl;
                k = 255 - k;
            }
            // Here 255 means no ink.
            out[3 * x] = std::uint8_t((yl * k + 127) / 255);
            out[3 * x + 1] = std::uint8_t((m * k + 127) / 255);
            out[3 * x + 2] = std::uint8_t((c * k + 127) / 255);
        }
    }
    return true;
}

[[noreturn]] void failWith(const Decoder& d) { throw EInvalidGraphic(std::string("JPEG error: ") + d.err.message); }

// Huffman coding gives every 8 x 8 block at least one bit in every scan that holds it, and a
// file has at least one scan (in a progressive file the first scan of a component is its DC
// scan, one symbol a block). So a file needs at least one bit for each block of its smallest
// component: one that declares more is refused before the picture or libjpeg's coefficient
// buffers are made.
bool tooShortForItsBlocks(const jpeg_decompress_struct& cinfo, std::size_t size)
{
    if (cinfo.num_components <= 0)
        return false;
    std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& component = cinfo.comp_info[c];
        fewest = std::min(fewest, std::int64_t(component.width_in_blocks) * component.height_in_blocks);
    }
    return std::int64_t(size) * 8 < fewest;
}

} // namespace

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, const ImageWarningSink& warning)
{
    if (size == 0)
        throw EInvalidGraphic("JPEG error: Empty file");
    Decoder d;
    if (!readHeader(d, data, size))
        failWith(d);
    const std::int64_t width = d.cinfo.image_width;
    const std::int64_t height = d.cinfo.image_height;
    if (width <= 0 || height <= 0)
        throw EInvalidGraphic("JPEG error: Invalid image dimensions");
    if (width > Bitmap::kMaxDimension || height > Bitmap::kMaxDimension || width * height > Bitmap::kMaxPixels)
        throw EInvalidGraphic("JPEG image is too large");
    // Arithmetic coding can code a run of blocks in a small fraction of a bit each and, unlike
    // Huffman coding, reads a marker inside its data as zeros without a warning: 33 bytes made
    // libjpeg decode 8208 x 4596 pixels of grey for seconds. Such files are not read (IJG
    // libjpeg 6b, browsers and most viewers do not read them either).
    if (d.cinfo.arith_code)
        throw EInvalidGraphic("JPEG error: Arithmetic-coded JPEG files are not supported");
    if (tooShortForItsBlocks(d.cinfo, size))
        throw EInvalidGraphic("JPEG error: The file is too short for a picture of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels");
    Bitmap bitmap(int(width), int(height), pf24bit);
    std::vector<std::uint8_t> rowBuffer(std::size_t(width) * 4);
    if (!readPixels(d, bitmap, rowBuffer.data()))
        failWith(d);
    if (warning)
        for (const std::string& text : d.err.warnings)
            warning(text);
    return bitmap;
}

Bitmap readJpeg(Stream& stream, const ImageWarningSink& warning)
{
    const std::int64_t count = stream.remaining();
    std::vector<std::uint8_t> data(std::size_t(std::max<std::int64_t>(count, 0)));
    stream.readBuffer(data.data(), std::int64_t(data.size()));
    return decodeJpeg(data.data(), data.size(), warning);
}

void JpegImage::draw(Canvas& canvas, const Rect& rect) const { bitmap_.draw(canvas, rect); }

void JpegImage::loadFromStream(Stream& stream)
{
    const std::int64_t count = stream.remaining();
    std::vector<std::uint8_t> data(std::size_t(std::max<std::int64_t>(count, 0)));
    stream.readBuffer(data.data(), std::int64_t(data.size()));
    Bitmap decoded = decodeJpeg(data.data(), data.size());
    data_ = std::move(data);
    bitmap_ = std::move(decoded);
    changed();
}

void JpegImage::saveToStream(Stream& stream) const
{
    if (!data_.empty())
        stream.writeBuffer(data_.data(), std::int64_t(data_.size()));
}
