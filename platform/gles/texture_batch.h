#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <future>
#include <vector>

#include "platform/gles/texture.h"

namespace trastes {

/// Image files decoded with their levels (decode_texture), side by side, on threads of their own
/// while the game runs, so that its frames need not wait for them. Destroyed before it is done
/// (the player closed the game), it stops after the files it is on.
class TextureBatch {
 public:
  explicit TextureBatch(std::vector<std::filesystem::path> files);
  ~TextureBatch();
  TextureBatch(const TextureBatch&) = delete;
  TextureBatch& operator=(const TextureBatch&) = delete;

  /// Whether every file has been decoded, or has failed to; never where there are no threads
  /// (take() then decodes them).
  bool done() const;
  /// The images of the files, in their order, once every one is decoded; throws
  /// std::runtime_error naming the first file at fault. Once only.
  std::vector<TextureImage> take();

 private:
  std::vector<std::filesystem::path> files_;
  std::vector<TextureImage> images_;
  std::vector<std::exception_ptr> failures_;
  std::atomic<bool> stopping_{false};
  std::future<void> work_;  // last: it waits for its work when destroyed, before the rest goes
};

}  // namespace trastes
