/*
 * Reads the arguments from left to right into an options record whose defaults stand for whatever
 * is not given. The first bad argument ends the parse with a reason meant for the player, and
 * rules between options are checked after the last one. An option given twice keeps its later
 * value.
 */
#include "app/options.h"

#include <charconv>

#include "songs/song_table.h"

namespace trastes {
namespace {

// The whole text must be the number: "12x" stops the conversion early and gives nothing, as do an
// empty text, a leading space or plus sign, and a number too large for the type. An unsigned type
// refuses a minus sign as well.
template <class T>
std::optional<T> whole_number(const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::variant<Options, OptionsError> parse_options(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves `i` onto the value, so the loop does not read it again as an option. An empty argument
    // counts as a missing value.
    const auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--frame-stats") {
      o.frame_stats = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--script" || arg == "--data-dir" || arg == "--assets" || arg == "--song" ||
               arg == "--seed") {
      const auto v = value();
      if (!v) return OptionsError{arg + " needs a value"};
      if (arg == "--script") {
        o.script = *v;
      } else if (arg == "--data-dir") {
        o.data_dir = *v;
      } else if (arg == "--assets") {
        o.assets = *v;
      } else if (arg == "--song") {
        const auto song = whole_number<int>(*v);
        // 0 is refused here although it is the default that means the menu.
        if (!song || *song < 1 || *song > kSongCount) {
          return OptionsError{"--song must be a song number from 1 to " +
                              std::to_string(kSongCount) + ", not '" + *v + "'"};
        }
        o.song = *song;
      } else {
        const auto seed = whole_number<std::uint64_t>(*v);
        if (!seed) return OptionsError{"--seed must be a whole number, not '" + *v + "'"};
        o.seed = *seed;
      }
    } else {
      return OptionsError{"unknown option '" + arg + "'"};
    }
  }
  // Checked after the loop so that --script may come before or after --headless; --help lifts the
  // rule.
  if (o.headless && !o.script && !o.help) return OptionsError{"--headless needs --script FILE"};
  return o;
}

std::string usage() {
  return "usage: trastes [--headless] [--script FILE] [--song N] [--seed N]\n"
         "               [--data-dir DIR] [--assets DIR] [--fullscreen] [--frame-stats]\n"
         "  --headless      run on the test backend (no window, virtual clock); needs --script\n"
         "  --script FILE   drive the game with the commands of FILE\n"
         "  --song N        start with song N (1 to 10) selected, as if its tile were pressed\n"
         "  --seed N        seed of the game's random numbers (default 1)\n"
         "  --data-dir DIR  keep Canciones.ini in DIR instead of the per-user data folder\n"
         "  --assets DIR    load the game's assets from DIR\n"
         "  --fullscreen    open the window full screen\n"
         "  --frame-stats   at the end, print how long the window's frames took\n";
}

}  // namespace trastes
