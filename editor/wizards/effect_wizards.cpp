// The effect wizards: one paint effect on the current frame, stronger at every step.

#include "editor/wizards/wizard_steps.h"
#include "platform/canvas.h"
#include "platform/random.h"

#include <algorithm>


namespace {

// round(scale × k / N) for an integer scale.
int grown(const WizardStep& s, std::int64_t scale) { return int(roundedQuotient(scale * s.k, s.N)); }
// round((1 − k / N) × scale).
int shrunk(const WizardStep& s, std::int64_t scale) { return int(roundedQuotient(scale * (s.N - s.k), s.N)); }
// round(scale × k / N + c): the sum rounded as a whole (round(x) + c differs at every tie when c
// is odd: round(12.5 + 1) is 14, round(12.5) + 1 is 13).
int grownPlus(const WizardStep& s, std::int64_t scale, std::int64_t c)
{
    return int(roundedQuotient(scale * s.k + c * s.N, s.N));
}
// round(min(W, H) × k / N / 2 + 3): over 2N, the 3 counted as 6N.
int tileSize(const WizardStep& s)
{
    const std::int64_t N = s.N;
    return int(roundedQuotient(std::int64_t(std::min(s.W, s.H)) * s.k + 6 * N, 2 * N));
}

void spot(const WizardStep& s, Bitmap& O, int amount, bool large)
{
    const int x = grown(s, s.W);
    const int top = large ? s.H / 6 : s.H / 4;
    const int size = large ? (2 * s.H) / 3 : s.H / 2;
    s.fx.SpotLight(O, amount, x, top, x + size, top + size);
}

// A filled circle in the accent colour at a random place; its diameter is chosen at the first
// step. A frame too small for the random ranges shows the picture without a spot.
void dancingSpot(const WizardStep& s, WizardRunState& state, Bitmap& O)
{
    const int xRange = (2 * s.W) / 3;
    const int yRange = (2 * s.H) / 3;
    const int dRange = s.H / 2;
    if (xRange <= 0 || yRange <= 0 || dRange <= 0)
        return;
    const int x = random(xRange);
    const int y = random(yRange);
    Canvas& c = O.canvas();
    if (s.k == 1) {
        state.spotDiameter = random(dRange);
        c.pen.style = PenStyle::Clear;
    }
    c.brush = Brush{s.settings.text.accentColor, BrushStyle::Solid};
    const int d = state.spotDiameter;
    c.ellipse(x, y, x + d, y + d);
}

} // namespace

bool effectStep(int number, const WizardStep& s, WizardRunState& state, Bitmap& O)
{
    const TvelPaintFX& fx = s.fx;
    switch (number) {
    case 35: case 36: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 54: case 65:
    case 82: case 83:
        // S -> O: the effect reads S and writes O. Pixels it leaves as they were (the margins of
        // Smooth Rotate and of the squeezes) keep the step before; the first step starts from S,
        // never from what the work bitmap held before the run.
        if (s.k == 1)
            copyPicture(O, s.S);
        break;
    case 37: case 38: case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 66:
    case 67: case 68: case 69: case 70: case 71: case 72: case 75: case 76: case 77: case 78: case 79:
    case 80: case 81: case 84: case 85: case 86: case 92: case 93:
        // On O: O := S, then the effect changes O in place.
        copyPicture(O, s.S);
        break;
    default:
        return false;
    }
    const double fraction = double(s.k) / s.N;
    switch (number) {
    case 35: fx.SmoothRotate(s.S, O, s.cx, s.cy, 360.0 * s.k / s.N); break;
    case 36: fx.FishEye(s.S, O, (45.0 * s.k / s.N + 55.0) / 100.0); break;
    case 37: fx.SplitBlur(O, grown(s, 20)); break;
    case 38: fx.GaussianBlur(O, grown(s, 20)); break;
    case 39: fx.Twist(s.S, O, grownPlus(s, 50, 1)); break;
    case 40: case 41: case 42: case 43: case 44: case 45:
        fx.Squeeze(s.S, O, grown(s, 100), TSqueezeShape(sqTop + (number - 40)));
        break;
    case 46: fx.Mosaic(O, grownPlus(s, 30, 2)); break;
    case 47: fx.ColorNoise(O, grown(s, 200)); break;
    case 48: fx.MonoNoise(O, grown(s, 200)); break;
    case 49: fx.Brightness(O, grown(s, 100)); break;
    case 50: fx.SplitLight(O, grown(s, 10)); break;
    case 51: fx.SplitLight(O, int(roundedQuotient(9 * std::int64_t(s.N - s.k) + s.N, s.N))); break;
    case 52: fx.Contrast(O, grown(s, 100)); break;
    case 53: fx.Saturation(O, grown(s, 255)); break;
    case 54: fx.TileGrid(s.S, O, s.k); break;
    case 65: fx.Wings(s.S, O, double(grownPlus(s, 100, 1)), 100); break;
    case 66: fx.Darkness(O, shrunk(s, 255)); break;
    case 67: fx.Darkness(O, grown(s, 255)); break;
    case 68: fx.Darkness(O, s.pass == 1 ? shrunk(s, 255) : grown(s, 255)); break;
    case 69: spot(s, O, 0, false); break;
    case 70: spot(s, O, 0, true); break;
    case 71: spot(s, O, shrunk(s, 255), false); break;
    case 72: spot(s, O, shrunk(s, 255), true); break;
    case 75: fx.MandelbrotMask(O, grown(s, 40)); break;
    case 76: fx.FilterBlue(O, 0, grown(s, 255)); break;
    case 77: fx.FilterGreen(O, 0, grown(s, 255)); break;
    case 78: fx.FilterRed(O, 0, grown(s, 255)); break;
    case 79: fx.KeepBlue(O, fraction); break;
    case 80: fx.KeepGreen(O, fraction); break;
    case 81: fx.KeepRed(O, fraction); break;
    case 82: fx.ShakeRows(s.S, O, 0.5 * s.k / s.N); break;
    case 83: fx.ShakeColumns(s.S, O, 0.5 * s.k / s.N); break;
    case 84: fx.Triangles(O, grownPlus(s, std::max(s.W, s.H), 5)); break;
    case 85: fx.TileSquares(O, tileSize(s)); break;
    case 86: fx.TileOverlap(O, tileSize(s)); break;
    case 92: fx.Buttonize(O, int(roundedQuotient(std::int64_t(3) * s.H * s.k, std::int64_t(10) * s.N)), 20); break;
    case 93: dancingSpot(s, state, O); break;
    default: break;
    }
    return true;
}
