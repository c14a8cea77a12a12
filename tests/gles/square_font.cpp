#include "tests/gles/square_font.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace trastes::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

void u16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
  b.push_back(static_cast<std::uint8_t>(v & 0xff));
}

void u32(Bytes& b, std::uint32_t v) {
  u16(b, static_cast<int>(v >> 16));
  u16(b, static_cast<int>(v & 0xffff));
}

Bytes head_table() {
  Bytes b;
  u32(b, 0x00010000);  // version
  u32(b, 0x00010000);  // font revision
  u32(b, 0);           // checksum adjustment
  u32(b, 0x5F0F3CF5);  // magic number
  u16(b, 0);           // flags
  u16(b, SquareFont::kUnitsPerEm);
  for (int i = 0; i < 8; ++i) u16(b, 0);  // created, modified
  u16(b, 0);
  u16(b, 0);
  u16(b, SquareFont::kRight);
  u16(b, SquareFont::kTop);
  u16(b, 0);  // mac style
  u16(b, 8);  // lowest readable size
  u16(b, 2);  // direction hint
  u16(b, 0);  // short glyph offsets
  u16(b, 0);  // glyph data format
  return b;
}

Bytes hhea_table() {
  Bytes b;
  u32(b, 0x00010000);
  u16(b, SquareFont::kAscent);
  u16(b, SquareFont::kDescent & 0xffff);
  u16(b, 0);  // line gap
  u16(b, SquareFont::kAdvance);
  u16(b, 0);
  u16(b, 0);
  u16(b, SquareFont::kRight);
  u16(b, 1);  // caret slope rise
  u16(b, 0);
  u16(b, 0);
  for (int i = 0; i < 5; ++i) u16(b, 0);  // reserved, metric data format
  u16(b, 3);                              // a horizontal metric for each glyph
  return b;
}

Bytes maxp_table() {
  Bytes b;
  u32(b, 0x00005000);
  u16(b, 3);  // glyphs: 0 is the missing glyph, 1 the square, 2 the space (both 0 and 2 empty)
  return b;
}

Bytes hmtx_table() {
  Bytes b;
  u16(b, SquareFont::kAdvance);
  u16(b, 0);
  u16(b, SquareFont::kAdvance);
  u16(b, SquareFont::kLeft);
  u16(b, SquareFont::kAdvance);
  u16(b, 0);
  return b;
}

Bytes glyf_table() {
  Bytes b;
  u16(b, 1);  // one contour
  u16(b, SquareFont::kLeft);
  u16(b, 0);
  u16(b, SquareFont::kRight);
  u16(b, SquareFont::kTop);
  u16(b, 3);                                   // the contour ends at point 3
  u16(b, 0);                                   // no instructions
  for (int i = 0; i < 4; ++i) b.push_back(1);  // on-curve points, 16-bit deltas
  const int width = SquareFont::kRight - SquareFont::kLeft;
  for (const int dx : {SquareFont::kLeft, 0, width, 0}) u16(b, dx & 0xffff);
  for (const int dy : {0, SquareFont::kTop, 0, -SquareFont::kTop}) u16(b, dy & 0xffff);
  return b;
}

Bytes loca_table(std::size_t square_bytes) {
  Bytes b;
  u16(b, 0);
  u16(b, 0);
  u16(b, static_cast<int>(square_bytes / 2));
  u16(b, static_cast<int>(square_bytes / 2));
  return b;
}

Bytes cmap_table() {
  Bytes b;
  u16(b, 0);  // version
  u16(b, 1);  // one encoding: Windows Unicode
  u16(b, 3);
  u16(b, 1);
  u32(b, 12);
  constexpr int kFirst = 32, kCount = 95;
  u16(b, 6);  // trimmed table
  u16(b, 10 + 2 * kCount);
  u16(b, 0);
  u16(b, kFirst);
  u16(b, kCount);
  // The space has a glyph of its own, as in any real font: one without an outline.
  for (int c = kFirst; c < kFirst + kCount; ++c) u16(b, c == ' ' ? 2 : 1);
  return b;
}

}  // namespace

void write_square_font(const std::filesystem::path& file) {
  const Bytes glyf = glyf_table();
  // Tables in tag order.
  const std::vector<std::pair<std::string, Bytes>> tables = {
      {"cmap", cmap_table()}, {"glyf", glyf},         {"head", head_table()},
      {"hhea", hhea_table()}, {"hmtx", hmtx_table()}, {"loca", loca_table(glyf.size())},
      {"maxp", maxp_table()}};
  Bytes font;
  u32(font, 0x00010000);
  u16(font, static_cast<int>(tables.size()));
  u16(font, 64);  // search range, entry selector, range shift for 7 tables
  u16(font, 2);
  u16(font, 48);
  std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& [tag, data] : tables) {
    font.insert(font.end(), tag.begin(), tag.end());
    u32(font, 0);  // checksum, not checked by readers of this font
    u32(font, offset);
    u32(font, static_cast<std::uint32_t>(data.size()));
    offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
  }
  for (const auto& [tag, data] : tables) {
    font.insert(font.end(), data.begin(), data.end());
    font.resize((font.size() + 3) / 4 * 4, 0);
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace trastes::testing
