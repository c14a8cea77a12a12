// The song tiles of the song menu: a cover picture per song, framed like a lit sign, with the
// song's number drawn large on the left in stroked digits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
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
constexpr int kWidth = 400;
constexpr int kHeight = 200;
constexpr double kCornerRadius = 26.0;
constexpr double kFrameWidth = 7.0;
const Colour kWhite{1, 1, 1, 1};

// ---- Digits ------------------------------------------------------------------------------
// A digit is drawn as strokes along lines and arcs in a cell 0.6 wide and 1 tall (y down);
// its centre lines keep 0.08 inside the cell so that a stroke 0.16 wide fills it.

constexpr double kDigitWidth = 0.6;
constexpr double kDigitAdvance = 0.72;
constexpr double kDigitStroke = 0.08;  // half the width of a stroke, in cell heights

double line(Point p, Point a, Point b) { return shapes::capsule(p, a, b, 0.0); }

// Distance from p (in cell units) to the centre lines of `digit`.
double digit_lines(int digit, Point p) {
  switch (digit) {
    case 0:
      return std::fabs(shapes::capsule(p, {0.30, 0.30}, {0.30, 0.70}, 0.22));
    case 1:
      return std::min({line(p, {0.34, 0.08}, {0.34, 0.92}), line(p, {0.34, 0.08}, {0.12, 0.26}),
                       line(p, {0.14, 0.92}, {0.52, 0.92})});
    case 2: {
      const double bowl = shapes::arc(p, {0.30, 0.30}, 0.22, kPi, kPi + 0.6);
      const Point bowl_end{0.30 + 0.22 * std::cos(0.6), 0.30 + 0.22 * std::sin(0.6)};
      return std::min({bowl, line(p, bowl_end, {0.08, 0.92}), line(p, {0.08, 0.92}, {0.52, 0.92})});
    }
    case 3:
      return std::min({shapes::arc(p, {0.30, 0.285}, 0.205, kPi + 0.65, 1.5 * kPi - 0.65 + 0.1),
                       shapes::arc(p, {0.30, 0.705}, 0.215, -0.5 * kPi - 0.1, 1.5 * kPi - 0.5),
                       line(p, {0.20, 0.49}, {0.30, 0.49})});
    case 4:
      return std::min({line(p, {0.40, 0.08}, {0.40, 0.92}), line(p, {0.40, 0.08}, {0.08, 0.66}),
                       line(p, {0.08, 0.66}, {0.54, 0.66})});
    case 5: {
      const double from = -2.2;
      const Point start{0.29 + 0.23 * std::cos(from), 0.69 + 0.23 * std::sin(from)};
      return std::min({line(p, {0.50, 0.08}, {0.13, 0.08}), line(p, {0.13, 0.08}, start),
                       shapes::arc(p, {0.29, 0.69}, 0.23, from, kPi - 0.55 - from)});
    }
    case 6:
      return std::min({std::fabs(shapes::circle(p, {0.30, 0.69}, 0.23)),
                       line(p, {0.07, 0.32}, {0.07, 0.69}),
                       shapes::arc(p, {0.30, 0.32}, 0.23, kPi, kPi - 0.65)});
    case 7:
      return std::min(line(p, {0.08, 0.08}, {0.52, 0.08}), line(p, {0.52, 0.08}, {0.22, 0.92}));
    case 8:
      return std::min(std::fabs(shapes::circle(p, {0.30, 0.285}, 0.195)),
                      std::fabs(shapes::circle(p, {0.30, 0.70}, 0.22)));
    case 9:  // a 6 turned upside down
      return digit_lines(6, {kDigitWidth - p.x, 1.0 - p.y});
    default:
      throw std::out_of_range("no digit " + std::to_string(digit));
  }
}

// Signed distance in pixels to the number `value` drawn `height` pixels tall, centred on
// `centre`.
double number_distance(int value, Point p, Point centre, double height) {
  const std::string text = std::to_string(value);
  const double width = kDigitWidth + kDigitAdvance * static_cast<double>(text.size() - 1);
  const double left = centre.x - 0.5 * width * height, top = centre.y - 0.5 * height;
  double d = 1e9;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Point cell{(p.x - left) / height - kDigitAdvance * static_cast<double>(i),
                     (p.y - top) / height};
    if (cell.x < -0.5 || cell.x > kDigitWidth + 0.5) continue;
    d = std::min(d, (digit_lines(text[i] - '0', cell) - kDigitStroke) * height);
  }
  return d;
}

