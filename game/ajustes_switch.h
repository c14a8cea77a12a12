#pragma once

#include <string_view>
#include <vector>

#include "game/drawn_button.h"

namespace trastes {

struct Ajustes;
class AjustesStore;

/// A switch of the settings screen: its label at the left of the box, a line or two, and at the
/// right a track whose knob stands at the right, lit, when the setting is on. Each touch turns the
/// setting over and saves it; like every other control of the screen, it stands aside while
/// calibrating.
class AjustesSwitch : public DrawnButton {
 public:
  /// The setting the switch shows, and the store's setter that saves it.
  using Setting = bool Ajustes::*;
  using Save = void (AjustesStore::*)(bool);

  AjustesSwitch(std::vector<std::string_view> label, Setting setting, Save save);
  void on_press(Context& ctx) final;
  void on_draw(Context& ctx) final;

 private:
  std::vector<std::string_view> label_;
  Setting setting_;
  Save save_;
};

}  // namespace trastes
