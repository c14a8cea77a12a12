/*
 * Walks a TrueType font's tables and reports the first fault as a message. font_problem() hands
 * the bytes to a FontCheck, whose run() goes from the directory to the metrics, the character map
 * and then the outline of each drawn character. The order matters, since each step reads through
 * offsets and counts that earlier steps stored. Faults at any depth travel as one exception type
 * back to font_problem(), which passes the bytes on to the blank-glyph test only when none was
 * thrown.
 */
#include "platform/gles/font_tables.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "platform/gles/glyph_ink.h"

// The rasteriser trusts every offset and count it finds in a font, so a cut or damaged file
// makes it read far outside the bytes it was given. This check walks the same tables in the
// same way, each read bounds-checked, for every glyph the game draws: what passes here is safe
// to rasterise.

namespace trastes {
namespace {

// Its text becomes font_problem()'s result. Other exceptions, such as a failed allocation, are not
// caught there and reach the caller.
struct FontFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A table's place in the file, in bytes from its start.
struct Table {
  // Zero also means "not found yet": the directory fills the start of the file, so no accepted
  // table can begin at 0.
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  // Both parts come from 32-bit fields, so this 64-bit sum cannot wrap.
  std::uint64_t end() const { return offset + length; }
};

// Glyph outlines may refer to further glyphs; deeper nesting than this is taken for a loop.
constexpr int kMaxCompositeDepth = 8;

// Big-endian reads over bytes it does not own, which must outlive it. Each `limit` is a position
// counted from the start of the file, such as Table::end(), not a length.
class FontReader {
 public:
  explicit FontReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  // Reads inside [0, limit) only; past it the font is damaged.
  std::uint32_t u8(std::uint64_t at, std::uint64_t limit) const {
    need(at, 1, limit);
    return bytes_[static_cast<std::size_t>(at)];
  }
  std::uint32_t u16(std::uint64_t at, std::uint64_t limit) const {
    need(at, 2, limit);
    const auto i = static_cast<std::size_t>(at);  // need() has kept it inside the file
    return static_cast<std::uint32_t>(bytes_[i] << 8 | bytes_[i + 1]);
  }
  std::int32_t s16(std::uint64_t at, std::uint64_t limit) const {
    // The narrowing cast brings back the sign: 0xFFFF reads as -1.
    return static_cast<std::int16_t>(u16(at, limit));
  }
  std::uint32_t u32(std::uint64_t at, std::uint64_t limit) const {
    // Each half is checked by itself; halves 0x0001 and 0x0000 give 65536.
    return u16(at, limit) << 16 | u16(at + 2, limit);
  }
  std::uint64_t size() const { return bytes_.size(); }

 private:
  void need(std::uint64_t at, std::uint64_t count, std::uint64_t limit) const {
    if (limit > bytes_.size()) limit = bytes_.size();
    // `at > limit` is tested first, so that the unsigned `limit - at` cannot wrap. Two bytes at 10
    // with limit 11 fail, as 2 > 1.
    if (at > limit || count > limit - at) {
      throw FontFault(limit == bytes_.size() ? "the file ends early" : "a table ends early");
    }
  }
  std::span<const unsigned char> bytes_;
};

class FontCheck {
 public:
  explicit FontCheck(std::span<const unsigned char> bytes) : r_(bytes) {}

  void run() {
    read_directory();
    read_metrics();
    find_character_map();
    for (int code = kFirstDrawnCharacter; code < kFirstDrawnCharacter + kDrawnCharacters; ++code) {
      const std::uint32_t glyph = glyph_of(code);
      // Glyph 0 is TrueType's "missing character" glyph, and what the lookups return for an
      // unmapped code. The upper bound is check_glyph()'s precondition, since it indexes loca
      // without testing the number.
      if (glyph == 0 || glyph >= glyphs_) throw FontFault("no glyph for " + character_name(code));
      check_glyph(glyph, 0);
    }
  }

 private:
  // The tables the rasteriser reads, by tag, with where this check keeps each one.
  std::array<std::pair<const char*, Table*>, 7> needed_tables() {
    // The array is built anew at each call, but its pointers lead to this object's members, so
    // writing through a slot fills in the table.
    return {{{"cmap", &cmap_},
             {"loca", &loca_},
             {"head", &head_},
             {"glyf", &glyf_},
             {"hhea", &hhea_},
             {"hmtx", &hmtx_},
             {"maxp", &maxp_}}};
  }

