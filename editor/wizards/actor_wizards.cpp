// The actor wizards: the current frame with actor 1 of the actor stage drawn over it, moving
// along a line, along the recorded path, round an ellipse or a spiral, or as four copies flying
// to the corners.

#include "editor/wizards/actor_stage.h"
#include "editor/wizards/wizard_steps.h"
#include "platform/canvas.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>


namespace {

constexpr double pi = std::numbers::pi;

// A place far outside any frame: it cannot overflow when the actor's size is added to it.
constexpr std::int64_t kFarAway = std::int64_t(1) << 30;

struct Place {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// trunc(cos α × r) and trunc(sin α × r): |r| is at most a frame's size, so the products are
// finite and in range.
std::int64_t truncCos(double alpha, std::int64_t r) { return std::int64_t(std::trunc(std::cos(alpha) * double(r))); }
std::int64_t truncSin(double alpha, std::int64_t r) { return std::int64_t(std::trunc(std::sin(alpha) * double(r))); }

// The places of the actor (aw, ah: half its width and height) at the step; none when it is not
// drawn.
std::vector<Place> actorPlaces(int number, const WizardStep& s, std::int64_t aw, std::int64_t ah)
{
    const std::int64_t N = s.N;
    const std::int64_t k = s.k;
    const std::int64_t W = s.W;
    const std::int64_t H = s.H;
    const std::int64_t cx = s.cx;
    const std::int64_t cy = s.cy;
    const std::int64_t X = s.settings.mark.x;
    const std::int64_t Y = s.settings.mark.y;
    const double turn = 2 * pi * double(k) / double(N);
    switch (number) {
    case 94: // Right
        return {{X + roundedQuotient(k * W, N), Y}};
    case 95: // Left
        return {{X + W - roundedQuotient(k * W, N), Y}};
    case 96: // Down
        return {{X, Y + roundedQuotient(k * H, N)}};
    case 97: // Up
        return {{X, Y + H - roundedQuotient(k * H, N)}};
    case 98: { // Path: entry k of the recorded places, while there is one
        const std::vector<Point>& path = s.settings.actors->ActorPath();
        if (path.size() <= 1 || std::size_t(k) >= path.size())
            return {};
        const Point p = path[std::size_t(k)];
        return {{p.x, p.y}};
    }
    case 99:  // Circle Left: counter-clockwise
    case 100: { // Circle Right: clockwise
        const double alpha = number == 99 ? turn : -turn;
        return {{truncCos(alpha, cx - aw) + cx - aw, cy - truncSin(alpha, cy - ah) - ah}};
    }
    case 101: // Swing: along the lower half
        return {{truncCos(turn, cx - aw) + cx - aw, cy + std::llabs(truncSin(turn, cy - ah)) - ah}};
    case 102: { // Quatro: from the centre to the corners
        const std::int64_t dx = k * (cx - aw) / N; // trunc(k / N × (cx − aw)), exactly
        const std::int64_t dy = k * (cy - ah) / N;
        return {{cx + dx - aw, cy + dy - ah}, {cx - dx - aw, cy + dy - ah}, {cx + dx - aw, cy - dy - ah},
                {cx - dx - aw, cy - dy - ah}};
    }
    case 103:   // Spiral Left
    case 104: { // Spiral Right
        const std::int64_t rx = W * (N - k) / (2 * N); // trunc(W / 2 × (N − k) / N), exactly
        const std::int64_t ry = H * (N - k) / (2 * N);
        const double alpha = number == 103 ? turn : -turn;
        return {{truncCos(alpha, rx - aw) + cx - aw, cy - truncSin(alpha, ry - ah) - ah}};
    }
    default:
        return {};
    }
}

void drawActor(Canvas& c, const Bitmap& actor, Place p)
{
    if (p.x <= -kFarAway || p.x >= kFarAway || p.y <= -kFarAway || p.y >= kFarAway)
        return; // nowhere near the frame
    c.draw(int(p.x), int(p.y), actor);
}

} // namespace

bool actorStep(int number, const WizardStep& s, Bitmap& O)
{
    if (number < 94 || number > 104)
        return false;
    Canvas& c = O.canvas();
    c.brush.style = BrushStyle::Solid;
    copyPicture(O, s.S);
    if (s.settings.actors == nullptr)
        return true;
    const Bitmap& actor = s.settings.actors->wizardActor();
    if (actor.empty())
        return true;
    for (const Place& p : actorPlaces(number, s, actor.width() / 2, actor.height() / 2))
        drawActor(c, actor, p);
    return true;
}
