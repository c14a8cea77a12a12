/*
 * Rebuilds a TrueType font so that, besides glyph 0, it holds just the outlines the requested
 * characters need. Constructing a Subset reads the table directory, the glyph count and the offset
 * format; make then collects glyph numbers, following composites into their parts, packs the
 * outlines into new glyf and loca tables, and passes these with the copied tables to write, which
 * lays out the file and its checksums. The source bytes are viewed, not copied, so they must
 * outlive the Subset.
 */
#include "content/font_subset.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace trastes {
namespace {

using Bytes = std::vector<unsigned char>;

// Tables the subset keeps as they are; glyf, loca, head and post are made anew.
const std::set<std::string> kKeptTables = {"cmap", "cvt ", "fpgm", "gasp", "hhea",
                                           "hmtx", "maxp", "name", "OS/2", "prep"};

// Composite glyph flags (the TrueType glyf table).
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Reads big-endian numbers and byte ranges; a read past the end throws instead of touching memory
// outside the font.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::uint32_t u16(std::size_t at) const {
    need(at, 2);
    return static_cast<std::uint32_t>(bytes_[at] << 8 | bytes_[at + 1]);
  }
  std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
  std::span<const unsigned char> span(std::size_t at, std::size_t count) const {
    need(at, count);
    return bytes_.subspan(at, count);
  }

 private:
  void need(std::size_t at, std::size_t count) const {
    // Comparing `count` with what remains avoids a sum `at + count` that could wrap. The first
    // test keeps the subtraction from going below zero: with 10 bytes, at 9 and count 2, 2 > 1
    // throws.
    if (at > bytes_.size() || count > bytes_.size() - at) {
      throw std::runtime_error("the font ends early");
    }
  }
  std::span<const unsigned char> bytes_;
};

void put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}
void put32(Bytes& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}
void set16(Bytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<unsigned char>(v >> 8);
  out[at + 1] = static_cast<unsigned char>(v);
}
void set32(Bytes& out, std::size_t at, std::uint32_t v) {
  set16(out, at, v >> 16);
  set16(out, at + 2, v & 0xFFFF);
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Missing tail bytes count as
// zero, so the sum equals that of the padded table: bytes 00 00 00 01 02 give 1 + 0x02000000.
std::uint32_t checksum(const Bytes& table) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < table.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      word = word << 8 | (i + k < table.size() ? table[i + k] : 0u);
    }
    sum += word;
  }
  return sum;
}

