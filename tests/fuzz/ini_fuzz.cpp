// Feeds arbitrary bytes to the game's INI code: whatever a damaged "Canciones.ini" holds, the
// document must keep it byte for byte, read without crashing, and write values that read back
// while every other line and entry survives.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "store/ini_document.h"

namespace {

using trastes::IniDocument;
using Sections = std::map<std::string, std::map<std::string, std::string>>;

constexpr double kSentinel = -123456.75;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "ini_fuzz: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t newline = text.find('\n', begin);
    lines.push_back(text.substr(begin, newline - begin));
    if (newline == std::string::npos) return lines;
    begin = newline + 1;
  }
}

// The lines of `after` are those of `before` with at most `changed` lines altered in place and
// at most `added` lines added, all in one place.
void check_lines_survive(const std::string& before, const std::string& after, std::size_t changed,
                         std::size_t added) {
  const std::vector<std::string> old_lines = split_lines(before);
  const std::vector<std::string> new_lines = split_lines(after);
  std::size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix] == new_lines[prefix]) {
    ++prefix;
  }
  std::size_t suffix = 0;
  while (suffix < old_lines.size() - prefix && suffix < new_lines.size() - prefix &&
         old_lines[old_lines.size() - 1 - suffix] == new_lines[new_lines.size() - 1 - suffix]) {
    ++suffix;
  }
  check(old_lines.size() - prefix - suffix <= changed, "an unchanged line was lost");
  check(new_lines.size() - prefix - suffix <= changed + added, "too many lines were added");
}

// The first occurrences that sections() lists are the ones that read_real reads.
void check_sections_read(const IniDocument& doc, const Sections& all) {
  for (const auto& [section, keys] : all) {
    for (const auto& [key, value] : keys) {
      const auto number = IniDocument::parse_real(value);
      check(doc.read_real(section, key, kSentinel) == number.value_or(kSentinel),
            "read_real disagrees with sections()");
    }
  }
}

void check_write(const std::string& text, const Sections& all, const std::string& section,
                 const std::string& key, double value, bool in_place) {
  IniDocument doc = IniDocument::parse(text);
  if (!doc.write_real(section, key, value)) {
    check(doc.text() == text, "a refused write changed the text");
    check(!in_place, "a write to an existing entry was refused");
    return;
  }
  check(doc.read_real(section, key, kSentinel) == value, "a written value does not read back");

  const IniDocument again = IniDocument::parse(doc.text());
  check(again.text() == doc.text(), "reparsing changed the text");
  check(again.read_real(section, key, kSentinel) == value, "a written value is lost on reparse");
  Sections expected = all;
  expected[section][key] = IniDocument::format_real(value);
  check(again.sections() == expected, "other entries changed");
  if (in_place) {
    check_lines_survive(text, doc.text(), 1, 0);
  } else {
    check_lines_survive(text, doc.text(), 1, 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(16);
  const std::string key = input.ConsumeRandomLengthString(16);
  const double value = input.ConsumeBool() ? input.ConsumeIntegralInRange<int>(-1000, 100000)
                                           : input.ConsumeFloatingPoint<double>();
  const std::size_t pick = input.ConsumeIntegral<std::uint16_t>();
  const std::string text = input.ConsumeRemainingBytesAsString();

  const IniDocument doc = IniDocument::parse(text);
  check(doc.text() == text, "parsing changed the text");
  const Sections all = doc.sections();
  check_sections_read(doc, all);
  doc.read_real(section, key, 0);

  check_write(text, all, section, key, value, false);

  // An entry that is there already is rewritten in place.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& [s, keys] : all) {
    for (const auto& [k, v] : keys) entries.emplace_back(s, k);
  }
  if (!entries.empty() && doc.rewritable()) {
    const auto& [s, k] = entries[pick % entries.size()];
    // Names read from a file can be ones that the writer refuses to create (blanks, '['), but
    // an entry found by reading always has a section and key that parse back.
    check_write(text, all, s, k, value, true);
  }
  return 0;
}
