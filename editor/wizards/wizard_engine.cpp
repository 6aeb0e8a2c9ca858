/*
 * Runs a wizard by number. runWizard checks the frames and text, sizes O to 24 bits, then for each
 * pass runs steps k = 1 to N. Each step builds a WizardStep and offers it to the transition,
 * effect, text and actor functions in turn, then hands O to the frame sink. copyPicture and
 * copyOver are the block copies those step functions rely on.
 */
#include "editor/wizards/wizard_engine.h"

#include "editor/wizards/wizard_catalogue.h"
#include "editor/wizards/wizard_messages.h"
#include "editor/wizards/wizard_steps.h"
#include "effects/effect_arithmetic.h"
#include "effects/paint_fx.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string formatted(const char* format, int number)
{
    char text[256];
    // snprintf cuts the message at 255 characters and always ends it, so a long text is shortened
    // rather than overrun.
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Text wizards that write the first line cannot run without one.
bool needsFirstLine(int number) { return number == 87 || number == 88 || number == 89 || number == 91; }

} // namespace

namespace wizard_math {

int roundReal(double x)
{
    // Clamping first keeps the conversion to int within range for very large x.
    const double limited = std::clamp(x, -2147483648.0, 2147483647.0);
    return int(roundHalfEven(limited));
}

} // namespace wizard_math

void copyPicture(Bitmap& O, const Bitmap& S)
{
    // When size, format and image size all match, the whole image is copied as one block.
    // Otherwise O is resized to 24 bits and filled through copyOver.
    if (O.width() == S.width() && O.height() == S.height() && O.pixelFormat() == S.pixelFormat() &&
        O.imageSize() == S.imageSize()) {
        std::memcpy(O.bits(), S.bits(), S.imageSize());
        O.changed();
        return;
    }
    O.setSize(S.width(), S.height());
    O.setPixelFormat(pf24bit);
    copyOver(O, S, Rect{0, 0, S.width(), S.height()});
}

void copyOver(Bitmap& O, const Bitmap& from, Rect r)
{
    // Clipping to both bitmaps keeps every copied row and column inside each. An empty result
    // copies nothing and leaves O unmarked.
    r = r.intersected(Rect{0, 0, std::min(O.width(), from.width()), std::min(O.height(), from.height())});
    if (r.isEmpty())
        return;
    const std::size_t bytes = std::size_t(r.width()) * 3;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(O.scanLine(y) + std::size_t(r.left) * 3, from.scanLine(y) + std::size_t(r.left) * 3, bytes);
    O.changed();
}

Bitmap makeWizardFrame(const Bitmap& picture, int width, int height)
{
    Bitmap frame(width, height, pf24bit);
    frame.fill(clWhite);
    frame.canvas().draw(0, 0, picture);
    frame.setPixelFormat(pf24bit);
    return frame;
}

int wizardFrameTotal(int number, int frameCount)
{
    const WizardEntry* entry = findWizard(number);
    // A negative frame count counts as 0, and a number with no catalogue row counts one pass.
    return std::max(frameCount, 0) * (entry ? entry->passes : 1);
}

WizardOutcome runWizard(int number, const Bitmap& S, const Bitmap& T, Bitmap& O, const WizardSettings& settings,
                        const WizardFrameSink& frameMade)
{
    const WizardEntry* entry = findWizard(number);
    if (entry == nullptr)
        throw EWizardError(formatted(wizardmsg::UnknownWizard, number));
    if (S.width() != T.width() || S.height() != T.height())
        throw EWizardError(wizardmsg::FramesDiffer);
    if (S.width() < 1 || S.height() < 1)
        throw EWizardError(wizardmsg::NoFrames);
    if (needsFirstLine(number) && settings.text.lines.empty())
        throw EWizardError(wizardmsg::NoTextLine);
    if (S.pixelFormat() != pf24bit || T.pixelFormat() != pf24bit)
        throw ETweenError(wizardmsg::TweenFormat);

    const int W = S.width();
    const int H = S.height();
    if (O.width() != W || O.height() != H)
        O.setSize(W, H);
    O.setPixelFormat(pf24bit);
    O.setTransparent(false);

    static const TvelPaintFX fx;
    // A frame count below 1 still runs one step per pass.
    const int N = std::max(settings.frameCount, 1);
    const int total = N * entry->passes;
    WizardRunState state;
    int made = 0;
    for (int pass = 1; pass <= entry->passes; ++pass) {
        for (int k = 1; k <= N; ++k) {
            const WizardStep step{S, T, settings, fx, N, W, H, W / 2, H / 2, pass, k};
            // The first step function that claims the number draws the step. If none claims it,
            // the run throws.
            if (!transitionStep(number, step, O) && !effectStep(number, step, state, O) && !textStep(number, step, O) &&
                !actorStep(number, step, O))
                throw EWizardError(formatted(wizardmsg::UnknownWizard, number));
            ++made;
            // The sink gets O after every step, with the count so far and the total. Returning
            // false stops the run, with O holding that step.
            if (!frameMade(O, made, total))
                return WizardOutcome::Stopped;
        }
    }
    return WizardOutcome::Completed;
}