// ---- Covers ------------------------------------------------------------------------------
// Each cover is painted in tile pixels (x 0 to 400, y 0 to 200); its motif sits on the right,
// leaving the left for the number.

struct Cover {
  Colour accent;  // the frame and the glow around the number
  Colour (*paint)(Point p);
};

// A twinkle of light scattered over cells of `cell_size` pixels, one in a cell at most, each
// cell lit with chance `density`; 0 to 1.
double hash_star(Point p, int cell_size, std::uint64_t seed, double density) {
  const int cx = static_cast<int>(p.x) / cell_size, cy = static_cast<int>(p.y) / cell_size;
  if (hash_unit(cx, cy, seed) >= density) return 0.0;
  const double sx = (cx + hash_unit(cx, cy, seed + 1)) * cell_size;
  const double sy = (cy + hash_unit(cx, cy, seed + 2)) * cell_size;
  const double r2 = (p.x - sx) * (p.x - sx) + (p.y - sy) * (p.y - sy);
  return (0.3 + 0.7 * hash_unit(cx, cy, seed + 3)) * std::exp(-r2 / 1.2);
}

// Song 1: rolling waves by moonlight.
Colour waves(Point p) {
  Colour c = mix(rgb8(10, 30, 70), rgb8(30, 110, 150), smoothstep(0.0, 200.0, p.y));
  c = added(c, rgb8(200, 230, 255),
            0.8 * std::exp(-std::pow(shapes::circle(p, {320, 40}, 0) / 40.0, 2.0)));
  c = mix(c, rgb8(240, 245, 225), shapes::coverage(shapes::circle(p, {320, 40}, 20)));
  for (int band = 0; band < 6; ++band) {
    const double base = 70.0 + band * 24.0;
    const double phase = band * 1.7;
    const double crest = base + 10.0 * std::sin(p.x * 0.035 + phase) +
                         4.0 * std::sin(p.x * 0.09 + phase * 2.0) +
                         3.0 * fractal_noise(p.x * 0.02, band, 1.0, 2);
    if (p.y < crest - 2.0) continue;
    const double depth = p.y - crest;
    Colour water = mix(rgb8(30, 170, 200), rgb8(5, 40, 90), smoothstep(0.0, 30.0, depth));
    water = scaled(water, 0.75 + 0.05 * band);
    water = added(water, kWhite, 0.9 * std::exp(-depth / 2.5));  // the foam on the crest
    const double curl = std::sin(p.x * 0.2 + p.y * 0.1 + phase);
    water = added(water, rgb8(120, 220, 240), 0.12 * curl * smoothstep(10.0, 3.0, depth));
    c = mix(c, water, shapes::coverage(crest - p.y));
  }
  return c;
}

// Song 2: a golden star over a starfield.
Colour stars(Point p) {
  Colour c = mix(rgb8(40, 10, 70), rgb8(6, 4, 22),
                 smoothstep(0.0, 200.0, std::hypot(p.x - 290, p.y - 100)));
  c = added(c, rgb8(230, 220, 255), hash_star(p, 9, 40, 0.25));
  const Point centre{292, 104};
  std::array<Point, 10> corners;
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2.0 + i * kPi / 5.0;
    const double r = i % 2 == 0 ? 78.0 : 32.0;
    corners[static_cast<std::size_t>(i)] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  }
  const double d = shapes::polygon(p, corners) + 3.0;
  c = added(c, rgb8(255, 190, 60), 0.7 * std::exp(-std::max(d, 0.0) / 18.0));
  // The star's faces: each point a ridge, the side clockwise of its tip lit, the other in shade.
  const double from_top = std::atan2(p.y - centre.y, p.x - centre.x) + kPi / 2.0 + 2.0 * kPi;
  const bool lit = static_cast<int>(std::floor(from_top / (kPi / 5.0))) % 2 == 0;
  Colour gold = scaled(rgb8(255, 200, 60), lit ? 1.1 : 0.72);
  gold = added(gold, kWhite, 0.5 * std::exp(-std::hypot(p.x - centre.x, p.y - centre.y) / 14.0));
  gold = scaled(gold, 1.0 - 0.4 * smoothstep(-4.0, 0.0, d));
  c = mix(c, gold, shapes::coverage(d));
  // A few small stars around it.
  const std::array<Point, 4> small{Point{215, 40}, Point{380, 50}, Point{370, 170},
                                   Point{210, 165}};
  for (const Point& s : small) {
    const double dx = std::fabs(p.x - s.x), dy = std::fabs(p.y - s.y);
    const double sparkle = std::exp(-dx * 0.6) * std::exp(-dy * dy / 3.0) +
                           std::exp(-dy * 0.6) * std::exp(-dx * dx / 3.0);
    c = added(c, rgb8(255, 240, 200), 0.9 * sparkle);
  }
  return c;
}

