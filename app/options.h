#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace trastes {

/// What the command line asks for.
struct Options {
  bool headless = false;
  bool help = false;
  bool fullscreen = false;
  bool frame_stats = false;             ///< print how long the window's frames took, at the end
  std::optional<std::string> script;    ///< script file to run
  int song = 0;                         ///< song to start with, 1 to 10; 0 for the menu
  std::uint64_t seed = 1;               ///< seed of the random reals
  std::optional<std::string> data_dir;  ///< folder of "Canciones.ini"
  std::optional<std::string> assets;    ///< folder of the assets
};

/// A command line that cannot run, and why.
struct OptionsError {
  std::string reason;
};

/// Parses the arguments after the program name.
std::variant<Options, OptionsError> parse_options(const std::vector<std::string>& args);

/// The usage text of --help.
std::string usage();

}  // namespace trastes
