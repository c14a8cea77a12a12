#include "store/ini_lookup.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/real_text.h"

namespace trastes {
namespace {

bool has_outer_blank(std::string_view name) {
  // These are the same four blanks that the scanner trims. If the two sets differed, a name could
  // pass here and read back changed.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; };
  return !name.empty() && (blank(name.front()) || blank(name.back()));
}

bool fits(std::string_view name) { return name.size() <= IniLineScanner::kMaxField; }

// A section name that, written as "[name]", parses back to the same name.
bool is_writable_section(std::string_view name) {
  // A ']' would end the header early: "a]b" would read back as "a". An empty name passes, since
  // "[]" is reported as a header with an empty name.
  return fits(name) && !has_outer_blank(name) &&
         name.find_first_of("]\r\n") == std::string_view::npos;
}

// A key that, written as "key=value" inside a section, parses back as an entry of that key.
bool is_writable_key(std::string_view key) {
  // Unlike a section name, a key may not be empty, because the scanner skips a line that starts
  // with '='. It skips ';' and '#' lines as well, and '[' would open a header.
  return !key.empty() && fits(key) && !has_outer_blank(key) && key.front() != ';' &&
         key.front() != '#' && key.front() != '[' &&
         key.find_first_of("=\r\n") == std::string_view::npos;
}

// A number of the general form that lies beyond the doubles, as the nearest of them: infinity
// where it is too large, 0 where too small, with its sign. Which one is told by the power of ten
// of its first digit other than 0.
double beyond_doubles(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  const std::size_t e = std::min(text.find_first_of("eE"), text.size());
  const std::string_view mantissa = text.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  // A text is at most kMaxField bytes; an exponent past a billion is past anything its
  // mantissa could make up for.
  constexpr std::int64_t kFar = 1'000'000'000;
  std::int64_t power = first == std::string_view::npos ? -kFar
                       : first < point                 ? static_cast<std::int64_t>(point - first)
                                                       : -static_cast<std::int64_t>(first - point);
  if (e < text.size()) {
    std::string_view exponent = text.substr(e + 1);
    const bool down = exponent.starts_with('-');
    if (down || exponent.starts_with('+')) exponent.remove_prefix(1);
    std::int64_t n = kFar;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), n);
    n = std::min(n, kFar);
    power += down ? -n : n;
  }
  const double nearest = power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -nearest : nearest;
}

// A value's text read as a number, and whether the doubles hold it.
struct IniNumber {
  double value;
  bool beyond;  // beyond the doubles: `value` is the nearest of them
  bool in_range() const { return !beyond && std::isfinite(value); }
};

std::optional<IniNumber> read_number(std::string_view text) {
  // A leading '+' is accepted (people write it by hand) but not "+-".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  const char* const last = text.data() + text.size();
  double value = 0;
  const auto [end, error] = real_from_chars(text.data(), last, value);
  if (end != last) return std::nullopt;
  if (error == std::errc::result_out_of_range) return IniNumber{beyond_doubles(text), true};
  if (error != std::errc() || std::isnan(value)) return std::nullopt;
  return IniNumber{value, false};
}

}  // namespace

Files::ChunkVisitor ini_feed(IniLineScanner& scanner) {
  return [&scanner](const FileChunk& chunk) {
    scanner.feed(chunk.bytes);
    scanner.feed_zeros(chunk.zeros);
  };
}

IniLookup::IniLookup(const std::vector<std::string>& sections, std::string key)
    : key_(std::move(key)) {
  for (const std::string& name : sections) {
    IniSlot slot;
    slot.section = name;
    slots_.push_back(std::move(slot));
  }
}

