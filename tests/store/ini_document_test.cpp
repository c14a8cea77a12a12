/*
 * Checks the document that reads and changes single values in INI text without disturbing the
 * rest. Tables of small texts cover reading, writing in place or by appending, and refused writes;
 * each written text is also parsed again to show that the value comes back. Further tests cover
 * the form of numbers, the size limit for rewriting, and UTF-16 text. The last ones switch the
 * locale of the process, run one shared check and restore the locale, so that later tests are not
 * affected.
 */
#include "store/ini_document.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <locale>
#include <string>

namespace trastes {
namespace {

using namespace std::string_literals;

// An expected -1 means that the default came back because no acceptable value was found. The
// negative case uses -2.5, so it cannot be confused with that.
struct ReadCase {
  const char* what;
  std::string text;
  double expected;  // section "3", key "aciertos", default -1
};

TEST(IniDocument, ReadsTheFirstSectionAndKeyAndOnlyWholeFiniteNumbers) {
  // The first section 3 alone is searched: if it lacks the key, the 99 in a second one is not
  // used. Blanks around names are dropped, so "[ 3 ]" matches, but "[03]" is another name. A
  // number must fill the whole value, which rules out "57 hits" and "57,5". A header with an
  // overlong name still ends the section before it, or the key after it would be credited to
  // section 3.
  const ReadCase cases[] = {
      {"plain", "[3]\naciertos=57\n", 57},
      {"blanks around names and value", "  [ 3 ]  \n\t aciertos \t=  57 \t\n", 57},
      {"fraction and exponent", "[3]\naciertos=5.75e1\n", 57.5},
      {"leading plus", "[3]\naciertos=+57\n", 57},
      {"negative", "[3]\naciertos=-2.5\n", -2.5},
      {"header followed by a comment", "[3] ; song three\naciertos=57\n", 57},
      {"no final line end", "[3]\naciertos=57", 57},
      {"CRLF", "[1]\r\naciertos=1\r\n[3]\r\naciertos=57\r\n", 57},
      {"byte-order mark before the header", "\xEF\xBB\xBF[3]\naciertos=57\n", 57},
      {"first of duplicate sections", "[3]\naciertos=57\n[3]\naciertos=99\n", 57},
      {"key only in the second duplicate", "[3]\nx=1\n[3]\naciertos=99\n", -1},
      {"first of duplicate keys", "[3]\naciertos=57\naciertos=99\n", 57},
      {"key outside any section", "aciertos=99\n[3]\n", -1},
      {"key in another section", "[30]\naciertos=99\n[3 ]\nother=1\n", -1},
      {"section names are exact", "[03]\naciertos=99\n", -1},
      {"commented-out key", "[3]\n;aciertos=99\n# aciertos=98\n", -1},
      {"decimal comma", "[3]\naciertos=57,5\n", -1},
      {"trailing text", "[3]\naciertos=57 hits\n", -1},
      {"empty value", "[3]\naciertos=\n", -1},
      {"word", "[3]\naciertos=lots\n", -1},
      {"hexadecimal", "[3]\naciertos=0x39\n", -1},
      {"plus minus", "[3]\naciertos=+-5\n", -1},
      {"infinity", "[3]\naciertos=inf\n", -1},
      {"not a number", "[3]\naciertos=nan\n", -1},
      {"out of range", "[3]\naciertos=1e999\n", -1},
      {"unclosed header", "[3\naciertos=57\n", -1},
      {"binary junk around", "\0\xff\xfe\n[3]\naciertos=57\n\x01[\n"s, 57},
      {"CR-only line ends", "[1]\raciertos=1\r[3]\raciertos=57\r", 57},
      {"mixed line ends", "[1]\naciertos=1\r[2]\r\naciertos=2\r[3]\naciertos=57", 57},
      {"a lone CR ends a section's header", "[2]\r[3]\raciertos=57\n", 57},
      {"UTF-16 little-endian", "\xFF\xFE[\x003\x00]\x00\n\x00aciertos=57\n"s, -1},
      {"UTF-16 big-endian", "\xFE\xFF\x00[\x003\x00]\n[3]\naciertos=57\n"s, -1},
      {"a name too long to be the game's", "[" + std::string(5000, 'x') + "]\n[3]\naciertos=57\n",
       57},
      {"a too-long section ends the one before",
       "[3]\n[" + std::string(5000, '3') + "]\naciertos=57\n", -1},
      {"blanks past the field limit around a value",
       "[3]\naciertos=" + std::string(5000, ' ') + "57" + std::string(5000, '\t') + "\n", 57},
      {"a value too long to be a number", "[3]\naciertos=" + std::string(5000, '0') + "57\n", -1},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IniDocument::parse(c.text).read_real("3", "aciertos", -1), c.expected);
  }
}

// The after text is the whole document, so a changed blank, comment or line end anywhere fails the
// case.
struct WriteCase {
  const char* what;
  std::string before;
  const char* section;
  double value;
  std::string after;  // key "aciertos"
};

TEST(IniDocument, WritesInPlaceOrAppendsAndKeepsEveryOtherByte) {
  // New lines take the first line end found in the text, or LF if there is none: with "[1]" ended
  // by CR LF and "x=1" by LF, the added lines and the unfinished "y=2" get CR LF. A key added to
  // an existing section goes right after its last entry, so blank lines and comments that lead
  // into the next section stay with that one.
  const WriteCase cases[] = {
      {"empty document", "", "3", 57, "[3]\naciertos=57\n"},
      {"replace keeps blanks and CR", "[3]\r\n  aciertos = 40 \r\n", "3", 41,
       "[3]\r\n  aciertos = 41 \r\n"},
      {"add key after the section's last entry, before comments of the next",
       "[3]\nother=1\n\n; next\n[4]\naciertos=2\n", "3", 5,
       "[3]\nother=1\naciertos=5\n\n; next\n[4]\naciertos=2\n"},
      {"add key to an empty last section without line end", "[1]\naciertos=2\n[3]", "3", 5,
       "[1]\naciertos=2\n[3]\naciertos=5\n"},
      {"new section follows CRLF", "[1]\r\naciertos=2\r\n", "10", 12,
       "[1]\r\naciertos=2\r\n[10]\r\naciertos=12\r\n"},
      {"new section after a last line without line end", "; mine", "3", 1,
       "; mine\n[3]\naciertos=1\n"},
      {"only the first duplicate section changes", "[3]\naciertos=40\n[3]\naciertos=99\n", "3", 41,
       "[3]\naciertos=41\n[3]\naciertos=99\n"},
      {"a key outside any section is not the section's", "aciertos=99\n[3]\n", "3", 5,
       "aciertos=99\n[3]\naciertos=5\n"},
      {"a non-number is replaced", "[3]\naciertos=lots\n", "3", 1, "[3]\naciertos=1\n"},
      {"an empty value is filled", "[3]\naciertos=\n", "3", 1, "[3]\naciertos=1\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[3]\naciertos=40\n", "3", 41,
       "\xEF\xBB\xBF[3]\naciertos=41\n"},
      {"fraction", "[3]\naciertos=1\n", "3", 0.5, "[3]\naciertos=0.5\n"},
      {"CR-only file gets CR-only lines", "[1]\raciertos=2\r", "3", 5,
       "[1]\raciertos=2\r[3]\raciertos=5\r"},
      {"CR-only, key added inside its section", "[3]\rother=1\r[4]\r", "3", 5,
       "[3]\rother=1\raciertos=5\r[4]\r"},
      {"CR-only, in place", "[3]\raciertos=4\r[4]\r", "3", 5, "[3]\raciertos=5\r[4]\r"},
      {"mixed line ends follow the first", "[1]\r\nx=1\ny=2", "3", 5,
       "[1]\r\nx=1\ny=2\r\n[3]\r\naciertos=5\r\n"},
      {"byte-order mark alone", "\xEF\xBB\xBF", "3", 5, "\xEF\xBB\xBF[3]\naciertos=5\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    IniDocument doc = IniDocument::parse(c.before);
    ASSERT_TRUE(doc.write_real(c.section, "aciertos", c.value));
    EXPECT_EQ(doc.text(), c.after);
    // A value must survive the round trip; the default of -1 is none of the values written, so a
    // lost key cannot pass.
    EXPECT_EQ(IniDocument::parse(doc.text()).read_real(c.section, "aciertos", -1), c.value);
  }
}

TEST(IniDocument, RefusesWritesThatWouldNotReadBack) {
  const std::string before = "[3]\naciertos=40\n";
  struct Refused {
    const char* section;
    const char* key;
    double value;
  };
  // Each of these would be lost or read as something else. Blanks at the ends are trimmed on
  // reading, so "3 " would come back as "3"; "a=b" would split at its first equals sign; a leading
  // semicolon or hash makes a comment; and a line break inside a name would start a new line, even
  // a new section 4.
  const Refused cases[] = {
      {"3", "aciertos", INFINITY},
      {"3", "aciertos", NAN},
      {"3 ", "aciertos", 1},
      {" 3", "aciertos", 1},
      {"3]", "aciertos", 1},
      {"3\n[4", "aciertos", 1},
      {"3", "", 1},
      {"3", "a=b", 1},
      {"3", ";aciertos", 1},
      {"3", "#aciertos", 1},
      {"3", "[aciertos", 1},
      {"3", "aciertos\r", 1},
      {"3", "a\nb", 1},
      {"3", "aciertos ", 1},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    IniDocument doc = IniDocument::parse(before);
    EXPECT_FALSE(doc.write_real(c.section, c.key, c.value));
    // A refusal leaves the document as it was, with no half-made section or key.
    EXPECT_EQ(doc.text(), before);
  }
}

TEST(IniDocument, FormatsWholeNumbersWithoutFractionAndEverythingElseRoundTrips) {
  EXPECT_EQ(IniDocument::format_real(57), "57");
  EXPECT_EQ(IniDocument::format_real(100000), "100000");
  EXPECT_EQ(IniDocument::format_real(123456789012.0), "123456789012");
  EXPECT_EQ(IniDocument::format_real(0.5), "0.5");
  // Negative zero loses its sign, so it is compared as text here and kept out of the round trips
  // below.
  EXPECT_EQ(IniDocument::format_real(-0.0), "0");
  // The extremes need the most care with digits and exponents. The last literal, 2 to the 53rd
  // plus 1, has no double of its own and is already rounded to 9007199254740992 here, so that is
  // the value which has to return.
  for (const double v : {0.1, 1.0 / 3, -2.75, 1e-7, DBL_MAX, DBL_TRUE_MIN, 9007199254740993.0}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(IniDocument::parse_real(IniDocument::format_real(v)), v);
  }
}

TEST(IniDocument, SectionsListsFirstOccurrencesOnly) {
  // Of the two values in section 3 the first, 40, is listed. The key before any header and the
  // whole second section 3, with its x, are left out, while a section without keys appears with an
  // empty map.
  const IniDocument doc = IniDocument::parse(
      "top=1\n[3]\naciertos=40\naciertos=41\nnote = a b \n[empty]\n[3]\naciertos=99\nx=2\n");
  const std::map<std::string, std::map<std::string, std::string>> expected = {
      {"3", {{"aciertos", "40"}, {"note", "a b"}}}, {"empty", {}}};
  EXPECT_EQ(doc.sections(), expected);
}

TEST(IniDocument, UpTo64MiBADocumentIsReadAndWrittenAboveItOnlyRead) {
  std::string text = "[3]\naciertos=40\n";
  // The padding is one long comment line that brings the text to 1048577 bytes, one more than 1
  // MiB.
  text.append((std::size_t{1} << 20) + 1 - text.size(), '#');
  IniDocument doc = IniDocument::parse(text);
  EXPECT_TRUE(doc.rewritable());
  ASSERT_TRUE(doc.write_real("3", "aciertos", 41));
  // The first 16 bytes are the header line of 4 and the value line of 12; all after them must be
  // the same.
  EXPECT_EQ(doc.text(), "[3]\naciertos=41\n" + text.substr(16));

  // One byte past the limit, still within the comment line. Section 4 follows behind it, so
  // reading its 9 shows that the text is searched to its end and not just up to the limit.
  text.resize(kMaxRewrittenBytes + 1, '#');
  text += "\n[4]\naciertos=9\n";
  doc = IniDocument::parse(text);
  EXPECT_FALSE(doc.rewritable());
  EXPECT_EQ(doc.read_real("3", "aciertos", 0), 40);
  EXPECT_EQ(doc.read_real("4", "aciertos", 0), 9);
  EXPECT_FALSE(doc.write_real("3", "aciertos", 41));
  // Appending is refused as well as replacing, which the line before tries.
  EXPECT_FALSE(doc.write_real("5", "aciertos", 1));
  EXPECT_EQ(doc.text(), text);
}

TEST(IniDocument, UTF16TextIsNeitherReadNorWritten) {
  const std::string text = "\xFF\xFE[\x003\x00]\x00\n\x00"s;
  IniDocument doc = IniDocument::parse(text);
  EXPECT_FALSE(doc.rewritable());
  EXPECT_FALSE(doc.write_real("3", "aciertos", 41));
  // An unreadable document lists no sections, yet its text comes back unchanged.
  EXPECT_TRUE(doc.sections().empty());
  EXPECT_EQ(doc.text(), text);
}

// A locale whose numbers use a decimal comma, for the C++ side of the process.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 asks for groups of three digits, so a stream using this locale
  // would print 1234567 as 1.234.567.
  std::string do_grouping() const override { return "\3"; }
};

// Expects the same results in any locale. 1234.5 would show a wrong decimal sign and 1234567 a
// thousands separator. Failed assertions in here end only this function, so its callers still go
// on to restore the locale.
void expect_c_number_form() {
  IniDocument doc = IniDocument::parse("[3]\naciertos=2.5\n");
  EXPECT_EQ(doc.read_real("3", "aciertos", 0), 2.5);
  ASSERT_TRUE(doc.write_real("3", "aciertos", 1234.5));
  ASSERT_TRUE(doc.write_real("4", "aciertos", 1234567));
  EXPECT_EQ(doc.text(), "[3]\naciertos=1234.5\n[4]\naciertos=1234567\n");
  // A comma must not become acceptable just because the locale uses it, so the default of 0 is
  // returned.
  EXPECT_EQ(IniDocument::parse("[3]\naciertos=2,5\n").read_real("3", "aciertos", 0), 0);
}

TEST(IniDocument, NumbersIgnoreTheGlobalCppLocale) {
  // The new global locale takes ownership of the facet, so nothing has to delete it.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  expect_c_number_form();
  std::locale::global(previous);
}

TEST(IniDocument, NumbersIgnoreTheCLocale) {
  // Copied, because a later call of setlocale may overwrite the text that the pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "es_ES.UTF-8",
                           "pt_BR.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
    // A successful call has already switched the locale, even if its decimal sign then turns out
    // not to be a comma. That is why the skip below restores the old one too.
    if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) {
    std::setlocale(LC_ALL, previous.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  expect_c_number_form();
  std::setlocale(LC_ALL, previous.c_str());
}

}  // namespace
}  // namespace trastes
