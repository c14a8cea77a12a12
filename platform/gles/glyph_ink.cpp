#include "platform/gles/glyph_ink.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gles/font_tables.h"

// A damaged font can keep every table whole and still draw nothing: glyphs whose place in the
// font says they are empty, whose contours have lost their points, or whose outline lies outside
// the box its bitmap is cut to. The rasteriser would draw such text invisible without a word.
// The outlines are measured as it reads them, without rasterising: each contour as the polygon
// of its points (control points included, which the curves stay close to), cut to the glyph's
// box.

namespace trastes {
namespace {

struct Point {
  double x, y;
};
using Polygon = std::vector<Point>;

// The part of `polygon` on the side of an axis-aligned edge where `inside` holds; `cross` finds
// where a segment meets the edge.
template <typename Inside, typename Cross>
Polygon clipped(const Polygon& polygon, Inside inside, Cross cross) {
  Polygon kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Point& a = polygon[i];
    const Point& b = polygon[(i + 1) % polygon.size()];
    if (inside(a)) kept.push_back(a);
    if (inside(a) != inside(b)) kept.push_back(cross(a, b));
  }
  return kept;
}

Polygon clipped_to_box(Polygon p, double x0, double y0, double x1, double y1) {
  const auto at_x = [](double x) {
    return [x](const Point& a, const Point& b) {
      return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto at_y = [](double y) {
    return [y](const Point& a, const Point& b) {
      return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  p = clipped(
      p, [x0](const Point& a) { return a.x >= x0; }, at_x(x0));
  p = clipped(
      p, [x1](const Point& a) { return a.x <= x1; }, at_x(x1));
  p = clipped(
      p, [y0](const Point& a) { return a.y >= y0; }, at_y(y0));
  return clipped(
      p, [y1](const Point& a) { return a.y <= y1; }, at_y(y1));
}

double area(const Polygon& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point& a = p[i];
    const Point& b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

// The area the contours of `glyph` cover inside its box, in square font units.
double inked_area(const stbtt_fontinfo& font, int glyph) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1)) return 0;
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&font, glyph, &vertices);
  std::vector<Polygon> contours;
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    if (v.type == STBTT_vmove || contours.empty()) contours.emplace_back();
    if (v.type == STBTT_vcurve || v.type == STBTT_vcubic)
      contours.back().push_back({v.cx * 1.0, v.cy * 1.0});
    if (v.type == STBTT_vcubic) contours.back().push_back({v.cx1 * 1.0, v.cy1 * 1.0});
    contours.back().push_back({v.x * 1.0, v.y * 1.0});
  }
  stbtt_FreeShape(&font, vertices);
  double total = 0;
  for (const Polygon& contour : contours) total += area(clipped_to_box(contour, x0, y0, x1, y1));
  return total;
}

}  // namespace

std::optional<std::string> blank_glyph_problem(std::span<const unsigned char> bytes) {
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, bytes.data(), 0)) return "tables the rasteriser cannot read";
  // A full stop covers about a hundredth of its em; a glyph of less than this much ink leaves
  // no pixel at the size the game draws.
  const double em = 1 / stbtt_ScaleForMappingEmToPixels(&font, 1);
  const double least_area = (em / 64) * (em / 64);
  for (int code = kFirstDrawnCharacter; code < kFirstDrawnCharacter + kDrawnCharacters; ++code) {
    if (code == ' ') continue;
    if (inked_area(font, stbtt_FindGlyphIndex(&font, code)) < least_area) {
      return "an empty glyph for " + character_name(code);
    }
  }
  return std::nullopt;
}

}  // namespace trastes
