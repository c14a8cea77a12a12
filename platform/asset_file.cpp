#include "platform/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_kind.h"

namespace trastes {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

const char* kind_name(AssetKind kind) {
  switch (kind) {
    case AssetKind::kFont:
      return "a font";
    case AssetKind::kTrack:
      return "a track";
    case AssetKind::kImage:
      return "an image";
    case AssetKind::kMipmaps:
      return "an image's mipmap levels";
  }
  return "an asset";
}

std::string because(const char* step, int error) {
  return std::string(step) + ": " + std::strerror(error);
}

// A descriptor open on a regular file, and the file's size.
struct OpenFile {
  int fd;
  std::uint64_t size;
};

// `path` open if it is a regular file of at most `kind`'s bytes; or why it is not. O_NONBLOCK
// because opening a FIFO would otherwise wait for a writer for ever; it changes nothing for a
// regular file.
std::variant<OpenFile, std::string> open_checked(const std::filesystem::path& path,
                                                 AssetKind kind) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return because("opening", errno);
  struct stat st {};
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = because("checking", errno);
  } else if (!S_ISREG(st.st_mode)) {
    problem = not_a_file(st.st_mode);
  } else if (static_cast<std::uint64_t>(st.st_size) > max_asset_bytes(kind)) {
    problem = "it is " + std::to_string(st.st_size) + " bytes, more than " + kind_name(kind) +
              " could be (" + std::to_string(max_asset_bytes(kind) / kMiB) + " MiB)";
  }
  if (!problem.empty()) {
    ::close(fd);
    return problem;
  }
  return OpenFile{fd, static_cast<std::uint64_t>(st.st_size)};
}

}  // namespace

std::uint64_t max_asset_bytes(AssetKind kind) {
  switch (kind) {
    case AssetKind::kFont:
      return 32 * kMiB;
    case AssetKind::kTrack:
      return 64 * kMiB;
    case AssetKind::kImage:
      return 32 * kMiB;
    case AssetKind::kMipmaps:
      return 16 * kMiB;
  }
  return 0;
}

std::variant<std::vector<unsigned char>, std::string> read_asset(const std::filesystem::path& path,
                                                                 AssetKind kind) {
  auto opened = open_checked(path, kind);
  if (auto* problem = std::get_if<std::string>(&opened)) return std::move(*problem);
  const auto [fd, size] = std::get<OpenFile>(opened);
  // No more than the size that was checked, should the file grow meanwhile.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return because("reading", error);
    }
    if (n == 0) break;  // cut short meanwhile: this is all of it
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(done);
  return bytes;
}

std::variant<std::FILE*, std::string> open_asset_stream(const std::filesystem::path& path,
                                                        AssetKind kind) {
  auto opened = open_checked(path, kind);
  if (auto* problem = std::get_if<std::string>(&opened)) return std::move(*problem);
  const int fd = std::get<OpenFile>(opened).fd;
  std::FILE* stream = ::fdopen(fd, "rb");
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    return because("opening", error);
  }
  return stream;
}

}  // namespace trastes