  void read_directory() {
    const std::uint64_t all = r_.size();
    const std::uint32_t version = r_.u32(0, all);
    if (version == 0x74746366) throw FontFault("a font collection, not one font");  // "ttcf"
    if (version == 0x4f54544f) throw FontFault("outlines that are not TrueType");   // "OTTO"
    if (version != 0x00010000 && version != 0x74727565) throw FontFault("not a TrueType font");
    const std::uint32_t tables = r_.u16(4, all);
    // A 12-byte header, then 16 bytes for each table: ten tables end at 172.
    const std::uint64_t directory_end = 12 + 16 * std::uint64_t{tables};
    // Reading the directory's last byte proves at once that all of it is there.
    r_.u8(directory_end - 1, all);
    // The first entry of a tag is the one the rasteriser uses.
    for (std::uint32_t i = tables; i-- > 0;) {
      // Entries run from last to first, so an earlier duplicate of a tag overwrites a later one.
      // Duplicates that lose are range-checked all the same.
      const std::uint64_t entry = 12 + 16 * std::uint64_t{i};
      const std::uint32_t tag = r_.u32(entry, all);
      const Table table{r_.u32(entry + 8, all), r_.u32(entry + 12, all)};
      for (auto& [name, slot] : needed_tables()) {
        if (tag != (std::uint32_t(name[0]) << 24 | std::uint32_t(name[1]) << 16 |
                    std::uint32_t(name[2]) << 8 | std::uint32_t(name[3]))) {
          continue;
        }
        // Refusing tables that overlap the directory also keeps every stored offset above 0, which
        // the "no table" test below relies on.
        if (table.offset < directory_end || table.end() > all) {
          throw FontFault(std::string("table ") + name + " lies outside the file");
        }
        *slot = table;
      }
    }
    for (auto& [name, table] : needed_tables()) {
      if (table->offset == 0) throw FontFault(std::string("no ") + name + " table");
    }
  }

  void read_metrics() {
    const std::uint32_t units_per_em = r_.u16(head_.offset + 18, head_.end());
    if (units_per_em < 16 || units_per_em > 16384) throw FontFault("a bad size of the em");
    long_offsets_ = r_.u16(head_.offset + 50, head_.end());
    if (long_offsets_ > 1) throw FontFault("an unknown glyph offset format");
    glyphs_ = r_.u16(maxp_.offset + 4, maxp_.end());
    const std::uint64_t long_metrics = r_.u16(hhea_.offset + 34, hhea_.end());
    if (glyphs_ == 0 || long_metrics == 0 || long_metrics > glyphs_) {
      throw FontFault("glyph counts that disagree");
    }
    // A long metric takes 4 bytes and each remaining glyph 2: 100 glyphs with 60 long metrics need
    // 240 + 80 = 320. The test above, that long metrics do not outnumber glyphs, keeps the
    // subtraction from wrapping.
    if (hmtx_.length < 4 * long_metrics + 2 * (glyphs_ - long_metrics)) {
      throw FontFault("a table hmtx too short for its glyphs");
    }
    // One entry more than there are glyphs, because a glyph ends where the next one starts: 100
    // glyphs with short offsets need 202 bytes.
    if (loca_.length < (std::uint64_t{glyphs_} + 1) * (long_offsets_ ? 4 : 2)) {
      throw FontFault("a table loca too short for its glyphs");
    }
  }

  // The last Unicode map of the list is the one the rasteriser keeps.
  void find_character_map() {
    const std::uint32_t maps = r_.u16(cmap_.offset + 2, cmap_.end());
    for (std::uint32_t i = 0; i < maps; ++i) {
      const std::uint64_t record = cmap_.offset + 4 + 8 * std::uint64_t{i};
      const std::uint32_t platform = r_.u16(record, cmap_.end());
      const std::uint32_t encoding = r_.u16(record + 2, cmap_.end());
      // Platform 0 is Unicode in any encoding; platform 3 is Windows, where 1 and 10 are its
      // Unicode maps.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) {
        map_ = cmap_.offset + r_.u32(record + 4, cmap_.end());
      }
    }
    if (map_ == 0) throw FontFault("no Unicode character map");
    // This read also proves that the map starts inside cmap, as the record's offset was taken
    // unchecked.
    map_format_ = r_.u16(map_, cmap_.end());
    if (map_format_ != 0 && map_format_ != 4 && map_format_ != 6 && map_format_ != 12 &&
        map_format_ != 13) {
      throw FontFault("a character map of format " + std::to_string(map_format_));
    }
  }

