#pragma once

#include <filesystem>

namespace trastes {

/// The file an asset is written to before it takes its final name, so that an interrupted run
/// never leaves half a file under that name.
std::filesystem::path partial_path(const std::filesystem::path& path);

/// Gives the finished partial file of `path` its final name; throws naming both on failure.
void finish_partial(const std::filesystem::path& path);

}  // namespace trastes
