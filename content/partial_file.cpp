/*
 * Writers open partial_path(path), close it, then call finish_partial with the final path, since
 * the partial name is derived again from it.
 */
#include "content/partial_file.h"

#include <stdexcept>
#include <system_error>

namespace trastes {

std::filesystem::path partial_path(const std::filesystem::path& path) {
  std::filesystem::path partial = path;
  // Appended after the extension, so a.ogg becomes a.ogg.partial in the same directory.
  partial += ".partial";
  return partial;
}

void finish_partial(const std::filesystem::path& path) {
  const std::filesystem::path partial = partial_path(path);
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    throw std::runtime_error("cannot rename " + partial.string() + " to " + path.string() + ": " +
                             error.message());
  }
}

}  // namespace trastes
