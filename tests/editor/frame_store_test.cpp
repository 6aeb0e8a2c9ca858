// The frame store and the document over it: every pixel format comes back exactly with either
// codec, compressed pictures move to the cache folder beyond the memory budget and the folder
// goes with the store, a crashed program's folder goes at the next start, a frame changed while
// its picture is cached reads its new pixels, and thumbnails are made once per change.

#include "editor/frames/cache_folder.h"
#include "editor/frames/frame_document.h"
#include "editor/frames/frame_store.h"
#include "editor/frames/frame_thumbnails.h"
#include "platform/bitmap.h"
#include "platform/random.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

// A picture that does not compress: every byte of every row from a simple generator.
Bitmap noise(int w, int h, PixelFormat format, std::uint32_t seed)
{
    Bitmap b(w, h, format);
    if (format != pf24bit) {
        Palette palette;
        for (int i = 0; i < (1 << bitsPerPixelOf(format)); ++i)
            palette.append(PaletteEntry{std::uint8_t(i * 37), std::uint8_t(i * 11), std::uint8_t(255 - i), 0});
        b.setPalette(palette);
    }
    std::uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = b.scanLine(y);
        for (int x = 0; x < b.bytesPerLine(); ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = std::uint8_t(state >> 24);
        }
    }
    return b;
}

std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename() != "lock" ? 1 : 0;
    return count;
}

TEST(FrameStoreTest, EveryPixelFormatComesBackExactlyWithEitherCodec)
{
    ScratchDir dir("store-formats");
    struct Case {
        PixelFormat format;
        int width, height;
        bool transparent;
    };
    const Case cases[] = {{pf1bit, 13, 7, false}, {pf4bit, 9, 5, true}, {pf8bit, 31, 17, false},
                          {pf24bit, 33, 19, true}, {pf24bit, 1, 1, false}, {pf24bit, 0, 0, false}};
    for (FrameCodec codec : {FrameCodec::Lz4, FrameCodec::Zstd}) {
        FrameStore store(FrameStoreOptions{std::int64_t(1) << 30, std::int64_t(1) << 20, codec, dir.path()});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(frameCodecName(codec)) + " format " + std::to_string(int(c.format)) + " " +
                         std::to_string(c.width) + "x" + std::to_string(c.height));
            Bitmap picture = c.width > 0 ? noise(c.width, c.height, c.format, 7) : Bitmap();
            picture.setTransparent(c.transparent);
            const PictureHandle handle = store.put(picture);
            const Bitmap back = store.get(handle);
            EXPECT_TRUE(back.samePixels(picture));
            EXPECT_EQ(back.pixelFormat(), picture.pixelFormat());
            EXPECT_EQ(back.palette(), picture.palette());
            EXPECT_EQ(back.transparent(), c.transparent);
            EXPECT_EQ(storedPictureInfo(handle).width, c.width);
        }
    }
}