// Song 3: an electric guitar leaning across a red spotlight.
Colour guitar(Point p) {
  Colour c = mix(rgb8(230, 40, 30), rgb8(50, 4, 8),
                 smoothstep(20.0, 190.0, std::hypot(p.x - 290, p.y - 95)));
  // Rays of the spotlight behind it.
  const double ray = std::sin(std::atan2(p.y - 95, p.x - 290) * 14.0);
  c = added(c, rgb8(255, 120, 60), 0.1 * smoothstep(0.3, 0.9, ray));
  // The guitar is drawn upright in its own units, the body at the bottom, its middle at 0, -12.
  constexpr double scale = 1.05;
  const Point q = shapes::rotated(p, {300, 100}, -0.75);
  const Point g{(q.x - 300) * scale, (q.y - 100) * scale - 12.0};
  const double lower = shapes::circle(g, {0, 52}, 40);
  const double upper = shapes::circle(g, {-2, 10}, 30);
  const double horn = shapes::capsule(g, {-14, 6}, {-19, -24}, 11);
  const double cutaway = -shapes::circle(g, {19, -6}, 15);
  const double bouts = shapes::smooth_union(shapes::smooth_union(lower, upper, 18.0), horn, 8.0);
  const double body = std::max(bouts, cutaway) / scale;
  const double neck = shapes::rounded_box(g, {0, -42}, 7.5, 42, 2) / scale;
  const double head = shapes::rounded_box(g, {1, -100}, 10, 17, 5) / scale;
  Colour guitar_colour = c;
  if (body < 1.0) {
    const double rim = smoothstep(-14.0, 0.0, body);
    Colour finish = mix(rgb8(255, 220, 90), rgb8(200, 40, 20), smoothstep(-30.0, -6.0, body));
    finish = scaled(finish, 1.0 - 0.8 * rim);
    finish = added(finish, kWhite,
                   0.35 * std::exp(-std::pow((g.x + g.y * 0.4 + 20.0) / 6.0, 2.0)) *
                       smoothstep(0.0, -8.0, body));
    // Pickups and the bridge.
    for (const double y : {22.0, 44.0}) {
      if (shapes::rounded_box(g, {0, y}, 15, 5, 2) < 0.0) finish = rgb8(30, 30, 34);
    }
    if (shapes::rounded_box(g, {0, 64}, 13, 3, 1) < 0.0) finish = rgb8(190, 190, 200);
    guitar_colour = mix(guitar_colour, finish, shapes::coverage(body));
  }
  const double neck_head = std::min(neck, head);
  if (neck_head < 1.0) {
    Colour wood = neck < head ? rgb8(120, 70, 35) : rgb8(25, 20, 22);
    wood = scaled(wood, 1.0 + 0.1 * fractal_noise(g.x * 0.3, g.y * 0.05, 2.0, 2));
    if (neck < 0.0 && std::fmod(-g.y + 200.0, 13.0) < 1.2) wood = rgb8(210, 210, 200);  // frets
    guitar_colour = mix(guitar_colour, wood, shapes::coverage(neck_head));
  }
  for (const double x : {-4.5, -1.5, 1.5, 4.5}) {  // the strings
    if (g.y > -112 && g.y < 64) {
      guitar_colour = mix(guitar_colour, rgb8(235, 235, 240),
                          0.8 * shapes::coverage(std::fabs(g.x - x) / scale - 0.3));
    }
  }
  // A soft shadow around it, so that it stands off the light.
  const double outline = std::min(body, neck_head);
  c = scaled(c, 1.0 - 0.45 * std::exp(-std::max(outline, 0.0) / 8.0));
  return mix(c, guitar_colour, shapes::coverage(outline));
}