  // The glyph of `code`, looked up as the rasteriser looks it up.
  std::uint32_t glyph_of(int code) const {
    const std::uint64_t end = cmap_.end();
    const auto c = static_cast<std::uint32_t>(code);
    switch (map_format_) {
      case 0: {
        const std::uint32_t bytes = r_.u16(map_ + 2, end);
        return c + 6 < bytes ? r_.u8(map_ + 6 + c, end) : 0;
      }
      case 6: {
        const std::uint32_t first = r_.u16(map_ + 6, end);
        const std::uint32_t count = r_.u16(map_ + 8, end);
        // With first 32 and count 95, code 65 is entry 33 and is read 66 bytes into the array.
        return c >= first && c < first + count ? r_.u16(map_ + 10 + (c - first) * 2, end) : 0;
      }
      case 4:
        return segment_glyph(c);
      // Formats 12 and 13, as find_character_map() lets no others through.
      default:
        return group_glyph(c);
    }
  }

  // Format 4: finds the first segment whose end code is not below `c`, using the search values
  // stored in the map itself. With end codes 90, 122 and 65535, code 100 passes 90, stops before
  // 122 and gives item 1.
  std::uint32_t segment_glyph(std::uint32_t c) const {
    const std::uint64_t end = cmap_.end();
    const std::uint32_t segments = r_.u16(map_ + 6, end) >> 1;
    std::uint32_t range = r_.u16(map_ + 8, end) >> 1;
    std::uint32_t selector = r_.u16(map_ + 10, end);
    const std::uint32_t shift = r_.u16(map_ + 12, end) >> 1;
    const std::uint64_t end_codes = map_ + 14;
    std::uint64_t search = end_codes;
    if (c >= r_.u16(search + shift * 2, end)) search += shift * 2;
    // One entry before the candidates, so that the step forward after the loop lands on the first
    // end code not below `c`.
    search -= 2;
    for (; selector > 0; --selector) {
      range >>= 1;
      if (c > r_.u16(search + range * 2, end)) search += range * 2;
    }
    search += 2;
    const auto item = static_cast<std::uint16_t>((search - end_codes) >> 1);
    // The extra 2 bytes are a padding field between the end codes and the start codes.
    const std::uint64_t starts = map_ + 14 + segments * 2 + 2;
    const std::uint32_t start = r_.u16(starts + 2 * item, end);
    const std::uint32_t last = r_.u16(end_codes + 2 * item, end);
    // The search yields just a candidate; a code in the gap between two segments is refused here.
    if (c < start || c > last) return 0;
    const std::uint64_t range_offset_at = map_ + 14 + segments * 6 + 2 + 2 * item;
    const std::uint32_t range_offset = r_.u16(range_offset_at, end);
    if (range_offset == 0) {
      const std::int32_t delta = r_.s16(map_ + 14 + segments * 4 + 2 + 2 * item, end);
      // The sum wraps at 16 bits: code 65 with delta -29 is glyph 36.
      return static_cast<std::uint16_t>(static_cast<std::int32_t>(c) + delta);
    }
    // The offset counts from the place where it is itself stored, hence `range_offset_at` in the
    // sum.
    return r_.u16(range_offset + (c - start) * 2 + range_offset_at, end);
  }

  std::uint32_t group_glyph(std::uint32_t c) const {
    const std::uint64_t end = cmap_.end();
    const std::uint64_t groups = r_.u32(map_ + 12, end);
    if (groups * 12 > end - map_) throw FontFault("a character map longer than its table");
    std::uint64_t low = 0, high = groups;
    while (low < high) {
      const std::uint64_t mid = low + (high - low) / 2;
      const std::uint64_t group = map_ + 16 + mid * 12;
      if (c < r_.u32(group, end)) {
        high = mid;
      } else if (c > r_.u32(group + 4, end)) {
        low = mid + 1;
      } else {
        const std::uint32_t first = r_.u32(group + 8, end);
        // Format 12 numbers the glyphs of a group in sequence, format 13 gives them all the same
        // one. For a group from 65 with first glyph 36, code 67 is glyph 38 or 36.
        return map_format_ == 12 ? first + c - r_.u32(group, end) : first;
      }
    }
    return 0;
  }

