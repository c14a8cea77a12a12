// The font is checked before the rasteriser sees it: a cut or damaged font is refused with its
// reason, never read out of bounds (these tests run under the address sanitiser too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/gles/font_tables.h"
#include "platform/gles/glyph_atlas.h"
#include "tests/assets/damaged_files.h"

namespace trastes {
namespace {

const std::filesystem::path kFont = std::filesystem::path(TRASTES_ASSETS_DIR) / "fonts/font0.ttf";

// The directory ("") and the tables the rasteriser reads to draw the game's text.
const std::set<std::string> kReadTables = {"",     "cmap", "loca", "head",
                                           "glyf", "hhea", "hmtx", "maxp"};

// The first character after the space that leaves no ink in the atlas, if any.
std::optional<char> first_blank_character(const GlyphAtlas& atlas) {
  const auto w = static_cast<float>(atlas.width()), h = static_cast<float>(atlas.height());
  for (int code = kFirstDrawnCharacter + 1; code < kFirstDrawnCharacter + kDrawnCharacters;
       ++code) {
    bool inked = false;
    for (const GlyphQuad& q : atlas.layout(std::string(1, static_cast<char>(code)))) {
      for (auto y = static_cast<int>(q.v0 * h); y < static_cast<int>(q.v1 * h); ++y) {
        for (auto x = static_cast<int>(q.u0 * w); x < static_cast<int>(q.u1 * w); ++x) {
          inked = inked || atlas.coverage()[static_cast<std::size_t>(y * atlas.width() + x)] > 0;
        }
      }
    }
    if (!inked) return static_cast<char>(code);
  }
  return std::nullopt;
}

// The atlas either builds and draws every character, or throws a message naming the file;
// anything else fails the test.
void expect_atlas_or_named_error(const test::Bytes& bytes, const std::string& what) {
  test::TempFolder folder;
  const auto file = folder.path() / "font0.ttf";
  test::write_bytes(file, bytes);
  const bool refused = font_problem(bytes).has_value();
  try {
    const GlyphAtlas atlas(file);
    EXPECT_FALSE(refused) << what << ": the check refused a font that the atlas can use";
    EXPECT_EQ(first_blank_character(atlas), std::nullopt) << what << ": accepted, draws nothing";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(FontCheck, TheShippedFontPassesAndDrawsEveryCharacter) {
  const test::Bytes font = test::read_bytes(kFont);
  EXPECT_EQ(font_problem(font), std::nullopt);
  const GlyphAtlas atlas(kFont);
  EXPECT_EQ(atlas.layout("0123456789:PAUSA").size(), 16u);
}

TEST(FontCheck, ACutFontIsRefusedWithItsName) {
  const test::Bytes font = test::read_bytes(kFont);
  // The lengths that crashed the game or left it without text, then every table cut through
  // its middle and just before its end: cut inside a table the rasteriser reads, the font is
  // refused; cut elsewhere, it is refused or drawn, never read out of bounds.
  std::vector<std::pair<std::size_t, bool>> cuts = {{0, true},    {3, true},      {12, true},
                                                    {2000, true}, {100000, true}, {400000, true}};
  for (const test::TableSpan& t : test::table_spans(font)) {
    const bool must_refuse = kReadTables.count(t.tag) > 0;
    cuts.emplace_back(t.offset + t.length / 2, must_refuse);
    if (t.length > 0) cuts.emplace_back(t.offset + t.length - 1, must_refuse);
  }
  for (const auto& [length, must_refuse] : cuts) {
    if (length >= font.size()) continue;
    const test::Bytes cut(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(length));
    if (must_refuse) {
      EXPECT_TRUE(font_problem(cut).has_value()) << "cut at " << length;
    }
    expect_atlas_or_named_error(cut, "cut at " + std::to_string(length));
  }
}

TEST(FontCheck, BytesChangedAtSeededPlacesNeverCrashTheAtlas) {
  const test::Bytes font = test::read_bytes(kFont);
  std::vector<test::TableSpan> spans;
  for (const test::TableSpan& t : test::table_spans(font)) {
    if (kReadTables.count(t.tag) > 0) spans.push_back(t);
  }
  int refused = 0;
  constexpr std::uint32_t kSeeds = 100;
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    // The glyphs the game draws come early in their tables: damage lands there.
    const test::TableSpan& t = spans[seed % spans.size()];
    const test::Bytes bad = test::corrupted(font, seed, 1 + static_cast<int>(seed % 4), t.offset,
                                            t.offset + std::min<std::size_t>(t.length, 4096));
    refused += font_problem(bad) ? 1 : 0;
    expect_atlas_or_named_error(bad, "seed " + std::to_string(seed));
  }
  // The damage must reach what the check reads, or the test proves nothing.
  EXPECT_GT(refused, static_cast<int>(kSeeds) / 10);
}

TEST(FontCheck, BitsFlippedAtSeededPlacesLeaveAFontRefusedOrDrawingEveryCharacter) {
  // Damage spread over the whole file, as a bad download or disk leaves it: most of it lands in
  // glyphs the game never draws.
  const test::Bytes font = test::read_bytes(kFont);
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    expect_atlas_or_named_error(test::flipped_bits(font, seed, 300, 0, font.size()),
                                "seed " + std::to_string(seed));
  }
}

TEST(FontCheck, NamesWhatIsWrong) {
  const test::Bytes font = test::read_bytes(kFont);
  struct Case {
    const char* fault;
    std::function<void(test::Bytes&)> damage;
    const char* reason;
  };
  const auto table_entry = [&](const char* tag) {
    for (std::size_t i = 0; i < font[5]; ++i) {
      if (std::string(font.begin() + 12 + 16 * i, font.begin() + 16 + 16 * i) == tag) {
        return 12 + 16 * i;
      }
    }
    ADD_FAILURE() << "no table " << tag;
    return std::size_t{0};
  };
  const std::vector<Case> cases = {
      {"not a font", [](test::Bytes& b) { b[0] = 'P'; }, "not a TrueType font"},
      {"a collection", [](test::Bytes& b) { std::copy_n("ttcf", 4, b.begin()); },
       "a font collection"},
      {"cmap offset past the end", [&](test::Bytes& b) { b[table_entry("cmap") + 8] = 0x7f; },
       "table cmap lies outside"},
      {"no glyph table", [&](test::Bytes& b) { b[table_entry("glyf")] = 'x'; }, "no glyf table"},
      {"em of 0",
       [&](test::Bytes& b) {
         const std::size_t head = test::be32(b, table_entry("head") + 8);
         b[head + 18] = b[head + 19] = 0;
       },
       "a bad size of the em"},
      {"one glyph only",
       [&](test::Bytes& b) {
         const std::size_t maxp = test::be32(b, table_entry("maxp") + 8);
         b[maxp + 4] = 0;
         b[maxp + 5] = 1;
       },
       "glyph counts that disagree"},
      {"every glyph at the end of its table",
       [](test::Bytes& b) { b = test::with_table_filled(b, "loca", 0xff); },
       "an empty glyph for '!'"},
  };
  for (const Case& c : cases) {
    test::Bytes bad = font;
    c.damage(bad);
    const auto problem = font_problem(bad);
    ASSERT_TRUE(problem.has_value()) << c.fault;
    EXPECT_NE(problem->find(c.reason), std::string::npos) << c.fault << ": " << *problem;
  }
}

}  // namespace
}  // namespace trastes
