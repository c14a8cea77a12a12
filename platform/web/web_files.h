#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/directory_files.h"
#include "platform/files.h"

namespace trastes {

/// The game's files in the browser: a folder of emscripten's IDBFS, kept in the page's
/// IndexedDB. The folder is loaded from IndexedDB before the game starts, and saved back after
/// each write, so a reload finds the bests where the last run left them.
class WebFiles final : public Files {
 public:
  /// Mounts `folder` on IDBFS and waits until IndexedDB's copy is loaded into it; false, with
  /// the folder empty but usable, when IndexedDB cannot be read (a private window, say).
  static bool mount(const std::filesystem::path& folder);

  /// Files in `folder`, mounted first.
  explicit WebFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::optional<std::string> read(const std::string& name) override { return folder_.read(name); }
  bool exists(const std::string& name) override { return folder_.exists(name); }
  /// Replaces `name` in the folder, then starts saving the folder to IndexedDB.
  bool write_atomic(const std::string& name, std::string_view contents) override;

 private:
  DirectoryFiles folder_;
};

}  // namespace trastes
