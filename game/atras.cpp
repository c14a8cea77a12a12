#include "game/atras.h"

#include "common/draw_mode.h"
#include "common/globals.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "platform/audio.h"

namespace trastes {

void Atras::on_back_key(Context& ctx) {
  // The tag is read four times but does not change inside the handler, so one press performs
  // exactly one action: leaving the game screen does not also end the game.
  const std::string& room = ctx.g.Room;
  if (room == "Juego") {
    ctx.rt.goto_screen("room1");
    switch_3d_mode_off(ctx.draw);
    ctx.rt.remove_all(type_id(ObjectType::Nota));
    ctx.rt.remove_all(type_id(ObjectType::Nota2));
    ctx.rt.remove_all(type_id(ObjectType::Nota3));
    ctx.audio.stop_all();
  }
  if (room == "Menu1") ctx.rt.end_game();
  if (room == "Menu2") ctx.rt.end_game();
  if (room == "Resumen") ctx.rt.goto_screen("room1");
}

}  // namespace trastes
