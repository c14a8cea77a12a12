#include "platform/gles/texture_batch.h"

#include <chrono>
#include <utility>

#include "platform/side_by_side.h"

namespace trastes {

TextureBatch::TextureBatch(std::vector<std::filesystem::path> files)
    : files_(std::move(files)), images_(files_.size()), failures_(files_.size()) {
  // Each file is written by the one thread that decodes it, and read only once all are done.
  work_ = std::async(kSideBySide, [this] {
    for_each_side_by_side(files_.size(), [this](std::size_t i) {
      if (stopping_) return;
      try {
        images_[i] = decode_texture(files_[i]);
      } catch (...) {
        failures_[i] = std::current_exception();
      }
    });
  });
}

TextureBatch::~TextureBatch() {
  stopping_ = true;
  if (work_.valid()) work_.wait();
}

bool TextureBatch::done() const {
  return work_.valid() && work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::vector<TextureImage> TextureBatch::take() {
  work_.get();
  for (const std::exception_ptr& failure : failures_) {
    if (failure) std::rethrow_exception(failure);
  }
  return std::move(images_);
}

}  // namespace trastes