// Song 4: flames rising from the foot of the tile.
Colour flames(Point p) {
  const double u = p.x / kWidth, v = 1.0 - p.y / kHeight;  // v: height above the foot
  const double turbulence = fractal_noise(p.x * 0.018, p.y * 0.025 + 3.0, 4.0, 4);
  const double tongues = 0.5 + 0.5 * std::sin(p.x * 0.05 + turbulence * 3.0);
  const double reach = 0.45 + 0.35 * tongues + 0.35 * smoothstep(0.2, 0.8, u);
  const double heat = std::clamp((reach - v) / reach + 0.25 * turbulence, 0.0, 1.0);
  Colour c = mix(rgb8(20, 4, 6), rgb8(90, 10, 10), v * 0.5);
  c = mix(c, rgb8(200, 30, 10), smoothstep(0.05, 0.35, heat));
  c = mix(c, rgb8(255, 130, 20), smoothstep(0.3, 0.6, heat));
  c = mix(c, rgb8(255, 230, 120), smoothstep(0.6, 0.9, heat));
  // Embers drifting up.
  c = added(c, rgb8(255, 160, 60), 1.2 * hash_star({p.x, p.y * 1.4}, 11, 50, 0.12) * (1.0 - heat));
  return c;
}

// Song 5: a vinyl record on a pink ground of halftone dots.
Colour vinyl(Point p) {
  const double dot_x = std::fmod(p.x, 12.0) - 6.0, dot_y = std::fmod(p.y, 12.0) - 6.0;
  const double dot_size = 1.5 + 3.5 * (p.x / kWidth);
  Colour c = mix(rgb8(255, 60, 170), rgb8(200, 20, 120),
                 shapes::coverage(std::hypot(dot_x, dot_y) - dot_size));
  const Point centre{298, 100};
  const double r = std::hypot(p.x - centre.x, p.y - centre.y);
  if (r > 100.0) return c;
  c = scaled(c, 1.0 - 0.45 * std::exp(-std::max(r - 90.0, 0.0) / 4.0));  // its shadow
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  Colour disc = rgb8(14, 12, 18);
  disc = scaled(disc, 1.0 + 0.5 * std::sin(r * 2.2) * smoothstep(36.0, 40.0, r));  // grooves
  const double sheen = std::pow(std::fabs(std::cos(angle - 0.8)), 24.0);
  disc = added(disc, rgb8(200, 200, 230), 0.35 * sheen * smoothstep(36.0, 44.0, r));
  if (std::fabs(r - 62.0) < 1.2) disc = scaled(disc, 0.5);  // the gap between two tracks
  // The label and its hole.
  const Colour label =
      mix(rgb8(255, 220, 40), rgb8(255, 160, 20), smoothstep(-1.0, 1.0, std::sin(angle * 2.0)));
  disc = mix(disc, label, shapes::coverage(r - 32.0));
  disc = mix(disc, rgb8(20, 20, 20), shapes::coverage(r - 4.0));
  return mix(c, disc, shapes::coverage(r - 90.0));
}

// Song 6: a bolt of lightning out of storm clouds.
Colour lightning(Point p) {
  const double clouds = fractal_noise(p.x * 0.012, p.y * 0.02, 8.0, 5);
  Colour c = mix(rgb8(8, 14, 40), rgb8(40, 60, 120), smoothstep(-0.6, 0.8, clouds));
  c = scaled(c, 1.0 - 0.4 * smoothstep(60.0, 200.0, p.y));
  // The bolt: a jagged line from the top to the bottom, and a branch off it.
  static const std::vector<Point> bolt = [] {
    std::vector<Point> points;
    Random random(606);
    double x = 300.0;
    for (int i = 0; i <= 9; ++i) {
      points.push_back({x, -4.0 + i * 23.0});
      x += random.signed_unit() * 22.0 + (i % 2 == 0 ? 10.0 : -10.0);
    }
    return points;
  }();
  static const std::array<Point, 4> branch{Point{bolt[3].x, bolt[3].y}, Point{bolt[3].x + 30, 95},
                                           Point{bolt[3].x + 44, 118}, Point{bolt[3].x + 70, 140}};
  double d = 1e9;
  for (std::size_t i = 1; i < bolt.size(); ++i) {
    const double thickness = 3.5 - 0.2 * static_cast<double>(i);
    d = std::min(d, shapes::capsule(p, bolt[i - 1], bolt[i], thickness));
  }
  for (std::size_t i = 1; i < branch.size(); ++i) {
    d = std::min(d,
                 shapes::capsule(p, branch[i - 1], branch[i], 2.0 - 0.4 * static_cast<double>(i)));
  }
  c = added(c, rgb8(90, 160, 255), 0.9 * std::exp(-std::max(d, 0.0) / 14.0));
  c = added(c, rgb8(180, 220, 255), 0.6 * std::exp(-std::max(d, 0.0) / 3.0));
  return mix(c, rgb8(245, 250, 255), shapes::coverage(d));
}

