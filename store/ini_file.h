#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/ini_document.h"

namespace trastes {

/// One access to an INI file of the game: opened (read whole) on construction, closed by
/// close() or at the end of its scope, which writes the file back if anything was written.
/// Nothing is kept between accesses.
class IniFile final {
 public:
  /// Opens `name` through `files`; a missing or unreadable file opens as an empty document, and
  /// one that is there but unreadable is never written over.
  IniFile(Files& files, std::string name);

  /// Closes the file if close() was not called, writing any pending change.
  ~IniFile();

  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  /// The real of `key` in `section`, or `default_value` (see IniDocument::read_real).
  double read_real(std::string_view section, std::string_view key, double default_value) const;

  /// Sets `key` in `section` to `value` in the open file; false when the document refuses it.
  bool write_real(std::string_view section, std::string_view key, double value);

  /// All sections with their keys and value text, first occurrences only.
  std::map<std::string, std::map<std::string, std::string>> sections() const;

  /// Writes the file back atomically if anything was written since it was opened. True when
  /// there was nothing to write or the write succeeded; on false (also for a file that could not
  /// be read) the file on disk is unchanged.
  bool close();

 private:
  Files& files_;
  std::string name_;
  IniDocument doc_;
  bool dirty_ = false;
  bool unreadable_ = false;
};

}  // namespace trastes
