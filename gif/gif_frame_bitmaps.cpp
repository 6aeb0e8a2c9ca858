#include "gif/gif_frame_bitmaps.h"

#include "gif/gif_image.h"
#include "gif/gif_image_list.h"
#include "gif/gif_messages.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_types.h"

namespace {

// A copy of a rendered picture, as a plain bitmap (no transparency marking).
Bitmap copyOf(const Bitmap* picture)
{
    if (picture == nullptr)
        throw GIFException(gifmsg::ImageEmpty);
    Bitmap copy = *picture;
    copy.setTransparent(false);
    return copy;
}

} // namespace

Bitmap frameBitmap(TGIFImage& gif, int index) { return copyOf(gif.Images().Items(index).GetBitmap()); }

Bitmap imageBitmap(TGIFImage& gif)
{
    Bitmap picture;
    gif.AssignTo(picture);
    return picture;
}
