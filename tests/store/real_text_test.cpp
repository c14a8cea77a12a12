/*
 * Checks that two conversions between double and text, the library's and a fallback, agree on the
 * text, the value, the stopping point and the error code. The function pointers in kWays run the
 * same table rows through both, while a sweep of some 46,000 doubles sets one directly against the
 * other, bit for bit. format_real is held to the same table of texts, and parse_real to taking the
 * whole text or nothing. The last test changes the C locale of the whole process and restores it
 * on leaving.
 */
#include "platform/real_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace trastes {
namespace {

using ToChars = std::to_chars_result (*)(char*, char*, double);
using FromChars = std::from_chars_result (*)(const char*, const char*, double&);

struct Way {
  // Used only to label failures, so that a failing row says which conversion broke it.
  const char* name;
  ToChars to_chars;
  FromChars from_chars;
};

// The browser's way (the fallback) beside the native one; both must give the same text.
const Way kWays[] = {
    {"library", real_text::library_to_chars, real_text::library_from_chars},
    {"fallback", real_text::fallback_to_chars, real_text::fallback_from_chars},
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The longest shortest form of a double, "-1.7976931348623157e+308", has 24 characters, so 64
// leave ample room. to_chars writes no terminator, so the string must be built up to the returned
// end.
std::string written(ToChars to_chars, double value) {
  char text[64];
  const auto [end, error] = to_chars(text, text + sizeof text, value);
  EXPECT_EQ(error, std::errc());
  return std::string(text, end);
}

// The same double, a NaN for a NaN and -0 for -0.
void expect_same(double read, double expected) {
  // A NaN is unequal even to itself, so EXPECT_EQ would fail on two of them.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(read)) << read;
  } else {
    EXPECT_EQ(read, expected);
    // 0 and -0 compare equal, so only the sign bit tells whether "-0" kept its sign.
    EXPECT_EQ(std::signbit(read), std::signbit(expected)) << read;
  }
}

// Comparing this text is stricter than ==: it tells -0 from 0. 1.0 gives 0x3ff0000000000000, 18
// characters and a terminator, which fit in 24.
std::string bits_of(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(bits));
  return text;
}

struct Written {
  double value;
  const char* text;
};

TEST(RealText, BothWaysWriteTheShortestTextThatReadsBack) {
  // The shorter of the fixed and the exponent form is expected: 100000 takes six characters and
  // "1e+05" five. The literal 9007199254740993 is 2^53 + 1, which no double holds; it is already
  // 9007199254740992 before it is converted.
  const Written cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {-3, "-3"},
      {57, "57"},
      {10000, "10000"},  // as long as "1e+04": the fixed form wins
      {100000, "1e+05"},
      {0.5, "0.5"},
      {-2.5, "-2.5"},
      {1234.5, "1234.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {0.001, "0.001"},
      {1e-7, "1e-07"},
      {-1.23e-5, "-1.23e-05"},
      {123456789012.0, "123456789012"},
      {9007199254740993.0, "9007199254740992"},
      // A whole number in the fixed form has its exact digits, not the shortest ones padded.
      {1.2345678901234567e+20, "123456789012345667584"},
      {1e21, "1e+21"},
      {1e23, "1e+23"},
      // Just above a power of two the nearest 16 digits read back as the double below it.
      {std::ldexp(1.0, -1017), "7.120236347223045e-307"},
      {DBL_MAX, "1.7976931348623157e+308"},
      {-DBL_MAX, "-1.7976931348623157e+308"},
      {DBL_MIN, "2.2250738585072014e-308"},
      {DBL_TRUE_MIN, "5e-324"},
      {kInf, "inf"},
      {-kInf, "-inf"},
      {kNaN, "nan"},
  };
  for (const Written& c : cases) {
    SCOPED_TRACE(c.text);
    for (const Way& way : kWays) {
      EXPECT_EQ(written(way.to_chars, c.value), c.text) << way.name;
    }
    EXPECT_EQ(format_real(c.value), c.text);
  }
}

