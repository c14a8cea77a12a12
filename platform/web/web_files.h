#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/directory_files.h"
#include "platform/files.h"

namespace trastes {

/// The game's files in the browser: a folder of emscripten's IDBFS, kept in the page's
/// IndexedDB. The folder is loaded from IndexedDB before the game starts, and saved back after
/// each write, so a reload finds the bests where the last run left them. Another tab of the game
/// saves into the same IndexedDB, so each save first takes in what IndexedDB holds.
class WebFiles final : public Files {
 public:
  /// The bytes to keep for the file `name`, given ours and those another tab saved meanwhile.
  using Merge = std::function<std::string(const std::string& name, std::string_view ours,
                                          std::string_view saved)>;

  /// Mounts `folder` on IDBFS and starts loading IndexedDB's copy into it.
  static void begin_mount(const std::filesystem::path& folder);
  /// Whether the loading has finished: the folder holds the saved files, or is empty but usable
  /// when IndexedDB cannot be read (a private window, say; its saves then report that they
  /// could not be kept, rather than write over what IndexedDB holds).
  static bool mounted();

  /// Files in `folder`, mounted first; `merge` reconciles them with other tabs' saves. One
  /// instance at a time: the page's save calls back into it.
  WebFiles(std::filesystem::path folder, Merge merge);
  ~WebFiles();
  WebFiles(const WebFiles&) = delete;
  WebFiles& operator=(const WebFiles&) = delete;

  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override {
    return folder_.read_chunks(name, visit);
  }
  FileStamp stamp(const std::string& name) override { return folder_.stamp(name); }
  /// Updates `name` in the folder, then starts saving the folder to IndexedDB; the page tells
  /// the store's line of the write once IndexedDB has it, and a store_error if it never does.
  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override;

  /// Merges into each file the copy of it that the page has put beside it from IndexedDB
  /// (".NAME.saved"), and removes the copy.
  void merge_saved_copies();

 private:
  std::filesystem::path path_;
  DirectoryFiles folder_;
  Merge merge_;
};

}  // namespace trastes
