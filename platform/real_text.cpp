/*
 * Converts doubles to and from text, with the feature macro __cpp_lib_to_chars choosing at compile
 * time between the C++ library's conversions and the fallback ones for both directions.
 */
#include "platform/real_text.h"

#include <system_error>

namespace trastes {
namespace {

// Room for the longest shortest form, "-2.2250738585072014e-308".
constexpr std::size_t kRealTextRoom = 32;

std::to_chars_result real_to_chars(char* first, char* last, double value) {
#if defined(__cpp_lib_to_chars)
  return real_text::library_to_chars(first, last, value);
#else
  return real_text::fallback_to_chars(first, last, value);
#endif
}

}  // namespace

std::string format_real(double value) {
  char text[kRealTextRoom];
  // The longest form takes 24 of the 32 characters, so value_too_large cannot arise; no terminator
  // is written, so result.ptr alone marks the end.
  const std::to_chars_result result = real_to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<double> parse_real(std::string_view text) {
  const char* const last = text.data() + text.size();
  double value = 0;
  const auto [end, error] = real_from_chars(text.data(), last, value);
  // Both tests are needed: "1.5x" converts without error but stops at the x, while "1e999" is
  // consumed whole yet reports result_out_of_range.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return real_text::library_from_chars(first, last, value);
#else
  return real_text::fallback_from_chars(first, last, value);
#endif
}

#if defined(__cpp_lib_to_chars)
namespace real_text {

std::to_chars_result library_to_chars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

std::from_chars_result library_from_chars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}

}  // namespace real_text
#endif

}  // namespace trastes
