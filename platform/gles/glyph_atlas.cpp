#include "platform/gles/glyph_atlas.h"

#include <stb/stb_truetype.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "platform/asset_file.h"
#include "platform/gles/font_tables.h"

namespace trastes {
namespace {

// Glyphs are rasterised at twice their size in the plane, so that they stay sharp on displays
// larger than the plane; mipmaps serve smaller ones.
constexpr float kOversample = 2;
// Empty pixels around each glyph, so that mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;

}  // namespace

std::vector<unsigned char> read_font(const std::filesystem::path& file) {
  auto read = read_asset(file, AssetKind::kFont);
  auto* bytes = std::get_if<std::vector<unsigned char>>(&read);
  const std::optional<std::string> problem =
      bytes ? font_problem(*bytes) : std::get<std::string>(read);
  if (problem) throw std::runtime_error("cannot read font " + file.string() + ": " + *problem);
  return std::move(*bytes);
}

GlyphAtlas::GlyphAtlas(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = read_font(file);
  // A checked font is a single font, at the start of the file.
  constexpr int offset = 0;
  stbtt_fontinfo font;
  if (!stbtt_InitFont(&font, bytes.data(), offset)) {
    throw std::runtime_error("cannot read font " + file.string());
  }
  int digit_advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&font, '0', &digit_advance, &bearing);
  if (digit_advance <= 0) throw std::runtime_error("font has no digits: " + file.string());
  const float scale = kDigitAdvance / static_cast<float>(digit_advance);  // font units to plane
  int ascent = 0, descent = 0, line_gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &line_gap);
  ascent_ = static_cast<float>(ascent) * scale;
  line_height_ = static_cast<float>(ascent - descent + line_gap) * scale;

  // A negative size asks stb_truetype for pixels per em; one em is this many plane units.
  const float em = scale / stbtt_ScaleForMappingEmToPixels(&font, 1);
  std::array<stbtt_packedchar, kCount> packed{};
  for (int side = 256;; side *= 2) {
    if (side > 4096) throw std::runtime_error("font glyphs too large: " + file.string());
    coverage_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage_.data(), side, side, 0, kPadding, nullptr)) {
      throw std::runtime_error("cannot pack font " + file.string());
    }
    const int fitted = stbtt_PackFontRange(&pack, bytes.data(), offset, -em * kOversample, kFirst,
                                           kCount, packed.data());
    stbtt_PackEnd(&pack);
    if (fitted) {
      width_ = height_ = side;
      break;
    }
  }
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  for (int i = 0; i < kCount; ++i) {
    const stbtt_packedchar& c = packed[static_cast<std::size_t>(i)];
    glyphs_[static_cast<std::size_t>(i)] = {c.xoff / kOversample,
                                            c.yoff / kOversample,
                                            c.xoff2 / kOversample,
                                            c.yoff2 / kOversample,
                                            c.x0 / w,
                                            c.y0 / h,
                                            c.x1 / w,
                                            c.y1 / h,
                                            c.xadvance / kOversample};
  }
}

std::vector<GlyphQuad> GlyphAtlas::layout(std::string_view text) const {
  std::vector<GlyphQuad> quads;
  quads.reserve(text.size());
  float pen = 0, baseline = ascent_;
  for (const char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      pen = 0;
      baseline += line_height_;
      continue;
    }
    if (code < kFirst || code >= kFirst + kCount) continue;
    const Glyph& g = glyphs_[static_cast<std::size_t>(code - kFirst)];
    if (g.x1 > g.x0 && g.y1 > g.y0) {
      quads.push_back(
          {pen + g.x0, baseline + g.y0, pen + g.x1, baseline + g.y1, g.u0, g.v0, g.u1, g.v1});
    }
    pen += g.advance;
  }
  return quads;
}

}  // namespace trastes