TEST(RealText, BothWaysRefuseABufferTooShort) {
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    // "0.3333333333333333" has exactly 18 characters. With 17 the call must fail and return the
    // end of the buffer it was given; with 18 it must succeed, which also proves that no room is
    // asked for a terminator.
    char text[18];
    const auto [end, error] = way.to_chars(text, text + 17, 1.0 / 3);
    EXPECT_EQ(error, std::errc::value_too_large);
    EXPECT_EQ(end, text + 17);
    const auto [fitted_end, fitted_error] = way.to_chars(text, text + 18, 1.0 / 3);
    EXPECT_EQ(fitted_error, std::errc());
    EXPECT_EQ(std::string(text, fitted_end), "0.3333333333333333");
  }
}

// Doubles of every kind: each power of two and its neighbours (where the spacing of the doubles
// changes), random bit patterns over every exponent and the subnormals, and figures of a few
// decimals as the game's are.
std::vector<double> sweep() {
  std::vector<double> values;
  // 2^-1074 is the smallest subnormal and 2^1023 the largest power of two, so each step is exact
  // and finite. The lower neighbour of the first is 0.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, kInf)});
  }
  // A fixed seed gives the same doubles on every run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    // Patterns whose exponent bits are all ones, one in 2048, are infinities or NaNs; the tables
    // cover those.
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int i = 0; i < 20000; ++i) {
    // The remainder runs from 0 to 20000000, so the values run from -10000.000 to 10000.000. The
    // cast has to come before the subtraction, which would otherwise wrap round in unsigned
    // arithmetic.
    const auto thousandths = static_cast<std::int64_t>(random() % 20000001) - 10000000;
    values.push_back(static_cast<double>(thousandths) / 1000.0);
  }
  return values;
}

TEST(RealText, TheFallbackWritesAndReadsAsTheLibraryDoes) {
  for (const double value : sweep()) {
    const std::string text = written(real_text::library_to_chars, value);
    ASSERT_EQ(written(real_text::fallback_to_chars, value), text) << bits_of(value);
    // More digits than needed, rounded by the reader.
    char long_text[40];
    // This gives 26 significant digits, where 17 are enough to identify a double. The decimal
    // point comes from the C locale: under a comma both readers would stop after the first digit
    // and agree without having rounded anything.
    std::snprintf(long_text, sizeof long_text, "%.25e", value);
    for (const std::string& input : {text, std::string(long_text)}) {
      double expected = 0;
      double read = 0;
      const char* const last = input.data() + input.size();
      const auto library = real_text::library_from_chars(input.data(), last, expected);
      const auto fallback = real_text::fallback_from_chars(input.data(), last, read);
      ASSERT_EQ(fallback.ec, library.ec) << input;
      ASSERT_EQ(fallback.ptr, library.ptr) << input;
      ASSERT_EQ(bits_of(read), bits_of(expected)) << input;
    }
  }
}

struct Read {
  const char* text;
  std::errc error;
  // Characters consumed, counted from the start. A number out of range is still consumed whole, 5
  // for "1e999", while text that is no number consumes 0.
  std::size_t used;
  double value;  // the sentinel the reader was given, when it fails
};

// No row reads as this value, so finding it afterwards shows that a failed read left its output
// alone.
constexpr double kSentinel = 12345;

