#include "app/frame_output.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "platform/gles/gles_renderer.h"

namespace trastes {
namespace {

void append_bytes(void* context, void* data, int size) {
  auto& out = *static_cast<std::string*>(context);
  out.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Writes all of `bytes` to the open `fd`, or gives why not. A full disk often lets the first
// writes through and refuses a later one, so every write and the close are checked.
std::optional<std::string> write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? std::strerror(errno) : "the file took no more bytes";
    done += static_cast<std::size_t>(n);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> write_png(const std::string& file, int width, int height,
                                     const std::vector<std::uint8_t>& pixels) {
  std::string png;
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 ||
      !stbi_write_png_to_func(append_bytes, &png, width, height, 4, pixels.data(), width * 4)) {
    return "the frame could not be encoded";
  }
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  auto problem = write_all(fd, png);
  struct stat kind {};
  const bool regular = ::fstat(fd, &kind) == 0 && S_ISREG(kind.st_mode);
  if (::close(fd) != 0 && !problem) problem = std::strerror(errno);
  // A cut PNG is no screenshot; a device or a pipe is left as it is.
  if (problem && regular) ::unlink(file.c_str());
  return problem;
}

bool save_screenshot(GlesRenderer& renderer, const std::string& file) {
  int width = 0, height = 0;
  const auto pixels = renderer.read_pixels(width, height);
  const auto problem = pixels.empty() ? std::optional<std::string>("no frame was drawn yet")
                                      : write_png(file, width, height, pixels);
  if (problem) {
    std::cerr << "trastes: cannot save the screenshot " << file << ": " << *problem << "\n";
    return false;
  }
  return true;
}

}  // namespace trastes
