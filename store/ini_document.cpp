#include "store/ini_document.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace trastes {
namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) { return kBlanks.find(c) != std::string_view::npos; }

enum class LineKind { kOther, kHeader, kEntry };

// One line of the text, located by offsets; blank lines, comments and junk are all kOther.
struct Line {
  std::size_t next = 0;  // offset of the following line
  LineKind kind = LineKind::kOther;
  std::string_view name;  // a header's section name or an entry's key
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
};

Line classify(std::string_view text, std::size_t begin, std::size_t end) {
  Line line;
  std::size_t b = begin;
  if (begin == 0 && text.substr(0, end).starts_with(kByteOrderMark)) b += kByteOrderMark.size();
  while (b < end && is_blank(text[b])) ++b;
  std::size_t e = end;
  while (e > b && is_blank(text[e - 1])) --e;
  if (b == e || text[b] == ';' || text[b] == '#') return line;

  if (text[b] == '[') {
    // A header ends at its first ']'; whatever follows it on the line is ignored.
    const std::size_t close = text.find(']', b + 1);
    if (close == std::string_view::npos || close >= e) return line;
    std::size_t nb = b + 1;
    std::size_t ne = close;
    while (nb < ne && is_blank(text[nb])) ++nb;
    while (ne > nb && is_blank(text[ne - 1])) --ne;
    line.kind = LineKind::kHeader;
    line.name = text.substr(nb, ne - nb);
    return line;
  }

  const std::size_t eq = text.find('=', b);
  if (eq == std::string_view::npos || eq >= e || eq == b) return line;
  std::size_t ke = eq;
  while (ke > b && is_blank(text[ke - 1])) --ke;
  std::size_t vb = eq + 1;
  while (vb < e && is_blank(text[vb])) ++vb;
  line.kind = LineKind::kEntry;
  line.name = text.substr(b, ke - b);
  line.value_begin = vb;
  line.value_end = e;
  return line;
}

// Calls `visit(line)` for each line in order until it returns false.
template <class Visit>
void for_each_line(std::string_view text, Visit&& visit) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t newline = text.find('\n', begin);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    Line line = classify(text, begin, end);
    line.next = newline == std::string_view::npos ? text.size() : newline + 1;
    if (!visit(line)) return;
    begin = line.next;
  }
}

bool has_outer_blank(std::string_view name) {
  return !name.empty() && (is_blank(name.front()) || is_blank(name.back()));
}

// A section name that, written as "[name]", parses back to the same name.
bool is_writable_section(std::string_view name) {
  return !has_outer_blank(name) && name.find_first_of("]\n") == std::string_view::npos;
}

// A key that, written as "key=value" inside a section, parses back as an entry of that key.
bool is_writable_key(std::string_view key) {
  return !key.empty() && !has_outer_blank(key) && key.front() != ';' && key.front() != '#' &&
         key.front() != '[' && key.find_first_of("=\n") == std::string_view::npos;
}

}  // namespace

IniDocument IniDocument::parse(std::string text) {
  IniDocument doc;
  doc.oversized_ = text.size() > kMaxParsedBytes;
  doc.text_ = std::move(text);
  return doc;
}

std::optional<double> IniDocument::parse_real(std::string_view text) {
  // A leading '+' is accepted (people write it by hand) but not "+-".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  double value = 0;
  const char* const last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value, std::chars_format::general);
  if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string IniDocument::format_real(double value) {
  if (value == 0) value = 0;  // "-0" would read back the same but looks like a fault
  // The shortest form of a whole number can be "1e+05"; hit counts are written out in full.
  const bool whole = std::trunc(value) == value && std::fabs(value) < 1e16;
  char buffer[64];
  const auto [end, ec] =
      whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
            : std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

IniDocument::Location IniDocument::find(std::string_view section, std::string_view key) const {
  Location loc;
  bool inside = false;
  for_each_line(text_, [&](const Line& line) {
    if (line.kind == LineKind::kHeader) {
      if (inside) return false;  // a later section, even a duplicate of the name, ends it
      if (line.name == section) {
        inside = true;
        loc.section_found = true;
        loc.section_end = line.next;
      }
    } else if (line.kind == LineKind::kEntry && inside) {
      if (line.name == key) {
        loc.entry = Entry{line.value_begin, line.value_end};
        return false;
      }
      loc.section_end = line.next;
    }
    return true;
  });
  return loc;
}

std::string_view IniDocument::line_end() const {
  const std::size_t newline = text_.find('\n');
  if (newline != std::string::npos && newline > 0 && text_[newline - 1] == '\r') return "\r\n";
  return "\n";
}

double IniDocument::read_real(std::string_view section, std::string_view key,
                              double default_value) const {
  if (oversized_) return default_value;
  const Location loc = find(section, key);
  if (!loc.entry) return default_value;
  const std::string_view value = std::string_view(text_).substr(
      loc.entry->value_begin, loc.entry->value_end - loc.entry->value_begin);
  return parse_real(value).value_or(default_value);
}

bool IniDocument::write_real(std::string_view section, std::string_view key, double value) {
  if (oversized_ || !std::isfinite(value) || !is_writable_section(section) ||
      !is_writable_key(key)) {
    return false;
  }
  const std::string number = format_real(value);
  const Location loc = find(section, key);
  if (loc.entry) {
    text_.replace(loc.entry->value_begin, loc.entry->value_end - loc.entry->value_begin, number);
    return true;
  }

  const std::string_view eol = line_end();
  const std::size_t at = loc.section_found ? loc.section_end : text_.size();
  std::string added;
  // The line before may be the last one and lack its line end.
  if (at > 0 && text_[at - 1] != '\n') added += eol;
  if (!loc.section_found) {
    added += '[';
    added += section;
    added += ']';
    added += eol;
  }
  added += key;
  added += '=';
  added += number;
  added += eol;
  text_.insert(at, added);
  return true;
}

std::map<std::string, std::map<std::string, std::string>> IniDocument::sections() const {
  std::map<std::string, std::map<std::string, std::string>> result;
  if (oversized_) return result;
  std::map<std::string, std::string>* current = nullptr;
  for_each_line(text_, [&](const Line& line) {
    if (line.kind == LineKind::kHeader) {
      const auto [it, first] = result.try_emplace(std::string(line.name));
      current = first ? &it->second : nullptr;
    } else if (line.kind == LineKind::kEntry && current != nullptr) {
      current->try_emplace(std::string(line.name),
                           text_.substr(line.value_begin, line.value_end - line.value_begin));
    }
    return true;
  });
  return result;
}

}  // namespace trastes