// Song 7: a retro sunburst in amber.
Colour sunburst(Point p) {
  const Point centre{300, 215};
  const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
  const double r = std::hypot(p.x - centre.x, p.y - centre.y);
  const double stripe = std::sin(angle * 22.0) * r / 22.0;  // about the pixels to a ray's edge
  Colour c = mix(rgb8(255, 140, 20), rgb8(255, 200, 60), shapes::coverage(-stripe));
  c = scaled(c, 1.1 - 0.5 * smoothstep(40.0, 330.0, r));
  // The sun: rings of cream and red, 16 pixels each.
  const double rings = std::sin(r * kPi / 16.0) * 16.0 / kPi;  // about the pixels to a ring's edge
  const Colour sun = mix(rgb8(255, 90, 30), rgb8(255, 240, 170), shapes::coverage(-rings));
  return mix(c, sun, shapes::coverage(r - 96.0));
}

// Song 8: the bars of a graphic equaliser, in green, yellow and red lights.
Colour equaliser(Point p) {
  Colour c = mix(rgb8(6, 16, 12), rgb8(2, 4, 4), p.y / kHeight);
  if (std::fmod(p.y, 20.0) < 1.0 || std::fmod(p.x, 20.0) < 1.0) c = added(c, rgb8(20, 80, 50), 0.3);
  const double bar_width = 16.0, left = 172.0;
  const int bar = static_cast<int>(std::floor((p.x - left) / bar_width));
  if (bar < 0 || bar >= 14) return c;
  const double in_bar = p.x - left - bar * bar_width;
  const double level = 0.35 + 0.55 * std::fabs(std::sin(bar * 1.3 + 0.4)) * (1.0 - 0.03 * bar) +
                       0.1 * hash_unit(bar, 0, 80);
  const double top = 186.0 - 170.0 * level;
  const double block = std::fmod(186.0 - p.y, 8.0);
  const double height = 1.0 - (p.y - 16.0) / 170.0;  // 0 at the foot, 1 at the very top
  const Colour light = height < 0.55  ? rgb8(40, 255, 100)
                       : height < 0.8 ? rgb8(255, 230, 40)
                                      : rgb8(255, 50, 40);
  const bool lit_block =
      p.y > top && p.y < 186.0 && block > 2.0 && in_bar > 2.0 && in_bar < bar_width - 2.0;
  if (lit_block) return added(light, kWhite, 0.3 * (block - 2.0 < 2.0 ? 1.0 : 0.0));
  c = added(c, light, 0.2 * std::exp(-std::max(top - p.y, 0.0) / 10.0) * (p.y < 186.0 ? 1.0 : 0.0));
  // The peak marker, floating above the bar.
  if (p.y > top - 12.0 && p.y < top - 9.0 && in_bar > 2.0 && in_bar < bar_width - 2.0)
    return rgb8(255, 255, 255);
  return c;
}

