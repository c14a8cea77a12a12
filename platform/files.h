#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace trastes {

/// A piece of a file, in file order: bytes, or a run of zero bytes that the file keeps as a hole
/// (so that a huge sparse file costs no reading).
struct FileChunk {
  std::string_view bytes;
  std::uint64_t zeros = 0;
};

/// Tells one version of a file from another without reading it: a replaced or rewritten file
/// changes at least one of these.
struct FileStamp {
  bool present = false;
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t identity = 0;  ///< the file's inode, or a counter where there is none

  bool operator==(const FileStamp&) const = default;
};

/// How a read of a file went.
struct FileRead {
  enum class Status { kRead, kMissing, kUnreadable };
  Status status = Status::kMissing;
  std::string reason;  ///< kUnreadable: why, in words for a player
  FileStamp stamp;     ///< the version that was read
};

/// One change to a file's bytes: `removed` bytes at offset `at` give way to `inserted`.
struct FileSplice {
  std::uint64_t at = 0;
  std::uint64_t removed = 0;
  std::string inserted;
};

/// How an update of a file went.
struct FileWrite {
  /// kBusy: another writer holds the file's lock; nothing was read, planned or written.
  enum class Status { kWritten, kUnchanged, kFailed, kBusy };
  Status status = Status::kUnchanged;
  std::string reason;  ///< kFailed, kBusy: why the file could not be replaced
};

/// The game's own files, kept in the platform's per-user data folder. Names are plain file names
/// chosen by the game ("Canciones.ini"), never paths.
class Files {
 public:
  /// Receives a file's contents in order.
  using ChunkVisitor = std::function<void(const FileChunk&)>;
  /// Decides, from the read of the file's current contents, the change to make, if any.
  using Planner = std::function<std::optional<FileSplice>(const FileRead&)>;

  virtual ~Files() = default;

  /// Passes the contents of `name` to `visit`; only a regular file is read.
  virtual FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) = 0;

  /// The current version of `name`, without reading it.
  virtual FileStamp stamp(const std::string& name) = 0;

  /// With every other writer of `name` kept out (other processes included): reads its current
  /// contents through `visit`, asks `plan` for the change and, if there is one, replaces the file
  /// with the changed bytes so that a crash at any moment leaves either the old file or the new
  /// one. A file that is there but not a regular file, or that its permissions keep from being
  /// written, is never replaced. Never waits for another writer: while one holds the lock, the
  /// result is kBusy.
  virtual FileWrite update(const std::string& name, const ChunkVisitor& visit,
                           const Planner& plan) = 0;

  /// As update(), trying again while another writer holds the lock, for up to `most`: for the
  /// last saves as the game closes, never for a frame's.
  FileWrite update_waiting(const std::string& name, const ChunkVisitor& visit, const Planner& plan,
                           std::chrono::milliseconds most) {
    constexpr std::chrono::milliseconds kPoll{10};
    const auto deadline = std::chrono::steady_clock::now() + most;
    for (;;) {
      FileWrite w = update(name, visit, plan);
      if (w.status != FileWrite::Status::kBusy || std::chrono::steady_clock::now() >= deadline) {
        return w;
      }
      std::this_thread::sleep_for(kPoll);
    }
  }

  /// The whole contents of `name`, or nothing when it is missing or cannot be read.
  std::optional<std::string> read(const std::string& name) {
    std::string text;
    const FileRead r = read_chunks(name, [&text](const FileChunk& chunk) {
      text.append(chunk.bytes);
      text.append(static_cast<std::size_t>(chunk.zeros), '\0');
    });
    if (r.status != FileRead::Status::kRead) return std::nullopt;
    return text;
  }

  /// Replaces `name` with `contents` as update() does; false, with the old file untouched, when
  /// it cannot.
  bool write_atomic(const std::string& name, std::string_view contents) {
    const FileWrite w = update(
        name, [](const FileChunk&) {},
        [contents](const FileRead& current) -> std::optional<FileSplice> {
          if (current.status == FileRead::Status::kUnreadable) return std::nullopt;
          return FileSplice{0, current.stamp.size, std::string(contents)};
        });
    return w.status == FileWrite::Status::kWritten;
  }
};

}  // namespace trastes
