#pragma once

#include <map>

#include "platform/files.h"

namespace trastes {

/// Files kept in memory for the length of a run: a headless run without a data folder leaves no
/// trace on the machine.
class MemoryFiles final : public Files {
 public:
  std::optional<std::string> read(const std::string& name) override {
    const auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }
  bool exists(const std::string& name) override { return files_.count(name) > 0; }
  bool write_atomic(const std::string& name, std::string_view contents) override {
    files_[name] = std::string(contents);
    return true;
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace trastes
