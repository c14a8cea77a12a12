#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace trastes {

/// The name of one member of a numbered series of object types: the first bears the series' name
/// alone, the others that name followed by their number ("Nota", "Nota2", "Nota3"). It holds its
/// characters itself, so that a class template can keep it as a constant and hand out a view.
class SeriesName {
 public:
  constexpr SeriesName(std::string_view series, int number) {
    if (number < 1) throw std::invalid_argument("the members of a series are numbered from 1");
    for (char c : series) append(c);
    if (number > 1) append_number(number);
  }

  constexpr std::string_view view() const { return {chars_.data(), size_}; }

 private:
  constexpr void append_number(int number) {
    if (number >= 10) append_number(number / 10);
    append(static_cast<char>('0' + number % 10));
  }
  constexpr void append(char c) {
    if (size_ == chars_.size()) throw std::length_error("a series name longer than its room");
    chars_[size_++] = c;
  }

  std::array<char, 32> chars_{};
  std::size_t size_ = 0;
};

}  // namespace trastes
