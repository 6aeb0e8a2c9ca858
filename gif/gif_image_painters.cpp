// TGIFImage's painters and drawing: starting, stopping and freeing the painters of an image, and
// Draw, which shows one frame still or plays the animation through the image's own painter.

#include "gif/gif_image.h"
#include "gif/gif_painter.h"
#include "gif/gif_sub_image.h"
#include "gif/gif_synchronizer.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"

#include <algorithm>

TGIFPainter* TGIFImage::StartPainter(TGIFPainter** reference, Canvas& canvas, TGIFPaintOptions options, const Rect& rect)
{
    if (reference)
        *reference = nullptr;
    reapPainters();
    if (GetEmpty() || rect.left >= rect.right || rect.top >= rect.bottom)
        return nullptr;
    // Painters start on the user-interface thread; without a Qt application the synchroniser
    // takes the thread that first uses it as that thread, so it must not be a painter's.
    TGIFSynchronizer::Instance();
    if (images_.Count() == 1)
        options = TGIFPaintOptions(options & ~(paintOption(poThreaded) | paintOption(poAnimate)));
    auto owned = std::make_unique<TGIFPainter>(*this, canvas, rect, options, reference);
    TGIFPainter* painter = owned.get();
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        Painters.push_back(std::move(owned));
        if (reference)
            *reference = painter;
    }
    if (painter->Threaded())
        return painter;
    painter->Execute();
    const std::exception_ptr error = painter->StoredException();
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        const auto it = std::find_if(Painters.begin(), Painters.end(), [&](const auto& p) { return p.get() == painter; });
        owned = std::move(*it);
        Painters.erase(it);
    }
    owned.reset();
    if (error)
        std::rethrow_exception(error);
    return nullptr;
}

void TGIFImage::reapPainters()
{
    std::vector<std::unique_ptr<TGIFPainter>> ended;
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        for (auto it = Painters.begin(); it != Painters.end();) {
            if ((*it)->Threaded() && (*it)->Ended()) {
                ended.push_back(std::move(*it));
                it = Painters.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Freed outside the lock: each joins its thread, which has already left the run.
}

void TGIFImage::StopPainters()
{
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        for (const auto& p : Painters) {
            p->Stop();
            // A threaded painter that was never resumed ends only once its thread runs.
            p->Resume();
        }
    }
    // A painter whose own handler (or paint) called this cannot end before it returns: it is
    // stopped and not waited for; it ends as soon as its call returns, without looking at the
    // frames again, and is freed later.
    TGIFSynchronizer::Instance().ServeUntil([this] {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        return std::all_of(Painters.begin(), Painters.end(),
                           [](const auto& p) { return p->WaitIsOver(); });
    });
    reapPainters();
    FreeBitmap();
}

void TGIFImage::StopDrawing()
{
    TGIFPainter* painter = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        painter = DrawPainter;
        if (painter) {
            painter->Stop();
            painter->Resume();
        }
    }
    // Looked up, not dereferenced: a handler served meanwhile may start or stop painters, and
    // so free this one once it has ended.
    if (painter && painter->Threaded())
        TGIFSynchronizer::Instance().ServeUntil([this, painter] {
            std::lock_guard<std::recursive_mutex> lock(PaintersLock);
            return std::none_of(Painters.begin(), Painters.end(),
                                [painter](const auto& p) { return p.get() == painter && !p->WaitIsOver(); });
        });
    reapPainters();
    CachedBitmap.reset();
}

void TGIFImage::FreeBitmap()
{
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        if (DrawPainter)
            DrawPainter->Stop();
    }
    CachedBitmap.reset();
}

void TGIFImage::SetAnimationSpeed(int value)
{
    value = std::clamp(value, 0, 1000);
    if (value == animationSpeed_)
        return;
    animationSpeed_ = value;
    std::lock_guard<std::recursive_mutex> lock(PaintersLock);
    if (DrawPainter)
        DrawPainter->SetAnimationSpeed(value);
}

void TGIFImage::SetPaintOptions(TGIFPaintOptions value)
{
    if (value == PaintOptions)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        if (DrawPainter)
            DrawPainter->Stop();
    }
    PaintOptions = value;
    FreeBitmap();
    SetPalette(nullptr);
    for (int i = 0; i < images_.Count(); ++i) {
        images_.Items(i).FreeBitmap();
        images_.Items(i).FreeMask();
        images_.Items(i).ResetPalette();
    }
    if (header_->ColorMap().Count() == 0 && images_.Count() == 1) {
        TGIFSubImage& only = images_.Items(0);
        header_->ColorMap().Assign(only.ColorMap());
        only.ColorMap().Clear();
    }
    changed();
}

void TGIFImage::draw(Canvas& canvas, const Rect& rect) const
{
    // Drawing plays or renders frames and so fills the image's caches.
    const_cast<TGIFImage*>(this)->Draw(canvas, rect);
}

void TGIFImage::Draw(Canvas& canvas, const Rect& rect)
{
    if (drawing_ || images_.Count() == 0)
        return;
    drawing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{drawing_};
    const bool tile = (PaintOptions & paintOption(poTile)) != 0;
    auto drawBitmap = [&] {
        ::Bitmap* picture = GetBitmap();
        if (!picture || picture->empty())
            return;
        if (tile) {
            for (int y = rect.top; y < rect.bottom; y += GetHeight())
                for (int x = rect.left; x < rect.right; x += GetWidth())
                    canvas.copyRect(Rect{x, y, x + GetWidth(), y + GetHeight()}, *picture,
                                    Rect{0, 0, picture->width(), picture->height()});
        } else {
            canvas.copyRect(rect, *picture, Rect{0, 0, picture->width(), picture->height()});
        }
    };
    if (images_.Count() == 1 || (PaintOptions & paintOption(poAnimate)) == 0) {
        images_.Items(0).Draw(canvas, rect, tile, (PaintOptions & paintOption(poTransparent)) != 0);
        return;
    }
    const bool direct = (PaintOptions & paintOption(poDirect)) != 0;
    if (!direct && CachedBitmap) {
        drawBitmap();
        return;
    }
    TGIFPainter* painter = nullptr;
    {
        std::unique_lock<std::recursive_mutex> lock(PaintersLock);
        if (DrawPainter && DrawPainter->PaintCanvas() == &canvas && DrawPainter->PaintRect() == rect)
            return; // already playing there
        lock.unlock();
        StopDrawing();
    }
    Canvas* target = &canvas;
    Rect targetRect = rect;
    if (!direct) {
        ::Bitmap* buffer = NewBitmap();
        if (buffer->empty())
            return;
        targetRect = Rect{0, 0, buffer->width(), buffer->height()};
        buffer->canvas().copyRect(targetRect, canvas.target(), rect);
        target = &buffer->canvas();
    }
    painter = StartPainter(&DrawPainter, *target, PaintOptions, targetRect);
    if (!painter)
        return;
    painter->Resume();
    if (direct)
        return;
    TGIFSynchronizer::Instance().ServeUntil([this, painter] {
        std::lock_guard<std::recursive_mutex> lock(PaintersLock);
        // While DrawPainter names it, the painter has not ended and so is alive.
        return DrawPainter != painter || painter->Started();
    });
    drawBitmap();
}
