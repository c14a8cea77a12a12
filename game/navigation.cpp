/*
 * Turns touches on the on-screen buttons into screen changes, or into the end of the game, through
 * the runtime.
 */
#include "game/navigation.h"

#include "common/draw_mode.h"
#include "common/globals.h"
#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/runtime.h"

namespace trastes {

void FlechaDerecha::on_held(Context& ctx) { ctx.rt.goto_next(); }

void FlechaIzquierda::on_create(Context&) { x_scale = -1; }

void FlechaIzquierda::on_held(Context& ctx) { ctx.rt.goto_previous(); }

void Menu::on_press(Context& ctx) { ctx.rt.goto_screen(kFirstMenu.name); }

void Cerrar::on_held(Context& ctx) { ctx.rt.end_game(); }

void recargar::on_held(Context& ctx) {
  switch_3d_mode_on(ctx.draw);
  // The handler leaves the song selection alone; the hit count and both bars restart before the
  // screen changes.
  ctx.g.ContadorAciertos = 0;
  ctx.g.AvanceAcierto = kBarStart;
  ctx.g.Avance = kBarStart;
  ctx.rt.goto_screen(kGameScreen.name);
}

}  // namespace trastes
