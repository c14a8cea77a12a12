#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "store/ini_lines.h"

namespace trastes {

/// Above this size a file is read but never rewritten: copying it would hold up a frame for
/// seconds.
constexpr std::uint64_t kMaxRewrittenBytes = std::uint64_t{64} << 20;

/// Where one section's key stands in a file, as IniLookup finds it.
struct IniSlot {
  std::string section;
  bool section_found = false;
  bool entry_found = false;
  std::optional<double> value;  ///< the entry's value, when it is a wholly finite number
  /// The entry's value as a number however large: infinity, written so or beyond the doubles,
  /// with its sign, and 0 for one too small for them; nothing for NaN or text that is not one.
  std::optional<double> number;
  std::uint64_t value_begin = 0;
  std::uint64_t value_end = 0;
  std::uint64_t section_end = 0;  ///< offset where a new entry of the section goes
  bool section_end_has_line_end = true;
};

/// Finds, line by line, the first entry of one key in the first section of each of a few names.
/// A later header, even one of the same name, ends a section.
class IniLookup {
 public:
  IniLookup(const std::vector<std::string>& sections, std::string key);

  void visit(const IniLine& line);

  /// The slot of `section`, which must be one of those looked up.
  const IniSlot& slot(std::string_view section) const;
  const std::vector<IniSlot>& slots() const { return slots_; }

 private:
  std::string key_;
  std::vector<IniSlot> slots_;
  IniSlot* inside_ = nullptr;
};

/// Every section with its keys and their value text, first occurrences only; names and values
/// too long to be the game's are left out.
class IniAllSections {
 public:
  using Sections = std::map<std::string, std::map<std::string, std::string>>;
  void visit(const IniLine& line);
  const Sections& sections() const { return sections_; }

 private:
  Sections sections_;
  std::map<std::string, std::string>* current_ = nullptr;
};

/// Feeds what a read of a file passes on to `scanner`.
Files::ChunkVisitor ini_feed(IniLineScanner& scanner);

/// Why a scanned file holds nothing the game can read, or nothing when it is fine.
std::optional<std::string> ini_unreadable(const IniLineScanner& scanned);

/// Why the file `read` gave to `scanned` holds nothing the game can read: the read's own reason
/// where the file could not be read, else ini_unreadable; nothing when it is fine.
std::optional<std::string> ini_read_problem(const FileRead& read, const IniLineScanner& scanned);

/// Why a readable scanned file must not be rewritten (it is over kMaxRewrittenBytes), or nothing.
std::optional<std::string> ini_rewrite_problem(const IniLineScanner& scanned);

/// The change to a scanned file that sets the slot's key to `value`: the value replaced in place,
/// else an entry added at the end of the section, else the section added at the end of the file,
/// each line in the file's own line ends. Nothing for a non-finite value or a name that would
/// not read back.
std::optional<FileSplice> plan_ini_write(const IniSlot& slot, std::string_view key, double value,
                                         const IniLineScanner& scanned);

/// A value's text as written: whole numbers without a fractional part, others in the shortest
/// form that reads back to the same number.
std::string format_ini_real(double value);

/// A value's text as a wholly finite number, or nothing.
std::optional<double> parse_ini_real(std::string_view text);

}  // namespace trastes
