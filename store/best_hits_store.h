#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/file_writer.h"
#include "platform/files.h"
#include "store/pending_saves.h"

namespace trastes {

/// What the store tells the game of its file.
struct StoreListener {
  /// A song's section has been given a new best, and it has reached the disk.
  std::function<void(std::string_view section, double aciertos)> on_write;
  /// A new best could not be saved: the file's name and why.
  std::function<void(std::string_view file, std::string_view reason)> on_error;
  /// A line for the player about the file (a failed save, a file that cannot be read), each
  /// said once.
  std::function<void(std::string_view line)> on_notice;
};

/// The best hit count of each song across launches, kept in "Canciones.ini": one section per
/// song ("1" … "10") with its key "aciertos". An update re-reads the file under the files' lock
/// and changes only its own song's best, so another game's bests written meanwhile stay. A file
/// that cannot be read reads as empty and is never written over; one over kMaxRewrittenBytes is
/// read but never rewritten. A best that finds the lock held by another program waits in memory
/// (see PendingSaves) and counts as the song's best meanwhile.
class BestHitsStore final {
 public:
  /// The file's name in the game's files.
  static constexpr std::string_view kFileName = "Canciones.ini";
  /// The key holding a song's best hit count.
  static constexpr std::string_view kKey = "aciertos";

  /// A store over `files` that tells `listener` (any part may be empty) what happens, saving
  /// through `writer` (none: at once).
  explicit BestHitsStore(Files& files, StoreListener listener = {}, FileWriter* writer = nullptr);

  /// The stored best of the song whose section is `section`, 0 when there is none. The ten
  /// songs' bests come from one read of the file, kept until the file changes.
  double best_hits_read(std::string_view section);

  /// Offers a run's hit count `count` for `section`; it is stored only if it beats the best
  /// that the file holds at that moment. Also saves the bests still waiting for the lock.
  void best_hits_update(std::string_view section, double count);

  /// A frame at `now_us` of the session's clock: tries again the bests waiting for the lock.
  void retry(std::int64_t now_us);
  /// The game closes: saves the bests still waiting, waiting a bounded time for the lock.
  void close();

  /// Every section of the file with its keys and their value text, for the `store` dump, once
  /// the saves under way have reached it.
  std::map<std::string, std::map<std::string, std::string>> sections();

 private:
  struct Bests {
    FileStamp stamp;
    std::map<std::string, double, std::less<>> by_section;
  };

  void load(std::string_view section);
  /// The save itself, on the writer: the best written if it beats the file's.
  static FileWrite write(Files& files, const std::string& section, double count,
                         std::chrono::milliseconds wait);
  /// Back on the frames' thread: tells what the save did.
  void written(const std::string& section, double count, const FileWrite& w);
  void failed(const std::string& reason);
  /// Tells the game of a best not saved and why, and the player `line`.
  void tell(const std::string& reason, const std::string& line);
  void notice(const std::string& line);

  Files& files_;
  StoreListener listener_;
  std::optional<Bests> bests_;
  std::set<std::string> said_;
  PendingSaves pending_;  // last: its end waits for saves that tell the members above
};

}  // namespace trastes
