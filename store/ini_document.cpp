/*
 * Applies the INI rules to a text held in memory. Each read scans the text afresh into a
 * collector, either an IniLookup for one key or an IniAllSections for everything, and nothing
 * parsed is kept. A write scans too, asks for a splice and applies it to the text, so later reads
 * see it.
 */
#include "store/ini_document.h"

#include <utility>
#include <vector>

namespace trastes {
namespace {

// Runs the whole of `text` through a scanner that hands each line to `collector`.
template <class Collector>
IniLineScanner scan(const std::string& text, Collector& collector) {
  IniLineScanner scanner([&collector](const IniLine& line) { collector.visit(line); });
  scanner.feed(text);
  scanner.finish();
  return scanner;
}

}  // namespace

IniDocument IniDocument::parse(std::string text) {
  IniDocument doc;
  doc.text_ = std::move(text);
  return doc;
}

bool IniDocument::rewritable() const {
  IniAllSections none;
  // The UTF-16 check needs only the first two bytes, so a large text is not scanned just to answer
  // this.
  return text_.size() <= kMaxRewrittenBytes && !ini_unreadable(scan(text_.substr(0, 2), none));
}

double IniDocument::read_real(std::string_view section, std::string_view key,
                              double default_value) const {
  IniLookup lookup({std::string(section)}, std::string(key));
  const IniLineScanner scanned = scan(text_, lookup);
  if (ini_unreadable(scanned)) return default_value;
  return lookup.slot(section).value.value_or(default_value);
}

bool IniDocument::write_real(std::string_view section, std::string_view key, double value) {
  if (!rewritable()) return false;
  IniLookup lookup({std::string(section)}, std::string(key));
  const IniLineScanner scanned = scan(text_, lookup);
  const std::optional<FileSplice> splice =
      plan_ini_write(lookup.slot(section), key, value, scanned);
  if (!splice) return false;
  // The scanner counts offsets from the first byte, mark included, so they index text_ directly.
  // In "[1]\naciertos=5\n", setting 12 replaces 1 byte at offset 13.
  text_.replace(static_cast<std::size_t>(splice->at), static_cast<std::size_t>(splice->removed),
                splice->inserted);
  return true;
}

std::map<std::string, std::map<std::string, std::string>> IniDocument::sections() const {
  IniAllSections all;
  const IniLineScanner scanned = scan(text_, all);
  if (ini_unreadable(scanned)) return {};
  return all.sections();
}

}  // namespace trastes
