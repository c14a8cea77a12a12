#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trastes {

/// The game's own files, kept in the platform's per-user data folder. Names are plain file names
/// chosen by the game ("Canciones.ini"), never paths.
class Files {
 public:
  virtual ~Files() = default;

  /// The whole contents of `name`, or nothing when it does not exist or cannot be read.
  virtual std::optional<std::string> read(const std::string& name) = 0;

  /// True when something stands under `name`, readable or not.
  virtual bool exists(const std::string& name) = 0;

  /// Replaces `name` with `contents` so that a crash at any moment leaves either the old file or
  /// the new one, never a mix. Returns false, with the old file untouched, when it cannot.
  virtual bool write_atomic(const std::string& name, std::string_view contents) = 0;
};

}  // namespace trastes
