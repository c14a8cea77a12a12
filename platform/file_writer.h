#pragma once

#include <functional>

#include "platform/files.h"

namespace trastes {

/// Where the stores' saves run, so that no frame stands still for a lock, an fsync or a rename.
/// A save's work (the locked update of a file) runs on the writer; what it found comes back to
/// the frames' thread at collect(), where the game tells of it.
class FileWriter {
 public:
  /// The update of a file, run by the writer.
  using Work = std::function<FileWrite()>;
  /// What the game does with the update's result, on the frames' thread.
  using Done = std::function<void(const FileWrite&)>;

  virtual ~FileWriter() = default;

  /// Gives `work` to the writer; `done` hears how it went, at a collect() after it finished.
  virtual void post(Work work, Done done) = 0;
  /// On the frames' thread: the `done` of every work finished since the last call.
  virtual void collect() = 0;
  /// Waits until every work posted (those posted by a `done` meanwhile too) has finished and
  /// been collected: for the game's end, where what is pending must reach the disk.
  virtual void finish() = 0;
};

/// A writer that does each save as it is posted. For the headless runs, whose output must come
/// at the same frames in every run, and for the browser, whose files reach their storage in the
/// background already.
class InlineFileWriter final : public FileWriter {
 public:
  void post(Work work, Done done) override { done(work()); }
  void collect() override {}
  void finish() override {}
};

}  // namespace trastes
