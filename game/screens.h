#pragma once

#include <string>
#include <vector>

#include "engine/runtime.h"

namespace trastes {

/// The four screens in the screen order: the first menu, the second menu, the game screen and the
/// results screen. The first menu is the first screen.
std::vector<ScreenDef> game_screens();

/// The names of the screens, in the screen order.
std::vector<std::string> screen_names();

/// The name of the first screen.
inline constexpr const char* kFirstScreen = "room1";

}  // namespace trastes
