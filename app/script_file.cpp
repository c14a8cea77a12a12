#include "app/script_file.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "game/screens.h"

namespace trastes {

std::optional<std::vector<ScriptCommand>> load_script_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "trastes: cannot read script " << file << "\n";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto parsed = parse_script(text.str(), screen_names());
  if (const auto* error = std::get_if<ScriptError>(&parsed)) {
    std::cerr << "trastes: " << file << ":" << error->line << ": " << error->reason << "\n";
    return std::nullopt;
  }
  return std::get<std::vector<ScriptCommand>>(std::move(parsed));
}

}  // namespace trastes