TEST(FrameStoreTest, PicturesBeyondTheMemoryBudgetMoveToTheCacheFolderAndGoWithTheStore)
{
    ScratchDir dir("store-spill");
    std::filesystem::path folder;
    {
        // Room for about two compressed pictures of 64 x 64 noise (12 KiB each) in memory.
        FrameStore store(FrameStoreOptions{30000, 1, FrameCodec::Lz4, dir.path()});
        std::vector<Bitmap> pictures;
        std::vector<PictureHandle> handles;
        for (std::uint32_t i = 0; i < 6; ++i) {
            pictures.push_back(noise(64, 64, pf24bit, i));
            handles.push_back(store.put(pictures.back()));
        }
        const FrameStore::Statistics moved = store.statistics();
        EXPECT_LE(moved.memoryBytes, 30000);
        EXPECT_GT(moved.diskBytes, 0);
        folder = store.cacheFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.parent_path(), dir.path());
        EXPECT_EQ(filesIn(folder), 4u);
        // Every picture reads back, from memory or from disk.
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_TRUE(store.get(handles[i]).samePixels(pictures[i])) << i;
        // A picture whose last handle goes takes its file along.
        handles.front().reset();
        EXPECT_EQ(filesIn(folder), 3u);
        EXPECT_EQ(store.statistics().pictures, 5);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(FrameStoreTest, TheFolderOfACrashedProgramGoesAtTheNextStartALiveOneStays)
{
    ScratchDir dir("store-crash");
    // A program that made its folder and ended without cleaning up (as after a crash).
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* folder = new FrameCacheFolder(dir.path()); // never destroyed
        std::ofstream(folder->path() / "1") << "compressed frame";
        const std::string path = folder->path().string();
        (void)!::write(pipeFds[1], path.data(), path.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[4096] = {};
    const ssize_t read = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(read, 0);
    const std::filesystem::path dead(std::string(buffer, std::size_t(read)));
    ASSERT_TRUE(std::filesystem::exists(dead / "1"));

    const FrameCacheFolder live(dir.path());
    std::filesystem::create_directory(dir / "not-a-cache-folder");
    EXPECT_EQ(removeDeadFrameCacheFolders(dir.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live.path()));
    EXPECT_TRUE(std::filesystem::exists(dir / "not-a-cache-folder"));

    // A store removes them when it starts.
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        new FrameCacheFolder(dir.path());
        ::_exit(0);
    }
    ::waitpid(second, &status, 0);
    const FrameStore store(FrameStoreOptions{1 << 20, 1 << 20, FrameCodec::Zstd, dir.path()});
    std::size_t folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        folders += entry.path().filename().string().rfind("frames-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(folders, 1u); // only the live one
}

FrameDocumentOptions smallDocument(const std::filesystem::path& cache)
{
    FrameDocumentOptions options;
    options.store.cacheRoot = cache;
    return options;
}

Bitmap solid(int w, int h, TColor color)
{
    Bitmap b(w, h, pf24bit);
    b.fill(color);
    return b;
}

TEST(FrameStoreTest, AFrameChangedWhileItsPictureIsCachedReadsItsNewPixels)
{
    ScratchDir dir("store-changed");
    FrameDocument document(smallDocument(dir.path()));
    document.insertFrames(0, {NewFrame{solid(8, 4, clRed), "10", false}}, "Add");
    const std::shared_ptr<const Bitmap> cached = document.pictureView(0);
    EXPECT_EQ(cached->pixel(1, 1), clRed);
    document.setPicture(0, solid(8, 4, clBlue), "Blue");
    EXPECT_EQ(document.picture(0).pixel(1, 1), clBlue);
    EXPECT_EQ(document.pictureView(0)->pixel(1, 1), clBlue);
    EXPECT_EQ(cached->pixel(1, 1), clRed); // a view taken before keeps what it showed
    document.undo();
    EXPECT_EQ(document.picture(0).pixel(1, 1), clRed);
}

TEST(FrameStoreTest, ThumbnailsAreMadeOncePerChangeOfAFrame)
{
    ScratchDir dir("store-thumbnails");
    FrameDocument document(smallDocument(dir.path()));
    document.insertFrames(0, {NewFrame{solid(40, 20, clRed), "10", false}, NewFrame{solid(40, 20, clLime), "10", false}},
                          "Add");
    FrameThumbnails thumbnails(document);
    const QSize size(20, 10);
    EXPECT_EQ(thumbnails.thumbnail(0, size).pixel(5, 5), qRgb(255, 0, 0));
    thumbnails.thumbnail(0, size);
    thumbnails.thumbnail(1, size);
    EXPECT_EQ(thumbnails.made(), 2);
    // A delay or a move changes no picture.
    document.setDelayText({0}, "50", "Delay");
    document.moveFrames({1}, 0, "Move");
    thumbnails.thumbnail(0, size);
    thumbnails.thumbnail(1, size);
    EXPECT_EQ(thumbnails.made(), 2);
    // New pixels: a new thumbnail, once.
    document.setPicture(0, solid(40, 20, clBlue), "Blue");
    EXPECT_EQ(thumbnails.thumbnail(0, size).pixel(5, 5), qRgb(0, 0, 255));
    thumbnails.thumbnail(0, size);
    EXPECT_EQ(thumbnails.made(), 3);
    // Undo brings the earlier picture and its thumbnail back.
    document.undo();
    thumbnails.thumbnail(0, size);
    EXPECT_EQ(thumbnails.made(), 3);
    // Another size is another thumbnail.
    thumbnails.thumbnail(0, QSize(10, 5));
    EXPECT_EQ(thumbnails.made(), 4);
}

} // namespace
