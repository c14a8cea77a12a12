// The backgrounds of the menus and the results screen: a dark stage under coloured beams, and
// on the first menu the game's name as a neon sign. They stay dark where the tiles' and the
// results' bars lie, so that the bars' black at 0.7 still reads as a bar over them.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "content/image.h"
#include "content/menu_images.h"
#include "content/noise.h"
#include "content/random.h"
#include "content/shapes.h"

namespace trastes::painters {
namespace {

using shapes::Point;

constexpr double kPi = std::numbers::pi;
// The image covers the screen's 480 × 864 plane at two pixels a unit.
constexpr int kPixelsPerUnit = 2;
constexpr double kPlaneWidth = 480.0, kPlaneHeight = 864.0;
const Colour kWhite{1, 1, 1, 1};

// A stage light above the screen, its beam falling through haze.
struct Beam {
  Point from;    // where the lamp hangs, plane units
  double angle;  // radians from straight down, positive towards +x
  double width;  // half-width of the cone, radians
  Colour colour;
};

// A stage's mood: the wall's colours from top to bottom, the beams, and a pool of light.
struct Stage {
  Colour top, bottom;
  std::vector<Beam> beams;
  Point pool;          // the pool of light's centre, plane units
  double pool_radius;  // plane units
  Colour pool_colour;
  double pool_strength;
};

// The stage at a point of the plane: a wall dark at its edges (the beyond-the-plane parts of
// the display take the edge colours, so the edges are kept plain), beams, haze and a dot grid.
Colour stage_at(const Stage& stage, Point p) {
  const double v = p.y / kPlaneHeight;
  Colour c = mix(stage.top, stage.bottom, smoothstep(0.0, 1.0, v));
  const double haze = 0.7 + 0.3 * fractal_noise(p.x * 0.012, p.y * 0.008, 4.0, 4);
  for (const Beam& beam : stage.beams) {
    const double dx = p.x - beam.from.x, dy = p.y - beam.from.y;
    if (dy <= 0.0) continue;
    const double off = std::atan2(dx, dy) - beam.angle;
    const double cone = std::exp(-off * off / (beam.width * beam.width));
    c = added(c, beam.colour, 0.3 * cone * haze * std::exp(-std::hypot(dx, dy) / 700.0));
  }
  const double r = std::hypot(p.x - stage.pool.x, (p.y - stage.pool.y) * 0.8) / stage.pool_radius;
  c = added(c, stage.pool_colour, stage.pool_strength * std::exp(-r * r) * haze);
  // A grid of small LED dots on the back wall, faint, brighter where the beams fall.
  const double gx = std::fmod(p.x + 480.0, 12.0) - 6.0, gy = std::fmod(p.y + 864.0, 12.0) - 6.0;
  const double led = std::exp(-(gx * gx + gy * gy) / 1.5);
  c = added(c, mix(stage.bottom, kWhite, 0.3), 0.12 * led * (0.4 + 0.6 * haze));
  // Darker towards the edges, to a plain colour along them.
  const double ex = std::min(p.x, kPlaneWidth - p.x) / 60.0;
  const double ey = std::min(p.y, kPlaneHeight - p.y) / 20.0;
  return scaled(c, 0.7 + 0.3 * smoothstep(0.0, 1.0, std::min(ex, ey)));
}

// Paints a whole background from `paint(plane point)`, with a dither that keeps the gradients
// from banding at eight bits.
template <typename Paint>
Image background(Paint&& paint) {
  Image image(static_cast<int>(kPlaneWidth) * kPixelsPerUnit,
              static_cast<int>(kPlaneHeight) * kPixelsPerUnit);
  image.paint([&](int x, int y, Colour& out) {
    const Point p{(x + 0.5) / kPixelsPerUnit, (y + 0.5) / kPixelsPerUnit};
    Colour c = paint(p);
    const double dither = (hash_unit(x, y, 77) - 0.5) / 255.0;
    out = {c.r + dither, c.g + dither, c.b + dither, 1.0};
  });
  return image;
}

// The strokes of a neon letter in a cell from -1 to 1 tall and about -0.8 to 0.8 wide.
double letter_distance(char letter, Point p) {
  using shapes::arc;
  using shapes::capsule;
  switch (letter) {
    case 'T':
      return std::min(capsule(p, {-0.8, -1}, {0.8, -1}, 0), capsule(p, {0, -1}, {0, 1}, 0));
    case 'R':
      return std::min({capsule(p, {-0.7, -1}, {-0.7, 1}, 0), capsule(p, {-0.7, -1}, {0.15, -1}, 0),
                       arc(p, {0.15, -0.5}, 0.5, -kPi / 2, kPi),
                       capsule(p, {0.15, 0}, {-0.7, 0}, 0), capsule(p, {-0.05, 0}, {0.7, 1}, 0)});
    case 'A':
      return std::min({capsule(p, {-0.8, 1}, {0, -1}, 0), capsule(p, {0, -1}, {0.8, 1}, 0),
                       capsule(p, {-0.45, 0.3}, {0.45, 0.3}, 0)});
    case 'S':
      return std::min(arc(p, {0, -0.5}, 0.5, kPi / 2, 4 * kPi / 3),
                      arc(p, {0, 0.5}, 0.5, -kPi / 2, 4 * kPi / 3));
    case 'E':
      return std::min({capsule(p, {-0.7, -1}, {-0.7, 1}, 0), capsule(p, {-0.7, -1}, {0.7, -1}, 0),
                       capsule(p, {-0.7, 0}, {0.4, 0}, 0), capsule(p, {-0.7, 1}, {0.7, 1}, 0)});
    default:
      return 1e9;
  }
}

// The game's name, one neon letter above the other down the left of the first menu, beside
// the column of tiles.
constexpr std::string_view kName = "TRASTES";
constexpr double kSignX = 70.0, kSignTop = 150.0, kLetterPitch = 95.0;
constexpr double kLetterHalfHeight = 33.0;                // plane units
constexpr double kTubeRadius = 0.14 * kLetterHalfHeight;  // plane units
constexpr double kGlowReach = 16.0;                       // plane units

// Lays the neon sign over `c`: a glow around the tubes, then the tubes, white-hot on their core.
Colour neon_sign(Colour c, Point p) {
  const double sign_bottom = kSignTop + static_cast<double>(kName.size() - 1) * kLetterPitch;
  // Beyond this the glow is below an eight-bit step.
  constexpr double kReach = 8.0 * kGlowReach + kLetterHalfHeight;
  if (std::fabs(p.x - kSignX) > kReach || p.y < kSignTop - kReach || p.y > sign_bottom + kReach) {
    return c;
  }
  double d = 1e9;  // plane units to the nearest tube's surface
  for (std::size_t i = 0; i < kName.size(); ++i) {
    const double centre_y = kSignTop + static_cast<double>(i) * kLetterPitch;
    const Point cell{(p.x - kSignX) / kLetterHalfHeight, (p.y - centre_y) / kLetterHalfHeight};
    d = std::min(d, letter_distance(kName[i], cell) * kLetterHalfHeight - kTubeRadius);
  }
  // The tubes glow from pink at the top of the sign to orange at its foot.
  const double along = std::clamp((p.y - kSignTop) / (sign_bottom - kSignTop), 0.0, 1.0);
  const Colour neon = mix(rgb8(255, 50, 190), rgb8(255, 140, 40), along);
  c = added(c, neon, 0.55 * std::exp(-std::max(d, 0.0) / kGlowReach));
  c = added(c, neon, 0.35 * std::exp(-std::max(d, 0.0) / 4.0));
  const double pixel = 1.0 / kPixelsPerUnit;
  const double inside = shapes::coverage(d, pixel);
  if (inside > 0.0) {
    const double depth = std::clamp(-d / kTubeRadius, 0.0, 1.0);  // 0 at the surface, 1 at the core
    const Colour tube = mix(neon, mix(neon, kWhite, 0.85), std::pow(depth, 1.5));
    c = mix(c, tube, inside);
  }
  return c;
}

std::vector<Beam> fan(std::span<const Colour> colours, double spread, double tilt) {
  std::vector<Beam> beams;
  const auto n = static_cast<double>(colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const double t = (static_cast<double>(i) + 0.5) / n;
    const double x = kPlaneWidth * (0.05 + 0.9 * t);
    beams.push_back(
        {{x, -40.0}, (t - 0.5) * spread + tilt * (i % 2 == 0 ? 1 : -1), 0.09, colours[i]});
  }
  return beams;
}

}  // namespace

Image first_menu_background() {
  const std::array colours{rgb8(255, 60, 200), rgb8(80, 120, 255), rgb8(255, 160, 60),
                           rgb8(160, 80, 255), rgb8(60, 220, 255)};
  const Stage stage{rgb8(30, 14, 60),
                    rgb8(46, 12, 58),
                    fan(colours, 1.1, 0.12),
                    {260, 900},
                    300,
                    rgb8(255, 70, 150),
                    0.3};
  return background([&](Point p) { return neon_sign(stage_at(stage, p), p); });
}

Image second_menu_background() {
  const std::array colours{rgb8(40, 200, 255), rgb8(60, 255, 180), rgb8(120, 90, 255),
                           rgb8(40, 160, 255)};
  const Stage stage{rgb8(10, 28, 56),
                    rgb8(10, 38, 60),
                    fan(colours, 0.9, -0.15),
                    {220, 900},
                    320,
                    rgb8(40, 200, 220),
                    0.3};
  return background([&](Point p) { return stage_at(stage, p); });
}

Image results_background() {
  // One warm spot on the score and its bar, the stage's colours around it.
  const std::array colours{rgb8(255, 120, 40), rgb8(255, 200, 80), rgb8(255, 60, 120)};
  const Stage stage{rgb8(36, 14, 36),
                    rgb8(50, 16, 30),
                    fan(colours, 0.7, 0.05),
                    {240, 380},
                    320,
                    rgb8(255, 150, 70),
                    0.5};
  return background([&](Point p) { return stage_at(stage, p); });
}

}  // namespace trastes::painters
