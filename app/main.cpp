#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_main.h"
#include "app/options.h"
#include "app/settings_source.h"
#include "app/window_main.h"

int main(int argc, char** argv) {
  // A reader that goes away (`| head`) makes the next event's write fail with EPIPE, which the
  // run tells in its one line, instead of a silent death by the signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = trastes::parse_options(args);
  if (const auto* error = std::get_if<trastes::OptionsError>(&parsed)) {
    std::cerr << "trastes: " << error->reason << "\n"
              << "try 'trastes --help'\n";
    return 2;
  }
  const auto& options = std::get<trastes::Options>(parsed);
  if (options.help) {
    std::cout << trastes::usage();
    return 0;
  }
  const auto settings = trastes::load_settings(trastes::process_environment);
  if (const auto* problem = std::get_if<std::string>(&settings)) {
    std::cerr << "trastes: " << *problem << "\n";
    return 2;
  }
  const auto& s = std::get<trastes::Settings>(settings);
  if (options.headless) return trastes::run_headless(options, s);
  return trastes::run_windowed(options, s);
}
