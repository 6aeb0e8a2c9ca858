#pragma once
// TGIFImageList: the frames of an image.

#include "gif/gif_item.h"

#include <cstdint>
#include <memory>

class TGIFSubImage;

class TGIFImageList : public TGIFList {
public:
    explicit TGIFImageList(TGIFImage* image) : TGIFList(image) {}

    TGIFSubImage& Items(int index) const;
    int Add(std::unique_ptr<TGIFSubImage> frame);
    // Writes every frame, reporting progress "Saving..." after each. The frames' image data may
    // be coded on several threads first (see parallelFor); the bytes are the same either way.
    void SaveToStream(Stream& stream) const override;
    // Batches of frames with fewer pixels in all are coded on the writing thread alone: starting
    // threads would cost more than they save.
    static constexpr std::int64_t kPixelsWorthCodingAhead = 262144;
    // Reads frames up to the trailer; the trailer byte is left to be read again.
    void LoadFromStream(Stream& stream, TGIFImage* parent);
};
