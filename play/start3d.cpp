/*
 * Runs one song from scene setup to results. Creation resets the counters, the screen start sets
 * the tracks, bars and notes going from the globals that select_song filled, and each step watches
 * the backing track. Leaving the screen saves the hits and undoes the 3D mode.
 */
#include "play/start3d.h"

#include <string>

#include "common/draw_mode.h"
#include "common/globals.h"
#include "common/lane_layout.h"
#include "common/screen_names.h"
#include "engine/context.h"
#include "engine/runtime.h"
#include "platform/audio.h"
#include "play/progress_bars.h"
#include "play/scenery.h"
#include "songs/chart_loader.h"
#include "songs/song_table.h"
#include "store/best_hits_store.h"

namespace trastes {
namespace {

constexpr int kTrackPriority = 10;
constexpr double kTrackBarLength = 870;

}  // namespace

void Start3d::on_create(Context& ctx) {
  Globals& g = ctx.g;
  g.ContadorAciertos = 0;
  g.efecto = g.efecto2 = g.efecto3 = 0;
  Runtime& rt = ctx.rt;
  rt.create<Limite>(0, 0);
  rt.create<Limite>(480, 0);
  for (const double lane_x : kLaneX) rt.create<Line2>(lane_x, 0);
  rt.create<mastil>(480, 0);
  rt.create<bar>(200, 0);
  rt.create<bar2>(200, 0);
  rt.create<BarAcierto>(200, 0);
  timers[0] = kFretBarFrames;
}

void Start3d::on_timer(Context& ctx, int timer) {
  if (timer != 0) return;
  ctx.rt.create<trasto>(240, -400);
  // Sets the timer again, which keeps the fret bars coming.
  timers[0] = kFretBarFrames;
}

void Start3d::on_screen_start(Context& ctx) {
  Globals& g = ctx.g;
  // Both tracks start before the chart is loaded, so the notes' clock and the music's begin
  // together.
  if (g.Pista) ctx.audio.play(*g.Pista, kTrackPriority);
  if (g.Guitarras) ctx.audio.play(*g.Guitarras, kTrackPriority);
  g.Avance = kBarStart;
  g.AvanceAcierto = kBarStart;
  g.Pixeles = kTrackBarLength;
  // Uses the declared note count, not the chart's size: song 1 shares 870 pixels among 127 notes,
  // about 6.85 each.
  g.ValorNota = length_per_note(g.Pixeles, g.Notas);
  if (const auto song = song_info(g.Cancion)) {
    load_chart(ctx, g.Cancion);
    ctx.rt.set_frame_rate(song->frame_rate);
  }
}

void Start3d::on_step(Context& ctx) {
  // A song without a backing track goes to the results on its first step.
  if (!ctx.g.Pista || !ctx.audio.is_playing(*ctx.g.Pista)) ctx.rt.goto_screen(kResultsScreen.name);
}

void Start3d::on_screen_end(Context& ctx) {
  // The section name is the plain song number, the same one SongTile reads its best from.
  ctx.store.best_hits_update(std::to_string(ctx.g.Cancion), ctx.g.ContadorAciertos);
  switch_3d_mode_off(ctx.draw);
  ctx.rt.remove_all(type_id(ObjectType::Nota));
  ctx.rt.remove_all(type_id(ObjectType::Nota2));
  ctx.rt.remove_all(type_id(ObjectType::Nota3));
  ctx.audio.stop_all();
}

}  // namespace trastes
