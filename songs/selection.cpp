/*
 * Copies a song's table row into the globals before requesting the game screen, whose start code
 * reads them.
 */
#include "songs/selection.h"

#include "common/draw_mode.h"
#include "common/globals.h"
#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "songs/song_table.h"

namespace trastes {

void select_song(Context& ctx, int song) {
  const auto info = song_info(song);
  // An unknown number leaves the globals, drawing mode and screen as they were.
  if (!info) return;
  Globals& g = ctx.g;
  g.Cancion = info->number;
  g.Notas = info->declared_notes;
  g.Pista = info->backing_sound;
  g.Guitarras = info->guitar_sound;
  switch_3d_mode_on(ctx.draw);
  g.velocidad = info->velocidad;
  g.desired_fps = info->desired_fps;
  ctx.rt.goto_screen(kGameScreen.name);
}

}  // namespace trastes