TEST(RealText, BothWaysReadTheGeneralFormAndStopWhereItEnds) {
  constexpr std::errc ok{};
  constexpr std::errc invalid = std::errc::invalid_argument;
  constexpr std::errc beyond = std::errc::result_out_of_range;
  // Half the smallest double is about 2.47e-324, so "3e-324" rounds up to it, while "2e-324" would
  // round to 0 and is out of range. An exponent without digits is not part of the number: "1e+"
  // reads as 1 and uses one character.
  const Read cases[] = {
      {"2.5", ok, 3, 2.5},
      {"-0", ok, 2, -0.0},
      {".5", ok, 2, 0.5},
      {"5.", ok, 2, 5},
      {"00012", ok, 5, 12},
      {"1E-3", ok, 4, 0.001},
      {"-.5e1", ok, 5, -5},
      {"1e", ok, 1, 1},
      {"1e+", ok, 1, 1},
      {"1.5x", ok, 3, 1.5},
      {"2,5", ok, 1, 2},
      {"0x1p3", ok, 1, 0},
      {"1.7976931348623157e308", ok, 22, DBL_MAX},
      {"3e-324", ok, 6, DBL_TRUE_MIN},
      {"0e999999", ok, 8, 0},
      {"inf", ok, 3, kInf},
      {"-Infinity", ok, 9, -kInf},
      {"infinit", ok, 3, kInf},
      {"NaN", ok, 3, kNaN},
      {"nan(1_a)", ok, 8, kNaN},
      {"nan(1-a)", ok, 3, kNaN},
      {"nan(", ok, 3, kNaN},
      {"1e999", beyond, 5, kSentinel},
      {"-1e999", beyond, 6, kSentinel},
      {"1e-999", beyond, 6, kSentinel},
      {"2e-324", beyond, 6, kSentinel},
      {"", invalid, 0, kSentinel},
      {"-", invalid, 0, kSentinel},
      {".", invalid, 0, kSentinel},
      {".e1", invalid, 0, kSentinel},
      {"+1", invalid, 0, kSentinel},
      {" 1", invalid, 0, kSentinel},
      {"e5", invalid, 0, kSentinel},
      {"in", invalid, 0, kSentinel},
      {"abc", invalid, 0, kSentinel},
  };
  for (const Read& c : cases) {
    SCOPED_TRACE(c.text);
    for (const Way& way : kWays) {
      SCOPED_TRACE(way.name);
      double value = kSentinel;
      const auto [end, error] = way.from_chars(c.text, c.text + std::strlen(c.text), value);
      EXPECT_EQ(error, c.error);
      EXPECT_EQ(end, c.text + c.used);
      expect_same(value, c.value);
    }
  }
}

TEST(RealText, ParseRealReadsTheWholeTextOrNothing) {
  EXPECT_EQ(parse_real("1.5"), 1.5);
  EXPECT_EQ(parse_real("-1e-07"), -1e-7);
  EXPECT_EQ(parse_real("-inf"), -kInf);
  // "1.5e" shows the difference from from_chars, which reads 1.5 and stops at the e; here the
  // character left over refuses the whole text.
  for (const char* refused : {"", "1.5 ", " 1.5", "1.5e", "1,5", "+1", "1e999", "1e-999"}) {
    EXPECT_EQ(parse_real(refused), std::nullopt) << '"' << refused << '"';
  }
}

// A C locale with a decimal comma, set for the whole process while it lives; none when the
// system has none installed.
class CommaLocale {
 public:
  // A null name only asks for the current locale. The answer is copied because a later setlocale
  // call may overwrite it.
  CommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
        set_ = true;
        return;
      }
    }
    // A name may have been accepted although its decimal point is not a comma, so the old locale
    // is put back here too.
    std::setlocale(LC_ALL, previous_.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  bool set() const { return set_; }

 private:
  std::string previous_;
  bool set_ = false;
};

TEST(RealText, TheFallbackIgnoresTheCLocale) {
  const CommaLocale comma;
  if (!comma.set()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  EXPECT_EQ(written(real_text::fallback_to_chars, 1234.5), "1234.5");
  EXPECT_EQ(written(real_text::fallback_to_chars, -2.5e-7), "-2.5e-07");
  // A reader that followed the locale would stop at the point and give 2. The right one takes
  // "2.5" and stops at the comma, three characters in.
  const std::string text = "2.5,5";
  double value = 0;
  const auto [end, error] = real_text::fallback_from_chars(text.data(), text.data() + 5, value);
  EXPECT_EQ(error, std::errc());
  EXPECT_EQ(end, text.data() + 3);
  EXPECT_EQ(value, 2.5);
}

}  // namespace
}  // namespace trastes