  // Calls itself through check_composite() for the parts of a glyph. Drawn characters start at
  // depth 0, so a glyph that contains itself is stopped at depth 9 instead of using up the stack.
  void check_glyph(std::uint32_t glyph, int depth) const {
    if (depth > kMaxCompositeDepth) throw FontFault("glyphs made of each other");
    const std::uint64_t at = loca_.offset + glyph * (long_offsets_ ? 4u : 2u);
    const std::uint64_t from =
        long_offsets_ ? r_.u32(at, loca_.end()) : r_.u16(at, loca_.end()) * 2;
    const std::uint64_t to =
        long_offsets_ ? r_.u32(at + 4, loca_.end()) : r_.u16(at + 2, loca_.end()) * 2;
    if (from == to) return;  // a glyph with no outline, such as the space
    if (from > to || glyf_.offset + to > glyf_.end()) {
      throw FontFault("glyph " + std::to_string(glyph) + " lies outside its table");
    }
    const std::uint64_t start = glyf_.offset + from, end = glyf_.offset + to;
    const std::int32_t contours = r_.s16(start, end);
    if (r_.s16(start + 2, end) > r_.s16(start + 6, end) ||
        r_.s16(start + 4, end) > r_.s16(start + 8, end)) {
      throw FontFault("glyph " + std::to_string(glyph) + " has a bad box");
    }
    if (contours > 0) check_outline(glyph, start, end, static_cast<std::uint32_t>(contours));
    if (contours < 0) check_composite(glyph, start, end, depth);
  }

  void check_outline(std::uint32_t glyph, std::uint64_t start, std::uint64_t end,
                     std::uint32_t contours) const {
    // Each contour needs two points at least: the rasteriser looks one point past a contour's
    // first.
    std::uint32_t points = 0;
    for (std::uint32_t i = 0; i < contours; ++i) {
      const std::uint32_t last = r_.u16(start + 10 + 2 * i, end);
      // `points` is the index of this contour's first point, so its last must be at least one
      // higher: after a contour ending at point 3, the next must end at 5 or later.
      if (last < points + 1)
        throw FontFault("glyph " + std::to_string(glyph) + " has bad contours");
      points = last + 1;
    }
    const std::uint64_t instructions = r_.u16(start + 10 + 2 * std::uint64_t{contours}, end);
    std::uint64_t at = start + 12 + 2 * std::uint64_t{contours} + instructions;
    std::uint64_t coordinates = 0;
    std::uint32_t flags = 0, repeats = 0;
    for (std::uint32_t i = 0; i < points; ++i) {
      if (repeats == 0) {
        flags = r_.u8(at++, end);
        // A flag with bit 8 is followed by a repeat count: a count of 3 makes it serve four points
        // in all.
        if (flags & 8) repeats = r_.u8(at++, end);
      } else {
        --repeats;
      }
      // Bytes taken by x, then by y: one if short, none if unchanged, otherwise two. Flags 0x13
      // mean a short x and a full y, 3 bytes.
      coordinates += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
      coordinates += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
    }
    // `end - at` cannot wrap: there are at least two points here, so a flag was read, and those
    // reads fail once `at` passes `end`.
    if (coordinates > end - at) {
      throw FontFault("glyph " + std::to_string(glyph) + " has points past its end");
    }
  }

  void check_composite(std::uint32_t glyph, std::uint64_t start, std::uint64_t end,
                       int depth) const {
    std::uint64_t at = start + 10;
    for (bool more = true; more;) {
      const std::uint32_t flags = r_.u16(at, end);
      const std::int32_t part = r_.s16(at + 2, end);
      at += 4;
      // Parts placed by matching points are not drawn by the rasteriser.
      if (!(flags & 2) || part < 0 || static_cast<std::uint32_t>(part) >= glyphs_) {
        throw FontFault("glyph " + std::to_string(glyph) + " has a bad part");
      }
      at += (flags & 1) ? 4 : 2;
      // A part may carry one scale, two scales or a 2 by 2 matrix, at 2 bytes a number. With flags
      // 1, 2 and 8 set, the record takes 4 + 4 + 2 = 10 bytes.
      at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      // Proves that the whole part record lies inside the glyph before its part is followed.
      r_.u8(at - 1, end);
      check_glyph(static_cast<std::uint32_t>(part), depth + 1);
      more = flags & 32;
    }
  }

  FontReader r_;
  Table cmap_, loca_, head_, glyf_, hhea_, hmtx_, maxp_;
  std::uint32_t long_offsets_ = 0;
  std::uint32_t glyphs_ = 0;
  // Counted from the start of the file, not of cmap; 0 until a Unicode map is found.
  std::uint64_t map_ = 0;
  std::uint32_t map_format_ = 0;
};

}  // namespace

std::optional<std::string> font_problem(std::span<const unsigned char> bytes) {
  try {
    FontCheck(bytes).run();
  } catch (const FontFault& fault) {
    return fault.what();
  }
  // Reached only when the walk threw nothing, so this second test gets bytes whose tables and
  // drawn outlines have passed the first.
  return blank_glyph_problem(bytes);
}

std::string character_name(int code) { return "'" + std::string(1, static_cast<char>(code)) + "'"; }

}  // namespace trastes
