#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace trastes {

/// The shortest text that reads back as exactly `value`, in the fixed or the scientific form,
/// whichever is shorter ("0.1", "57", "1e+21", "-2.5e-07", "-0", "inf", "nan"): the same on
/// every machine and in every locale.
std::string format_real(double value);

/// All of `text` as a real in the general form: [-]digits[.digits][e[+-]digits], inf,
/// infinity or nan, in any case; no blanks, no '+', a '.' before the fraction in every locale.
/// Nothing when it is not one or lies beyond the doubles ("1e999", "1e-999").
std::optional<double> parse_real(std::string_view text);

/// The real at the start of [first, last) as std::from_chars reads a double, for a caller that
/// needs where it ends or whether it lay beyond the doubles.
std::from_chars_result real_from_chars(const char* first, const char* last, double& value);

/// The two ways the conversions above are done, each callable on its own so that the native
/// tests can hold the fallback to the C++ library's own.
namespace real_text {

#if defined(__cpp_lib_to_chars)
/// The C++ library's conversions of doubles. Emscripten's library converts integers only.
std::to_chars_result library_to_chars(char* first, char* last, double value);
std::from_chars_result library_from_chars(const char* first, const char* last, double& value);
#endif

/// The same conversions on the C library's printf and strtod in the "C" conventions, where the
/// C++ library has none.
std::to_chars_result fallback_to_chars(char* first, char* last, double value);
std::from_chars_result fallback_from_chars(const char* first, const char* last, double& value);

}  // namespace real_text
}  // namespace trastes
