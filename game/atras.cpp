#include "game/atras.h"

#include "common/draw_mode.h"
#include "common/globals.h"
#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "platform/audio.h"

namespace trastes {

void Atras::on_back_key(Context& ctx) {
  // The tag is read five times but does not change inside the handler, so one press performs
  // exactly one action: leaving the game screen does not also end the game.
  const std::string& room = ctx.g.Room;
  if (room == kGameScreen.tag) {
    ctx.rt.goto_screen(kFirstMenu.name);
    switch_3d_mode_off(ctx.draw);
    ctx.rt.remove_all(type_id(ObjectType::Nota));
    ctx.rt.remove_all(type_id(ObjectType::Nota2));
    ctx.rt.remove_all(type_id(ObjectType::Nota3));
    ctx.audio.stop_all();
  }
  if (room == kFirstMenu.tag) ctx.rt.end_game();
  if (room == kSecondMenu.tag) ctx.rt.end_game();
  if (room == kResultsScreen.tag) ctx.rt.goto_screen(kFirstMenu.name);
  if (room == kSettingsScreen.tag) ctx.rt.goto_screen(kFirstMenu.name);
}

}  // namespace trastes
