#include "store/ini_file.h"

#include <utility>

namespace trastes {

IniFile::IniFile(Files& files, std::string name) : files_(files), name_(std::move(name)) {
  if (auto text = files_.read(name_)) {
    doc_ = IniDocument::parse(std::move(*text));
  } else {
    // A file that is there but cannot be read would lose its other lines to a rewrite.
    unreadable_ = files_.exists(name_);
  }
}

IniFile::~IniFile() {
  try {
    close();
  } catch (...) {
    // Out of memory while closing: the file on disk is still the old one.
  }
}

double IniFile::read_real(std::string_view section, std::string_view key,
                          double default_value) const {
  return doc_.read_real(section, key, default_value);
}

bool IniFile::write_real(std::string_view section, std::string_view key, double value) {
  const bool written = doc_.write_real(section, key, value);
  dirty_ = dirty_ || written;
  return written;
}

std::map<std::string, std::map<std::string, std::string>> IniFile::sections() const {
  return doc_.sections();
}

bool IniFile::close() {
  if (!dirty_) return true;
  dirty_ = false;
  return !unreadable_ && files_.write_atomic(name_, doc_.text());
}

}  // namespace trastes