// Song 9: a sunset over a neon grid, the sun in stripes.
Colour grid_sunset(Point p) {
  constexpr double horizon = 122.0;
  Colour c = mix(rgb8(30, 6, 60), rgb8(255, 60, 150), smoothstep(10.0, horizon, p.y));
  const Point sun{300, 96};
  const double sun_d = shapes::circle(p, sun, 60);
  c = added(c, rgb8(255, 120, 90), 0.5 * std::exp(-std::max(sun_d, 0.0) / 16.0));
  // The lower half of the sun in bands, the gaps widening downwards.
  const double below = p.y - (sun.y - 24.0);
  const bool cut = below > 0.0 && std::fmod(below, 12.0) > 11.0 - below / 9.0;
  if (sun_d < 1.0 && !cut) {
    c = mix(c, mix(rgb8(255, 240, 90), rgb8(255, 40, 120), smoothstep(sun.y - 60, sun.y + 30, p.y)),
            shapes::coverage(sun_d));
  }
  // Mountains on the horizon.
  const double ridge = horizon - 6.0 - 12.0 * std::fabs(std::sin(p.x * 0.02 + 1.0)) -
                       6.0 * fractal_noise(p.x * 0.05, 0.0, 9.0, 3);
  c = mix(c, mix(rgb8(60, 10, 80), rgb8(25, 4, 45), smoothstep(ridge, horizon, p.y)),
          shapes::coverage(ridge - p.y));
  if (p.y < horizon) return c;
  // The floor: lines running to the vanishing point and rows that close up towards the horizon.
  const double rise = p.y - horizon + 4.0;                          // grows towards the viewer
  const double depth = 60.0 / rise, across = (p.x - 300.0) / rise;  // in squares of the floor
  const double to_line = std::fabs(across - std::round(across));    // in squares, so it widens
  const double to_row = std::fabs(depth - std::round(depth)) * rise * rise / 60.0;  // in pixels
  const double glow = std::exp(-to_line * 2.6) + std::exp(-to_row / 1.2);
  Colour floor = mix(rgb8(20, 0, 40), rgb8(50, 0, 70), smoothstep(horizon, 200.0, p.y));
  floor = added(floor, rgb8(40, 230, 255),
                0.8 * std::min(glow, 1.0) * smoothstep(horizon, horizon + 20.0, p.y));
  return mix(c, floor, smoothstep(horizon - 1.0, horizon + 1.0, p.y));
}

// Song 10: a mirror ball throwing spots of light across the dark.
Colour mirror_ball(Point p) {
  Colour c = mix(rgb8(30, 10, 50), rgb8(8, 4, 16),
                 smoothstep(0.0, 220.0, std::hypot(p.x - 295, p.y - 95)));
  const std::array<Colour, 4> spots{rgb8(255, 60, 200), rgb8(60, 220, 255), rgb8(255, 220, 60),
                                    rgb8(255, 255, 255)};
  const int cx = static_cast<int>(p.x) / 18, cy = static_cast<int>(p.y) / 18;
  if (hash_unit(cx, cy, 100) < 0.45) {
    const double sx = (cx + 0.2 + 0.6 * hash_unit(cx, cy, 101)) * 18,
                 sy = (cy + 0.2 + 0.6 * hash_unit(cx, cy, 102)) * 18;
    const double r = std::hypot(p.x - sx, p.y - sy);
    const Colour& spot = spots[static_cast<std::size_t>(hash_unit(cx, cy, 103) * 4.0)];
    c = added(c, spot, 0.7 * shapes::coverage(r - 2.5) + 0.25 * std::exp(-r / 3.0));
  }
  const Point centre{296, 104};
  constexpr double radius = 74.0;
  // The wire it hangs from.
  if (p.y < centre.y)
    c = mix(c, rgb8(160, 160, 170), shapes::coverage(std::fabs(p.x - centre.x) - 0.8));
  const double dx = (p.x - centre.x) / radius, dy = (p.y - centre.y) / radius;
  const double r2 = dx * dx + dy * dy;
  c = scaled(c, 1.0 - 0.5 * std::exp(-std::max(std::sqrt(r2) - 1.0, 0.0) * 12.0));
  if (r2 > 1.1) return c;
  // Facets in rows of latitude and longitude on the sphere, each tilted its own way.
  const double dz = std::sqrt(std::max(0.0, 1.0 - r2));
  const double latitude = std::asin(std::clamp(dy, -1.0, 1.0));
  const double longitude = std::atan2(dx, dz);
  const double rows = 14.0;
  const double lat_cell = (latitude / kPi + 0.5) * rows;
  const double lon_cell = longitude / kPi * rows * std::cos(latitude);
  const int li = static_cast<int>(std::floor(lat_cell)),
            lo = static_cast<int>(std::floor(lon_cell));
  const double fx = lat_cell - li, fy = lon_cell - lo;
  const double tile = hash_unit(li, lo, 104);
  const double facing = std::max(0.0, -dx * 0.5 - dy * 0.6 + dz * 0.62);
  Colour mirror = scaled(rgb8(150, 150, 175), 0.3 + 0.6 * facing + 0.5 * (tile - 0.5));
  if (tile > 0.9)
    mirror = added(mirror, spots[static_cast<std::size_t>(lo & 3)], 0.8);  // caught a light
  if (fx < 0.12 || fy < 0.12) mirror = scaled(mirror, 0.35);  // the grout between facets
  // Glints where the lights hit it square on.
  for (const Point& g : {Point{-0.4, -0.45}, Point{0.35, -0.2}}) {
    const double gx = std::fabs(dx - g.x) * radius, gy = std::fabs(dy - g.y) * radius;
    const double glint = std::exp(-gx * 0.35) * std::exp(-gy * gy / 2.0) +
                         std::exp(-gy * 0.35) * std::exp(-gx * gx / 2.0);
    mirror = added(mirror, kWhite, glint);
  }
  return mix(c, mirror, shapes::coverage((std::sqrt(r2) - 1.0) * radius));
}

