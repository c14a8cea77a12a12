#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trastes {

/// The game's files as plain files in one folder on disk. A write goes to a temporary file
/// beside the target (".NAME.tmp.PID.N"), is synced, then renamed over the target. A run killed
/// mid-write leaves its temporary; the next write of the same name removes it first.
class DirectoryFiles final : public Files {
 public:
  /// Files in `folder`; the folder is created, with its parents, on the first write.
  explicit DirectoryFiles(std::filesystem::path folder);

  /// The bytes of `name`; nothing when the name is not a plain file name or the file is
  /// missing, not a regular file or unreadable.
  std::optional<std::string> read(const std::string& name) override;
  bool exists(const std::string& name) override;

  /// Replaces `name` atomically and durably; false, with the old file untouched and no
  /// temporary left, when the name is refused or any step fails.
  bool write_atomic(const std::string& name, std::string_view contents) override;

  /// Whether `name` is a plain file name: not empty, not "." or "..", no '/', '\\' or NUL.
  static bool is_plain_name(std::string_view name);

 private:
  std::filesystem::path folder_;
};

}  // namespace trastes