class Subset {
 public:
  explicit Subset(std::span<const unsigned char> font) : font_(font), r_(font) {
    const std::uint32_t count = r_.u16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Directory records are 16 bytes each after a 12-byte header: tag, checksum, offset, length.
      // The old checksum at +4 is skipped because write computes new ones.
      const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
      const auto tag = r_.span(record, 4);
      tables_[std::string(tag.begin(), tag.end())] = {r_.u32(record + 8), r_.u32(record + 12)};
    }
    // Checked up front so that a missing table is reported by name rather than failing in a later
    // lookup; post is optional and handled in make.
    for (const char* needed : {"head", "loca", "glyf", "maxp", "cmap", "hhea", "hmtx"}) {
      if (!tables_.contains(needed)) {
        throw std::runtime_error(std::string("the font has no ") + needed + " table");
      }
    }
    glyphs_ = r_.u16(table("maxp").first + 4);
    long_offsets_ = r_.u16(table("head").first + 50) != 0;
  }

  Bytes make(std::span<const int> codes) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, font_.data(), 0)) throw std::runtime_error("not a TrueType font");
    std::set<std::uint32_t> kept{0};  // the glyph drawn for a missing character stays
    // A character the font lacks maps to glyph 0, which is already in the set, so it adds nothing.
    for (const int code : codes)
      keep(static_cast<std::uint32_t>(stbtt_FindGlyphIndex(&info, code)), kept, 0);

    // Every glyph keeps its number; those left out have no outline. Offsets are written long.
    Bytes glyf, loca;
    for (std::uint32_t g = 0; g < glyphs_; ++g) {
      // The offset is written before the skip, so a dropped glyph starts where the next one does
      // and has length zero, which means no outline. If glyph 0 has 10 bytes, padded to 12, and
      // glyph 1 is dropped, loca begins 0, 12, 12.
      put32(loca, static_cast<std::uint32_t>(glyf.size()));
      if (!kept.contains(g)) continue;
      const auto outline = glyph(g);
      glyf.insert(glyf.end(), outline.begin(), outline.end());
      while (glyf.size() % 4) glyf.push_back(0);
    }
    // loca has one entry more than there are glyphs; this last one gives the end of the final
    // glyph.
    put32(loca, static_cast<std::uint32_t>(glyf.size()));

    const auto head_span = r_.span(table("head").first, table("head").second);
    Bytes head(head_span.begin(), head_span.end());
    set16(head, 50, 1);  // indexToLocFormat: long offsets
    set32(head, 8, 0);   // checkSumAdjustment, set once the whole file is known
    Bytes post;          // version 3: no glyph names
    // A version 3 post table is just this 32-byte header. Its other fields carry over from the old
    // table, or stay zero when the font has none.
    const auto old_post = tables_.contains("post") ? r_.span(table("post").first, 32)
                                                   : std::span<const unsigned char>{};
    post.assign(old_post.begin(), old_post.end());
    post.resize(32, 0);
    set32(post, 0, 0x00030000);

    std::map<std::string, Bytes> out{
        {"glyf", glyf}, {"loca", loca}, {"head", head}, {"post", post}};
    // hmtx, maxp and cmap can be copied unchanged because the glyph count and numbering stay the
    // same.
    for (const auto& [tag, place] : tables_) {
      if (!kKeptTables.contains(tag)) continue;
      const auto bytes = r_.span(place.first, place.second);
      out[tag] = Bytes(bytes.begin(), bytes.end());
    }
    return write(out);
  }

 private:
  std::pair<std::size_t, std::size_t> table(const std::string& tag) const {
    const auto& [offset, length] = tables_.at(tag);
    return {offset, length};
  }

  std::span<const unsigned char> glyph(std::uint32_t g) const {
    if (g >= glyphs_) throw std::runtime_error("a glyph number beyond the font's glyphs");
    const std::size_t loca = table("loca").first;
    // Short offsets are stored halved: an entry of 50 means byte 100 of glyf.
    const std::size_t start = long_offsets_ ? r_.u32(loca + 4 * g) : 2 * r_.u16(loca + 2 * g);
    const std::size_t end =
        long_offsets_ ? r_.u32(loca + 4 * (g + 1)) : 2 * r_.u16(loca + 2 * (g + 1));
    if (end < start) throw std::runtime_error("a glyph ends before it starts");
    return r_.span(table("glyf").first + start, end - start);
  }

  // Keeps glyph `g` and the glyphs a composite glyph is made of.
  void keep(std::uint32_t g, std::set<std::uint32_t>& kept, int depth) const {
    if (depth > 8) throw std::runtime_error("composite glyphs nested too deep");
    // Stops at a glyph already collected, which also ends the recursion when composites share
    // parts or refer back to each other.
    if (!kept.insert(g).second) return;
    const auto outline = glyph(g);
    // An outline shorter than the 10-byte glyph header, such as the empty one of a space, has no
    // components to follow.
    if (outline.size() < 10) return;
    const Reader r(outline);
    // The first field is the signed contour count; a negative one, such as 0xFFFF read as -1,
    // marks a composite.
    if (static_cast<std::int16_t>(r.u16(0)) >= 0) return;  // a simple glyph
    for (std::size_t at = 10;;) {
      const std::uint32_t flags = r.u16(at);
      keep(r.u16(at + 2), kept, depth + 1);
      // Each component record holds flags and glyph number (4 bytes), then two arguments of a word
      // or a byte each, then an optional transform of one, two or four 2-byte numbers. With flags
      // 0x0021 the record takes 8 bytes, so the next one starts at 18.
      at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
      if (flags & kHaveScale) at += 2;
      if (flags & kHaveXYScale) at += 4;
      if (flags & kHaveTwoByTwo) at += 8;
      if (!(flags & kMoreComponents)) break;
    }
  }

  static Bytes write(const std::map<std::string, Bytes>& tables) {
    const auto count = static_cast<std::uint32_t>(tables.size());
    // Finds the largest power of two within the table count for the header's search fields: 10
    // tables give power 8 and log2 3, so 128, 3 and 32 are written.
    std::uint32_t power = 1, log2 = 0;
    while (power * 2 <= count) {
      power *= 2;
      ++log2;
    }
    Bytes file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, power * 16);
    put16(file, log2);
    put16(file, count * 16 - power * 16);
    std::size_t offset = 12 + 16 * tables.size();
    std::size_t head_at = 0;
    for (const auto& [tag, bytes] : tables) {  // a map: sorted by tag, as the format asks
      file.insert(file.end(), tag.begin(), tag.end());
      put32(file, checksum(bytes));
      put32(file, static_cast<std::uint32_t>(offset));
      put32(file, static_cast<std::uint32_t>(bytes.size()));
      if (tag == "head") head_at = offset;
      // Rounds up exactly as the padding in the second loop does; both loops walk the same map, so
      // each recorded offset meets its table. The directory keeps the unpadded length.
      offset += (bytes.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, bytes] : tables) {
      file.insert(file.end(), bytes.begin(), bytes.end());
      while (file.size() % 4) file.push_back(0);
    }
    // The head field was zero while summing, as the format requires; filling it in makes the whole
    // file add up to 0xB1B0AFBA.
    set32(file, head_at + 8, 0xB1B0AFBA - checksum(file));
    return file;
  }

  std::span<const unsigned char> font_;
  Reader r_;
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> tables_;
  std::uint32_t glyphs_ = 0;
  bool long_offsets_ = false;
};

}  // namespace

std::vector<unsigned char> subset_font(std::span<const unsigned char> font,
                                       std::span<const int> codes) {
  return Subset(font).make(codes);
}

}  // namespace trastes
