#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/screen_names.h"
#include "engine/runtime.h"

namespace trastes {

/// The four screens in the screen order (the first menu, the second menu, the game screen and
/// the results screen), then the settings screen, outside it. The first menu is the first screen.
std::vector<ScreenDef> game_screens();

/// The names of the screens, in the screen order, then the settings screen's.
std::vector<std::string> screen_names();

/// The name of the first screen.
inline constexpr std::string_view kFirstScreen = kFirstMenu.name;

}  // namespace trastes
