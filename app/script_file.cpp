#include "app/script_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "game/screens.h"
#include "platform/file_kind.h"

namespace trastes {
namespace {

// Far beyond any script a person or a tool writes: what is longer is no script (the endless bytes
// of a device given by mistake, say) and is refused before it fills the memory.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

const std::string kMoreThanAScript =
    "more than a script can be (" + std::to_string(kMaxScriptBytes >> 20) + " MiB)";

// Why what stands at `file` is not read as a script: a directory (reading one gives nothing,
// which would pass for an empty script), a device or anything else but a regular file or a pipe,
// a file longer than a script can be. Nothing when it is read.
std::optional<std::string> kind_problem(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "it is a directory";
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    return "it is " + file_kind(st.st_mode) + ", neither a regular file nor a pipe";
  }
  if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxScriptBytes) {
    return "it is " + std::to_string(st.st_size) + " bytes, " + kMoreThanAScript;
  }
  return std::nullopt;
}

// Reads the whole of `file` into `text`; gives why it cannot. A pipe (a shell's process
// substitution) is read like a file, up to a script's most bytes. What stands there is looked at
// before it is opened, as opening some devices waits, then again once open, where a pipe's
// opening waits for its writer.
std::optional<std::string> read_text(const std::string& file, std::string& text) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::strerror(errno);
  if (auto problem = kind_problem(st)) return problem;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::optional<std::string> problem =
      ::fstat(fd, &st) == 0 ? kind_problem(st) : std::optional<std::string>(std::strerror(errno));
  if (!problem && S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[1 << 16];
  while (!problem) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) problem = std::strerror(errno);
    if (n <= 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxScriptBytes) {
      problem = "it is " + kMoreThanAScript;
    } else {
      text.append(chunk, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return problem;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> load_script_file(const std::string& file) {
  std::string text;
  if (const auto problem = read_text(file, text)) {
    std::cerr << "trastes: cannot read script " << file << ": " << *problem << "\n";
    return std::nullopt;
  }
  auto parsed = parse_script(text, screen_names());
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    std::cerr << "trastes: " << file << ":" << error->line << ": " << error->reason << "\n";
    return std::nullopt;
  }
  return std::get<std::vector<ScriptCommand>>(std::move(parsed));
}

}  // namespace trastes
