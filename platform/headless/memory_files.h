#pragma once

#include <map>

#include "platform/files.h"

namespace trastes {

/// Files kept in memory for the length of a run: a headless run without a data folder leaves no
/// trace on the machine.
class MemoryFiles final : public Files {
 public:
  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override {
    FileRead r;
    r.stamp = stamp(name);
    const auto it = files_.find(name);
    if (it == files_.end()) return r;
    r.status = FileRead::Status::kRead;
    visit(FileChunk{it->second.text});
    return r;
  }

  FileStamp stamp(const std::string& name) override {
    const auto it = files_.find(name);
    if (it == files_.end()) return {};
    return {true, it->second.text.size(), 0, it->second.version};
  }

  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override {
    const auto splice = plan(read_chunks(name, visit));
    if (!splice) return {};
    File& file = files_[name];
    file.text.replace(static_cast<std::size_t>(splice->at),
                      static_cast<std::size_t>(splice->removed), splice->inserted);
    file.version = ++versions_;
    return {FileWrite::Status::kWritten, {}};
  }

 private:
  struct File {
    std::string text;
    std::uint64_t version = 0;
  };
  std::map<std::string, File> files_;
  std::uint64_t versions_ = 0;
};

}  // namespace trastes
