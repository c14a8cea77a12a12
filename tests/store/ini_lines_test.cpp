/*
 * Checks the scanner that splits INI text into lines and tells each header or entry to a callback,
 * with its place in the file. The helper collects everything the scanner reports into one
 * comparable value, so a text fed in many ways can be held against the same text fed at once. A
 * second test works out the offsets by hand.
 */
#include "store/ini_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trastes {
namespace {

using namespace std::string_literals;

// A line as the scanner told it, copied out of the callback.
struct Seen {
  IniLine::Kind kind;
  std::string name;
  std::string value;
  bool name_too_long;
  bool value_too_long;
  // Offsets count bytes from the start of the file, with value_end just past the value; a header
  // has 0 for both.
  std::uint64_t value_begin;
  std::uint64_t value_end;
  std::uint64_t next;
  bool has_line_end;
  bool operator==(const Seen&) const = default;
};

struct Scan {
  std::vector<Seen> lines;
  std::string line_end;
  bool ends_with_line_end = false;
  std::uint64_t size = 0;
  bool operator==(const Scan&) const = default;
};

// Scans `text` handed over in pieces of `piece` bytes, with runs of zeros passed as holes.
Scan scan(const std::string& text, std::size_t piece, bool zeros_as_holes) {
  Scan out;
  IniLineScanner scanner([&out](const IniLine& l) {
    out.lines.push_back({l.kind, std::string(l.name), std::string(l.value), l.name_too_long,
                         l.value_too_long, l.value_begin, l.value_end, l.next, l.has_line_end});
  });
  std::size_t at = 0;
  while (at < text.size()) {
    // A run of zeros is passed as a length without its bytes, as for a hole in a sparse file, and
    // must lead to the same lines.
    if (zeros_as_holes && text[at] == '\0') {
      std::size_t end = at;
      while (end < text.size() && text[end] == '\0') ++end;
      scanner.feed_zeros(end - at);
      at = end;
      continue;
    }
    std::size_t end = std::min(text.size(), at + piece);
    // Stops the piece before the next zero, so that the run there goes in as a hole. Without one,
    // find gives the largest size and the minimum is unchanged.
    if (zeros_as_holes) end = std::min(end, text.find('\0', at));
    scanner.feed(std::string_view(text).substr(at, end - at));
    at = end;
  }
  // Only now is it known that no more bytes come, so a last line without a line end can be told.
  // The totals are read after this.
  scanner.finish();
  out.line_end = scanner.line_end();
  out.ends_with_line_end = scanner.ends_with_line_end();
  out.size = scanner.size();
  return out;
}

TEST(IniLineScanner, TellsTheSameLinesHoweverTheBytesArriveAndWhateverHolesStandFor) {
  // Three times the field limit, so names and values made of it are too long however they are cut.
  const std::string zeros(IniLineScanner::kMaxField * 3, '\0');
  const std::string texts[] = {
      "\xEF\xBB\xBF[3]\r\naciertos = 40 \r\n\r[4]\rx=\r",
      "\xEF\xBB",
      "[1]\naciertos=1\r",
      "[3]\naciertos=" + zeros + "\n[4]" + zeros + "\nk" + zeros + "=v\n" + zeros,
      "[3]\naciertos=40" + std::string(10000, ' ') + "\n[" + zeros + "]\nx=1",
      zeros + "[3]\naciertos=2",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text.substr(0, 40)));
    // The piece is larger than the text, so all of it arrives in one call.
    const Scan whole = scan(text, text.size() + 1, false);
    EXPECT_EQ(whole.size, text.size());
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      EXPECT_EQ(scan(text, piece, false), whole) << "in pieces of " << piece;
    }
    EXPECT_EQ(scan(text, 5, true), whole) << "zeros as holes";
  }
}

TEST(IniLineScanner, PlacesEachValueAndLineEndInTheFile) {
  const std::string text = "\xEF\xBB\xBF[3]\r\n aciertos = 40 \r\nk=\r[4] junk\n; c\nlast=x y";
  const Scan s = scan(text, 4, false);
  // The text has six lines, but the comment is not told.
  ASSERT_EQ(s.lines.size(), 5u);
  // The byte-order mark takes bytes 0 to 2, the header 3 to 5 and its CR LF 6 and 7, so the next
  // line begins at 8.
  EXPECT_EQ(s.lines[0], (Seen{IniLine::Kind::kHeader, "3", "", false, false, 0, 0, 8, true}));
  EXPECT_EQ(s.lines[1].value, "40");
  EXPECT_EQ(text.substr(s.lines[1].value_begin, s.lines[1].value_end - s.lines[1].value_begin),
            "40");
  EXPECT_EQ(s.lines[1].next, text.find("k="));
  EXPECT_EQ(s.lines[2].value_begin, text.find("k=") + 2) << "an empty value sits after its '='";
  EXPECT_EQ(s.lines[2].value_end, s.lines[2].value_begin);
  EXPECT_EQ(s.lines[2].next, text.find("[4]")) << "a lone CR ends a line";
  EXPECT_EQ(s.lines[3].name, "4");
  EXPECT_EQ(s.lines[4].name, "last");
  EXPECT_EQ(s.lines[4].value, "x y");
  EXPECT_FALSE(s.lines[4].has_line_end);
  EXPECT_FALSE(s.ends_with_line_end);
  EXPECT_EQ(s.line_end, "\r\n") << "the file's first line end is its own";
}

}  // namespace
}  // namespace trastes
