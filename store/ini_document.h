#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/ini_lookup.h"

namespace trastes {

/// An INI file held in memory as its exact text, read and written by the same rules as the
/// store's files on disk (see IniLineScanner), so that a rewrite keeps every line it does not
/// change byte for byte: comments, blank lines, junk, the line ends, a byte-order mark,
/// duplicate sections and keys outside any section all survive. The first section of a name,
/// and its first entry of a key, are the ones read and written. Numbers use the "C" form
/// whatever the process locale.
class IniDocument final {
 public:
  /// An empty document.
  IniDocument() = default;

  /// A document over the bytes of a file, whatever they are.
  static IniDocument parse(std::string text);

  /// The value of `key` in `section` as a real, or `default_value` when the section, the key or
  /// a wholly finite number is missing, or the text is not one the game reads (UTF-16).
  double read_real(std::string_view section, std::string_view key, double default_value) const;

  /// Sets `key` in `section` to `value` (see plan_ini_write). False, with nothing changed, for a
  /// non-finite value, a name that would not read back, or a document that is not rewritable.
  bool write_real(std::string_view section, std::string_view key, double value);

  /// Every section with its keys and their value text, first occurrences only, for inspection.
  std::map<std::string, std::map<std::string, std::string>> sections() const;

  /// The document's bytes: the original text with the writes applied.
  const std::string& text() const { return text_; }

  /// Whether writes are taken: text the game reads, of at most kMaxRewrittenBytes.
  bool rewritable() const;

  /// See format_ini_real.
  static std::string format_real(double value) { return format_ini_real(value); }
  /// See parse_ini_real.
  static std::optional<double> parse_real(std::string_view text) { return parse_ini_real(text); }

 private:
  std::string text_;
};

}  // namespace trastes
