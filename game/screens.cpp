#include "game/screens.h"

#include "engine/context.h"
#include "game/atras.h"
#include "game/globals.h"
#include "platform/renderer.h"
#include "play/room0.h"

namespace trastes {
namespace {

// What entering either menu clears: the selection and the run's counters.
void clear_selection(Globals& g) {
  g.Pista.reset();
  g.Guitarras.reset();
  g.Cancion = 0;
  g.ContadorAciertos = 0;
  g.AvanceAcierto = kBarStart;
}

void enter_menu(Context& ctx, const char* tag) {
  ctx.g.Room = tag;
  clear_selection(ctx.g);
  ctx.rt.create<Atras>(0, 0);
}

}  // namespace

std::vector<ScreenDef> game_screens() {
  std::vector<ScreenDef> screens;
  screens.push_back({"room1", [](Context& ctx) { enter_menu(ctx, "Menu1"); }});
  screens.push_back({"Menu2", [](Context& ctx) { enter_menu(ctx, "Menu2"); }});
  screens.push_back({"room3", [](Context& ctx) {
                       ctx.g.Room = "Juego";
                       room0(ctx);
                       ctx.rt.create<Atras>(0, 0);
                     }});
  screens.push_back({"RoomResumen", [](Context& ctx) {
                       ctx.draw.set_alpha(1);
                       ctx.g.Room = "Resumen";
                       ctx.rt.create<Atras>(0, 0);
                     }});
  return screens;
}

}  // namespace trastes
