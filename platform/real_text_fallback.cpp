// Reals as text where the C++ library converts integers only (the browser build): printf finds
// the fewest digits that read back, strtod reads them, both in the "C" conventions. The text is
// the C++ library's to the byte, which the native tests check value by value.
#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/real_text.h"

namespace trastes::real_text {
namespace {

// Room for printf's "%e" text of a double with 17 digits, and for any whole number the fixed
// form is chosen for (below 1e22).
constexpr std::size_t kPrintRoom = 48;

// Digits that always read back as the same double.
constexpr int kRoundTripDigits = std::numeric_limits<double>::max_digits10;

// While it lives, printf and strtod on this thread write and read numbers in the "C"
// conventions (a '.' before the fraction), whatever locale the game was started in.
class CNumberConventions {
 public:
  CNumberConventions() : previous_(::uselocale(c_locale())) {}
  ~CNumberConventions() { ::uselocale(previous_); }
  CNumberConventions(const CNumberConventions&) = delete;
  CNumberConventions& operator=(const CNumberConventions&) = delete;

 private:
  static locale_t c_locale() {
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
  }
  locale_t previous_;
};

// A positive decimal: its digits d1 d2 ... dn (d1 not 0) stand for d1.d2...dn times ten to the
// power `exponent`.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The decimal printf wrote as "%e" ("1.25e-07").
Decimal decimal_of_printed(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits += *p;
  }
  d.exponent = std::atoi(p + 1);
  return d;
}

// The next decimal above `d` with as many digits.
Decimal next_above(Decimal d) {
  std::size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(0, 1, '1');
    d.digits.pop_back();
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
  return d;
}

// As the C++ library writes `d` in the scientific form: "1.25e-07", "5e+300".
std::string scientific_form(const Decimal& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int power = std::abs(d.exponent);
  text += d.exponent < 0 ? "e-" : "e+";
  if (power < 10) text += '0';
  return text + std::to_string(power);
}

// The fewest digits that read back as `value` (finite, above 0); printf's rounding picks the
// nearer of two as few, as the C++ library does.
Decimal shortest_decimal(double value) {
  char text[kPrintRoom];
  for (int count = 1; count < kRoundTripDigits; ++count) {
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    const double read = std::strtod(text, nullptr);
    if (read == value) return decimal_of_printed(text);
    // Below a power of two the doubles lie twice as close as above it: the nearest decimal
    // below may read back as the double below while the next one above still reads back right.
    if (read < value) {
      const Decimal above = next_above(decimal_of_printed(text));
      if (std::strtod(scientific_form(above).c_str(), nullptr) == value) return above;
    }
  }
  std::snprintf(text, sizeof text, "%.*e", kRoundTripDigits - 1, value);
  return decimal_of_printed(text);
}

// `value` (finite, above 0) in the fixed or the scientific form, whichever is shorter, the fixed
// one when both are as long.
std::string shortest_form(double value) {
  const Decimal d = shortest_decimal(value);
  const std::string scientific = scientific_form(d);
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent >= count - 1) {
    // A whole number. Its fixed form has all of its digits, exact, not the shortest digits
    // padded with zeros: of the texts as long that read back, the C++ library writes the nearest.
    if (static_cast<std::size_t>(d.exponent) + 1 > scientific.size()) return scientific;
    char whole[kPrintRoom];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    return whole;
  }
  const auto split = static_cast<std::size_t>(d.exponent + 1);
  const std::string fixed =
      d.exponent >= 0
          ? d.digits.substr(0, split) + "." + d.digits.substr(split)
          : "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A character strtod takes inside "nan(...)".
bool is_nan_tag(char c) {
  return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '_';
}

// Whether [p, last) starts with the lowercase `word`, in any case.
bool starts_with_word(const char* p, const char* last, std::string_view word) {
  if (static_cast<std::size_t>(last - p) < word.size()) return false;
  for (const char w : word) {
    if ((*p++ | 0x20) != w) return false;
  }
  return true;
}

// Where the real whose text starts at `p`, after its sign, ends; nullptr when none starts there.
const char* end_of_real(const char* p, const char* last) {
  if (starts_with_word(p, last, "infinity")) return p + 8;
  if (starts_with_word(p, last, "inf")) return p + 3;
  if (starts_with_word(p, last, "nan")) {
    p += 3;
    const char* tag = p;
    if (tag == last || *tag != '(') return p;
    ++tag;
    while (tag != last && is_nan_tag(*tag)) ++tag;
    return tag != last && *tag == ')' ? tag + 1 : p;
  }
  const char* q = p;
  int digits = 0;
  for (; q != last && is_digit(*q); ++q) ++digits;
  if (q != last && *q == '.') {
    for (++q; q != last && is_digit(*q); ++q) ++digits;
  }
  if (digits == 0) return nullptr;
  if (q != last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && is_digit(*e)) {
      while (e != last && is_digit(*e)) ++e;
      q = e;
    }
  }
  return q;
}

}  // namespace

std::to_chars_result fallback_to_chars(char* first, char* last, double value) {
  std::string text = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) {
    text += "nan";
  } else if (std::isinf(value)) {
    text += "inf";
  } else if (value == 0) {
    text += '0';
  } else {
    const CNumberConventions c_conventions;
    text += shortest_form(std::fabs(value));
  }
  return put(first, last, text);
}

std::from_chars_result fallback_from_chars(const char* first, const char* last, double& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* const end = end_of_real(p, last);
  if (end == nullptr) return {first, std::errc::invalid_argument};
  // strtod reads forms the general one does not ("0x1p3" in full) and needs a terminated text:
  // it reads a copy of the real alone.
  const std::string text(first, end);
  const CNumberConventions c_conventions;
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  // Below the smallest double strtod gives 0, above the largest infinity, both with ERANGE; a
  // subnormal result is a value of its own even when it sets ERANGE.
  if (errno == ERANGE && (read == 0 || std::isinf(read))) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace trastes::real_text
