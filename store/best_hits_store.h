#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace trastes {

/// Called with a song's section and the best it has just been given, for each value the store
/// writes, whether or not the file could then be saved (the game goes on as if it had).
using StoreWriteObserver = std::function<void(std::string_view section, double aciertos)>;

/// The best hit count of each song across launches, kept in "Canciones.ini": one section per
/// song ("1" … "10") with its key "aciertos". Each call is one whole access to the file; a file
/// that cannot be read reads as empty, a file that cannot be written stays as it was, and
/// neither is reported.
class BestHitsStore final {
 public:
  /// The file's name in the game's files.
  static constexpr std::string_view kFileName = "Canciones.ini";
  /// The key holding a song's best hit count.
  static constexpr std::string_view kKey = "aciertos";

  /// A store over `files`; `on_write` (may be empty) hears of every value written.
  explicit BestHitsStore(Files& files, StoreWriteObserver on_write = {});

  /// The stored best of the song whose section is `section`, 0 when there is none.
  double best_hits_read(std::string_view section);

  /// Offers a run's hit count `count` for `section`; it is stored only if it beats the best.
  void best_hits_update(std::string_view section, double count);

  /// Every section of the file with its keys and their value text, for the `store` dump.
  std::map<std::string, std::map<std::string, std::string>> sections();

 private:
  Files& files_;
  StoreWriteObserver on_write_;
};

}  // namespace trastes
