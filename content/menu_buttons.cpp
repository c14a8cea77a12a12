// The buttons of the menus and the results screen: chrome-rimmed glossy buttons lit like the
// stage, and the neon arrow that pages through the songs.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/image.h"
#include "content/menu_images.h"
#include "content/noise.h"
#include "content/shapes.h"

namespace trastes::painters {
namespace {

using shapes::Point;

constexpr double kPi = std::numbers::pi;
const Colour kWhite{1, 1, 1, 1};

// The icon on a button: its signed distance at a point, the button spanning -1 to 1.
using Icon = std::function<double(Point)>;

constexpr double kButtonRadius = 0.975;  // the outer edge of the chrome bezel
constexpr double kFaceRadius = 0.78;     // where the bezel meets the glossy face

// A round button `size` pixels across: a chrome bezel around a glossy face of `face` colour,
// the icon embossed on it in white with a glow of the face's colour.
Image round_button(int size, const Colour& face, const Icon& icon, int seed) {
  Image image(size, size, {0, 0, 0, 0});
  const double pixel = 2.0 / size;
  image.paint([&](int px, int py, Colour& out) {
    const Point p{(px + 0.5) * pixel - 1.0, (py + 0.5) * pixel - 1.0};
    const double r = std::hypot(p.x, p.y);
    const double alpha = shapes::coverage(r - kButtonRadius, pixel);
    if (alpha <= 0.0) return;
    const double angle = std::atan2(p.y, p.x);
    const double light = -(p.x * 0.45 + p.y * 0.89) / std::max(r, 1e-6);  // from above, left

    // The bezel: a polished steel torus, with the streaks of a lathe around it.
    const double across = std::clamp(
        (r - 0.5 * (kButtonRadius + kFaceRadius)) / (0.5 * (kButtonRadius - kFaceRadius)), -1.0,
        1.0);
    const double tube = std::sqrt(std::max(0.0, 1.0 - across * across));
    const double facing = light * across;
    const double lathe = fractal_noise(angle * 12.0, r * 60.0, 3.0 + seed, 2, 0);
    double shade =
        0.35 + 0.4 * tube + 0.35 * facing + 0.12 * std::cos(4.0 * angle + 0.6) + 0.05 * lathe;
    shade += 0.7 * std::exp(-std::pow((facing - 0.5) / 0.18, 2.0)) * tube;
    Colour c = scaled(rgb8(178, 184, 196), shade);
    c = added(c, face, 0.12 * (1.0 - tube));  // the face's light caught on the steel
    c = scaled(c, 1.0 - 0.45 * smoothstep(kButtonRadius - 0.04, kButtonRadius, r));

    if (r < kFaceRadius + 0.03) {
      // The face: coloured glass, lit from within, brighter towards the middle.
      const double dome = std::sqrt(std::max(0.0, 1.0 - std::pow(r / kFaceRadius, 2.0)));
      Colour glass = scaled(face, 0.35 + 0.55 * dome + 0.1 * p.y);
      glass = added(glass, face, 0.45 * std::exp(-std::pow((r - kFaceRadius + 0.08) / 0.07, 2.0)));
      // The shadow the bezel throws on the top of the face.
      glass = scaled(glass, 1.0 - 0.35 * smoothstep(kFaceRadius - 0.15, kFaceRadius, r) *
                                      std::max(0.0, -p.y / std::max(r, 1e-6)));

      // The icon, raised: a soft drop shadow, a glow, a dark rim, then the white shape.
      const double d = icon(p);
      const double shadow = icon({p.x - 0.035, p.y - 0.05});
      glass = scaled(glass, 1.0 - 0.5 * smoothstep(0.08, -0.02, shadow));
      glass = added(glass, face, 0.4 * std::exp(-std::max(d, 0.0) / 0.07));
      glass = mix(glass, scaled(face, 0.35), 0.6 * shapes::coverage(d - 0.025, pixel));
      Colour white = mix(kWhite, mix(kWhite, face, 0.3), smoothstep(-0.6, 0.8, p.y));
      white = scaled(white, 1.0 - 0.15 * smoothstep(-0.05, 0.0, d));  // a rounded edge
      glass = mix(glass, white, shapes::coverage(d, pixel));

      // The window's reflection across the top of the glass.
      const double glare_x = p.x / 0.62, glare_y = (p.y + 0.4) / 0.3;
      const double glare = smoothstep(1.0, 0.6, glare_x * glare_x + glare_y * glare_y) *
                           smoothstep(-0.05, -0.5, p.y);
      glass = mix(glass, kWhite, 0.28 * glare);

      // A dark groove between the glass and the bezel.
      const double groove = std::exp(-std::pow((r - kFaceRadius) / 0.015, 2.0));
      glass = scaled(glass, 1.0 - 0.7 * groove);
      c = mix(c, glass, shapes::coverage(r - kFaceRadius, pixel));
    }
    out = {c.r, c.g, c.b, alpha};
  });
  return image;
}

// The arrow's strokes, in pixels of its 160 × 240 picture: a shaft and two barbs, the barbs a
// little bolder so that the head carries the weight.
constexpr int kArrowWidth = 160;
constexpr int kArrowHeight = 240;
constexpr Point kArrowTip{128, 120};
constexpr Point kArrowTail{44, 120};
constexpr std::array<Point, 2> kArrowBarbs{Point{66, 34}, Point{66, 206}};
constexpr double kArrowShaft = 18.0;   // half the width of the shaft
constexpr double kArrowStroke = 21.0;  // half the width of a barb
constexpr double kArrowGlow = 9.0;     // how far the glow reaches beyond the strokes

double arrow_distance(Point p) {
  double d = shapes::capsule(p, kArrowTail, kArrowTip, kArrowShaft);
  for (const Point& barb : kArrowBarbs) {
    d = std::min(d, shapes::capsule(p, barb, kArrowTip, kArrowStroke));
  }
  return d;
}

}  // namespace

Image arrow() {
  Image image(kArrowWidth, kArrowHeight, {0, 0, 0, 0});
  const Colour neon = rgb8(255, 40, 200);
  const Colour hot = rgb8(255, 190, 240);
  image.paint([&](int px, int py, Colour& out) {
    const Point p{px + 0.5, py + 0.5};
    const double d = arrow_distance(p);
    const double alpha = shapes::coverage(d - kArrowGlow);
    if (alpha <= 0.0) return;

    // Outside the strokes: a neon glow, fading out into a translucent halo.
    const double out_t = std::clamp(d / kArrowGlow, 0.0, 1.0);
    Colour c = scaled(neon, 1.05 - 0.7 * out_t);
    c = added(c, kWhite, 0.25 * std::exp(-std::max(d, 0.0) / 2.0));
    double opacity = alpha * (1.0 - 0.4 * smoothstep(0.0, 1.0, out_t));

    // The strokes: a glossy tube, white hot along its core, lit from the top left.
    if (d < 1.0) {
      const double depth = std::clamp(-d / kArrowStroke, 0.0, 1.0);  // 0 at the edge, 1 on the core
      const double tube = std::sqrt(depth * (2.0 - depth));
      const double lit = arrow_distance({p.x - 3.0, p.y - 4.0}) - d;  // > 0 facing the light
      Colour body = mix(scaled(neon, 0.55), hot, std::pow(tube, 2.5));
      body = added(body, neon, 0.35 * tube);
      body = added(body, kWhite, 0.45 * std::clamp(lit / 5.0, 0.0, 1.0) * (1.0 - depth));
      body = scaled(body, 1.0 - 0.35 * std::clamp(-lit / 5.0, 0.0, 1.0) * (1.0 - depth));
      const double streak = std::exp(-std::pow((depth - 0.55) / 0.12, 2.0));
      body = added(body, kWhite, 0.35 * streak * std::clamp(lit / 3.0 + 0.5, 0.0, 1.0));
      const double inside = shapes::coverage(d);
      c = mix(scaled(c, 0.5), body, inside);  // a dark line where the tube meets the glow
      opacity = std::max(opacity, inside);
    }
    out = {c.r, c.g, c.b, opacity};
  });
  return image;
}

Image menu_button() {
  const Icon bars = [](Point p) {
    double d = 1e9;
    for (const double y : {-0.27, 0.0, 0.27}) {
      d = std::min(d, shapes::capsule(p, {-0.34, y}, {0.34, y}, 0.085));
    }
    return d;
  };
  return round_button(240, rgb8(40, 170, 255), bars, 1);
}

Image close_button() {
  const Icon cross = [](Point p) {
    return std::min(shapes::capsule(p, {-0.33, -0.33}, {0.33, 0.33}, 0.11),
                    shapes::capsule(p, {-0.33, 0.33}, {0.33, -0.33}, 0.11));
  };
  return round_button(120, rgb8(240, 30, 40), cross, 2);
}

Image settings_button() {
  // Three slider tracks, each with its knob at a different place.
  const Icon sliders = [](Point p) {
    double d = 1e9;
    const double knobs[] = {0.2, -0.22, 0.08};
    for (int row = 0; row < 3; ++row) {
      const double y = -0.32 + 0.32 * row;
      d = std::min(d, shapes::capsule(p, {-0.38, y}, {0.38, y}, 0.045));
      d = std::min(d, shapes::circle(p, {knobs[row], y}, 0.1));
    }
    return d;
  };
  return round_button(120, rgb8(40, 110, 230), sliders, 4);
}

Image retry_button() {
  // An arc most of the way round, clockwise from the top right, its head pointing into the gap.
  const double radius = 0.42, stroke = 0.095;
  const double from = -kPi / 2.0 + 1.1, to = 3.0 * kPi / 2.0 - 0.2;
  const Point end{radius * std::cos(to), radius * std::sin(to)};
  const Point along{-std::sin(to), std::cos(to)};  // clockwise
  const Point outward{std::cos(to), std::sin(to)};
  const std::array<Point, 3> head{
      Point{end.x + along.x * 0.3, end.y + along.y * 0.3},
      Point{end.x + outward.x * 0.24 - along.x * 0.03, end.y + outward.y * 0.24 - along.y * 0.03},
      Point{end.x - outward.x * 0.24 - along.x * 0.03, end.y - outward.y * 0.24 - along.y * 0.03}};
  const Icon circular_arrow = [=](Point p) {
    const double ring = shapes::arc(p, {0, 0}, radius, from, to - from) - stroke;
    return std::min(ring, shapes::polygon(p, head) - 0.02);
  };
  return round_button(240, rgb8(255, 120, 10), circular_arrow, 3);
}

}  // namespace trastes::painters