void IniLookup::visit(const IniLine& line) {
  if (line.kind == IniLine::Kind::kHeader) {
    inside_ = nullptr;
    if (line.name_too_long) return;
    for (IniSlot& s : slots_) {
      if (!s.section_found && s.section == line.name) {
        s.section_found = true;
        s.section_end = line.next;
        s.section_end_has_line_end = line.has_line_end;
        inside_ = &s;
      }
    }
    return;
  }
  if (inside_ == nullptr || inside_->entry_found) return;
  if (!line.name_too_long && line.name == key_) {
    inside_->entry_found = true;
    const std::optional<IniNumber> number =
        line.value_too_long ? std::nullopt : read_number(line.value);
    if (number) inside_->number = number->value;
    if (number && number->in_range()) inside_->value = number->value;
    inside_->value_begin = line.value_begin;
    inside_->value_end = line.value_end;
  } else {
    inside_->section_end = line.next;
    inside_->section_end_has_line_end = line.has_line_end;
  }
}

const IniSlot& IniLookup::slot(std::string_view section) const {
  for (const IniSlot& s : slots_) {
    if (s.section == section) return s;
  }
  return slots_.front();
}

void IniAllSections::visit(const IniLine& line) {
  if (line.kind == IniLine::Kind::kHeader) {
    current_ = nullptr;
    if (line.name_too_long) return;
    const auto [it, first] = sections_.try_emplace(std::string(line.name));
    // A repeated header leaves current_ null, so its entries are ignored. The pointer survives
    // later insertions because std::map does not move its elements.
    if (first) current_ = &it->second;
  } else if (current_ != nullptr && !line.name_too_long && !line.value_too_long) {
    current_->try_emplace(std::string(line.name), std::string(line.value));
  }
}

std::optional<std::string> ini_unreadable(const IniLineScanner& scanned) {
  if (scanned.utf16()) return "it is UTF-16 text, which the game does not read";
  return std::nullopt;
}

std::optional<std::string> ini_read_problem(const FileRead& read, const IniLineScanner& scanned) {
  if (read.status == FileRead::Status::kUnreadable) return read.reason;
  return ini_unreadable(scanned);
}

std::optional<std::string> ini_rewrite_problem(const IniLineScanner& scanned) {
  if (scanned.size() > kMaxRewrittenBytes) return "it is over 64 MiB, too large to rewrite";
  return std::nullopt;
}

std::optional<FileSplice> plan_ini_write(const IniSlot& slot, std::string_view key, double value,
                                         const IniLineScanner& scanned) {
  if (!std::isfinite(value) || !is_writable_section(slot.section) || !is_writable_key(key)) {
    return std::nullopt;
  }
  const std::string number = format_ini_real(value);
  if (slot.entry_found) {
    // Only the value's own bytes go: "aciertos = 5" set to 12 becomes "aciertos = 12", blanks
    // kept.
    return FileSplice{slot.value_begin, slot.value_end - slot.value_begin, number};
  }
  const std::string_view eol = scanned.line_end();
  FileSplice splice;
  splice.at = slot.section_found ? slot.section_end : scanned.size();
  // The line before may be the last one and lack its line end.
  const bool after_bare_line =
      slot.section_found ? !slot.section_end_has_line_end : !scanned.ends_with_line_end();
  // For the text "[1]" the entry goes at 3 as "\naciertos=12\n". Without the leading line end it
  // would join the header line and be ignored.
  if (after_bare_line) splice.inserted += eol;
  if (!slot.section_found) {
    splice.inserted += '[';
    splice.inserted += slot.section;
    splice.inserted += ']';
    splice.inserted += eol;
  }
  splice.inserted += key;
  splice.inserted += '=';
  splice.inserted += number;
  splice.inserted += eol;
  return splice;
}

std::optional<double> parse_ini_real(std::string_view text) {
  const std::optional<IniNumber> number = read_number(text);
  if (!number || !number->in_range()) return std::nullopt;
  return number->value;
}

std::string format_ini_real(double value) {
  if (value == 0) value = 0;  // "-0" would read back the same but looks like a fault
  // The shortest form of a whole number can be "1e+05"; hit counts are written out in full.
  if (std::trunc(value) == value && std::fabs(value) < 1e16) {
    // The bound of 1e16 keeps the cast well inside std::int64_t, whose limit is about 9.2e18.
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return format_real(value);
}

}  // namespace trastes