const std::array<Cover, 10> kCovers{{
    {rgb8(60, 200, 255), waves},
    {rgb8(255, 200, 60), stars},
    {rgb8(255, 60, 40), guitar},
    {rgb8(255, 140, 30), flames},
    {rgb8(255, 60, 200), vinyl},
    {rgb8(90, 160, 255), lightning},
    {rgb8(255, 190, 40), sunburst},
    {rgb8(40, 255, 110), equaliser},
    {rgb8(60, 230, 255), grid_sunset},
    {rgb8(200, 120, 255), mirror_ball},
}};

}  // namespace

Image song_tile(int song) {
  if (song < 1 || song > static_cast<int>(kCovers.size())) {
    throw std::out_of_range("no tile for song " + std::to_string(song));
  }
  const Cover& cover = kCovers[static_cast<std::size_t>(song - 1)];
  Image image(kWidth, kHeight, {0, 0, 0, 0});
  const Point tile_centre{kWidth / 2.0, kHeight / 2.0};
  // Two digits are drawn a little smaller, so that they keep clear of the motif.
  const Point number_centre{song < 10 ? 100.0 : 106.0, 100.0};
  const double number_height = song < 10 ? 132.0 : 118.0;
  image.paint([&](int px, int py, Colour& out) {
    const Point p{px + 0.5, py + 0.5};
    const double edge =
        shapes::rounded_box(p, tile_centre, kWidth / 2.0 - 0.5, kHeight / 2.0 - 0.5, kCornerRadius);
    const double alpha = shapes::coverage(edge);
    if (alpha <= 0.0) return;

    Colour c = cover.paint(p);
    // A shade behind the number, so that it reads over any cover.
    const double behind = std::hypot((p.x - number_centre.x) / 130.0, (p.y - 100.0) / 120.0);
    c = scaled(c, 1.0 - 0.45 * smoothstep(1.0, 0.3, behind));

    // The number: a glow of the cover's colour, a dark outline, then white with a sheen.
    const double d = number_distance(song, p, number_centre, number_height);
    c = added(c, cover.accent, 0.75 * std::exp(-std::max(d, 0.0) / 9.0));
    c = mix(c, rgb8(8, 6, 14), shapes::coverage(d - 4.0) * 0.92);
    const double sheen = smoothstep(number_centre.y + 50.0, number_centre.y - 60.0, p.y);
    Colour white = mix(mix(kWhite, cover.accent, 0.25), kWhite, sheen);
    white =
        added(white, kWhite, 0.3 * std::exp(-std::pow((p.y - number_centre.y + 20.0) / 6.0, 2.0)));
    white = scaled(white, 1.0 - 0.25 * smoothstep(-5.0, 0.0, d));  // rounded stroke edges
    c = mix(c, white, shapes::coverage(d));

    // The frame: a bevelled band of the cover's colour, lit along the top, soft inside.
    const double inset = -edge;  // pixels in from the edge
    const double band = smoothstep(kFrameWidth + 2.0, kFrameWidth - 1.0, inset);
    const double light = smoothstep(kHeight, 0.0, p.y);
    Colour frame = scaled(cover.accent, 0.55 + 0.45 * light);
    frame = added(frame, kWhite, 0.45 * std::exp(-std::pow((inset - 2.5) / 1.5, 2.0)) * light);
    frame = scaled(frame, 1.0 - 0.5 * smoothstep(1.5, 0.0, inset));
    c = scaled(c,
               1.0 - 0.45 * std::exp(-std::max(inset - kFrameWidth, 0.0) / 6.0));  // inner shadow
    c = mix(c, frame, band);
    out = {c.r, c.g, c.b, alpha};
  });
  return image;
}

}  // namespace trastes::painters
