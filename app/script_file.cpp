#include "app/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "game/screens.h"

namespace trastes {
namespace {

// Reads the whole of `file` into `text`; gives why it cannot. A pipe is read like a file; a
// directory is not a script (reading one gives nothing, which would pass for an empty script).
std::optional<std::string> read_text(const std::string& file, std::string& text) {
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error) return error.message();
  if (std::filesystem::is_directory(status)) return "it is a directory";
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::strerror(errno);
  if (std::filesystem::is_regular_file(status)) {
    const auto size = std::filesystem::file_size(file, error);
    if (!error) text.reserve(static_cast<std::size_t>(size));
  }
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return "a read failed";
  return std::nullopt;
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
