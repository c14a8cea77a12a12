#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace trastes {

/// An INI file held as its exact text, so that a rewrite keeps every line it does not change
/// byte for byte: comments, blank lines, junk, CRLF line ends, a byte-order mark, duplicate
/// sections and keys outside any section all survive. Lines are "[name]" headers, "key=value"
/// entries (names and values trimmed of blanks), comments starting with ";" or "#", and anything
/// else, which is kept and ignored. The first section of a name, and its first entry of a key, are
/// the ones read and written. Numbers use the "C" form whatever the process locale.
class IniDocument final {
 public:
  /// Above this size a document is kept whole but never parsed: its values read as defaults and
  /// writes are refused, so that a damaged, huge file costs no time and is never rewritten.
  static constexpr std::size_t kMaxParsedBytes = std::size_t{1} << 20;

  /// An empty document.
  IniDocument() = default;

  /// A document over the bytes of a file, whatever they are.
  static IniDocument parse(std::string text);

  /// The value of `key` in `section` as a real, or `default_value` when the section, the key or
  /// a wholly finite number is missing.
  double read_real(std::string_view section, std::string_view key, double default_value) const;

  /// Sets `key` in `section` to `value`: the first entry's value is replaced in place, else the
  /// entry is added at the end of the section, else the section is added at the end of the file.
  /// False, with nothing changed, for a non-finite value, a name that would not read back, or a
  /// document too large to parse.
  bool write_real(std::string_view section, std::string_view key, double value);

  /// Every section with its keys and their value text, first occurrences only, for inspection.
  std::map<std::string, std::map<std::string, std::string>> sections() const;

  /// The document's bytes: the original text with the writes applied.
  const std::string& text() const { return text_; }

  /// Whether the document was too large to parse (see kMaxParsedBytes).
  bool oversized() const { return oversized_; }

  /// A value's text as written: whole numbers without a fractional part, others in the shortest
  /// form that reads back to the same number.
  static std::string format_real(double value);

  /// A value's text as a wholly finite number, or nothing.
  static std::optional<double> parse_real(std::string_view text);

 private:
  struct Entry {
    std::size_t value_begin = 0;  ///< offset of the value's first byte in text_
    std::size_t value_end = 0;    ///< offset just past the value
  };
  struct Location {
    bool section_found = false;
    std::optional<Entry> entry;
    std::size_t section_end = 0;  ///< offset where a new entry of the section goes
  };

  Location find(std::string_view section, std::string_view key) const;
  std::string_view line_end() const;

  std::string text_;
  bool oversized_ = false;
};

}  // namespace trastes
