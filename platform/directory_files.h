#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trastes {

/// The game's files as plain files in one folder on disk. An update holds an exclusive lock on
/// ".NAME.lock" beside the file while it re-reads and replaces it, so two games at once never
/// write from a stale copy; the lock is tried, never waited for. The new bytes go to a temporary
/// file beside the file (".NAME.tmp.PID.RANDOM"), are synced, then renamed over it; a symbolic
/// link is followed, and the file it names is the one replaced. A run killed mid-write leaves its
/// temporary; the next update of the same name removes it.
class DirectoryFiles final : public Files {
 public:
  /// Files in `folder`; the folder is created, with its parents, on the first write.
  explicit DirectoryFiles(std::filesystem::path folder);

  /// Reads `name` without ever blocking: a FIFO, device, socket or folder under the name is
  /// unreadable, and holes of a sparse file are passed on as zeros without reading them.
  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override;
  FileStamp stamp(const std::string& name) override;
  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override;

  /// Whether `name` is a plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
  static bool is_plain_name(std::string_view name);

 private:
  std::filesystem::path folder_;
};

}  // namespace trastes
