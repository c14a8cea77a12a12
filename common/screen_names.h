#pragma once

#include <string_view>

namespace trastes {

/// How the game knows a screen: by the name the engine enters it under, and by the tag it leaves
/// in Globals::Room while it is on, which the back key reads.
struct ScreenName {
  std::string_view name;
  std::string_view tag;
};

inline constexpr ScreenName kFirstMenu{"room1", "Menu1"};
inline constexpr ScreenName kSecondMenu{"Menu2", "Menu2"};
inline constexpr ScreenName kGameScreen{"room3", "Juego"};
inline constexpr ScreenName kResultsScreen{"RoomResumen", "Resumen"};
/// The settings, outside the screen order: reached from the first menu's button.
inline constexpr ScreenName kSettingsScreen{"RoomAjustes", "Ajustes"};

}  // namespace trastes
