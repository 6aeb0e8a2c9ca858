#pragma once
// Loading of the single-picture image files that become frames or actors.

#include "platform/bitmap.h"
#include "platform/image_warning.h"

#include <filesystem>

// Loads a picture file into a bitmap, chosen by the file's extension (any letter case):
//   .bmp           the bitmap as stored (indexed files keep their palette);
//   .jpg, .jpeg    24 bits;
//   .ico           24 bits from the icon's largest image; transparent pixels get the icon's key
//                  colour, and the bitmap is marked transparent when its bottom-left pixel is
//                  one of them (see Icon::toBitmap);
//   .png, .webp    24 bits through Qt's image readers (WebP where Qt's image format plugins are
//                  installed); a picture with an alpha channel is composited over white. Files
//                  whose width or height exceeds Bitmap::kMaxDimension, or whose pixel count
//                  exceeds Bitmap::kMaxPixels, are refused before their pixels are decoded;
//   any other      the graphic class registered for the extension in GraphicFormats, drawn at
//                  its size onto a white 24-bit bitmap (a registered Bitmap class is copied).
// Throws EInvalidGraphic "Unknown picture file extension (.ext)" for extensions no one reads,
// EFOpenError when the file cannot be opened, and EInvalidGraphic for damaged files (the texts
// of PNG and WebP errors name the file). warning (when set) receives the warnings of a file that
// was read although damaged (JPEG).
Bitmap loadImageFile(const std::filesystem::path& path, const ImageWarningSink& warning = {});

// Registers the platform's picture classes in GraphicFormats: "bmp" ("Bitmaps"), "ico"
// ("Icons"), "jpg" and "jpeg" ("JPEG Image File"). Registering again replaces the entries.
void registerImageFileFormats();

// Qt's image readers refuse pictures of more than 128 MB by default (5792 x 5792 pixels at 4
// bytes a pixel), below the bitmap limits; this raises Qt's process-wide limit so that every
// picture within Bitmap::kMaxPixels is read (at up to 8 bytes a pixel, as 16-bit PNG files
// decode). Pictures beyond our limits are refused as too large before Qt reads them.
void allowQtImagesOfBitmapSize();
