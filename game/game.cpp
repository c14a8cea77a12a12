/*
 * Joins one backend, the settings, the stores and the runtime into a game that can be run frame by
 * frame. The constructor registers the object types and sets the runtime's hooks before start()
 * enters the first screen. From then on frame() passes input to the runtime, retry_saves() lets
 * the stores catch up, and picture_between() works from the last frame's list. Game objects reach
 * the shared services and globals through context_. The queries at the end keep no state: they
 * read the runtime, the globals and the renderer at the moment of the call.
 */
#include "game/game.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "ads/ad_objects.h"
#include "common/click_track.h"
#include "common/screen_names.h"
#include "common/ticks.h"
#include "engine/geometry.h"
#include "game/ajustes_controls.h"
#include "game/atras.h"
#include "game/calibracion.h"
#include "game/lane_targets.h"
#include "game/navigation.h"
#include "game/screens.h"
#include "platform/file_writer.h"
#include "platform/projection.h"
#include "play/camara.h"
#include "play/cilindro.h"
#include "play/lighting.h"
#include "play/nota.h"
#include "play/progress_bars.h"
#include "play/scene_markers.h"
#include "play/scenery.h"
#include "play/start3d.h"
#include "results/indicador.h"
#include "results/puntos.h"
#include "songs/miniatura.h"
#include "songs/selection.h"

namespace trastes {
namespace {

// The store's writes and failures as events; what the player should know on standard error.
StoreListener store_listener(EventLog& events) {
  // The callbacks hold `events` by reference, so the log must outlive the stores that keep them.
  StoreListener listener;
  listener.on_write = [&events](std::string_view section, double aciertos) {
    if (!events.enabled()) return;
    events.emit(events.begin("store_write").field("section", section).field("aciertos", aciertos));
  };
  listener.on_error = [&events](std::string_view file, std::string_view reason) {
    if (!events.enabled()) return;
    events.emit(events.begin("store_error").field("file", file).field("reason", reason));
  };
  // Unlike the two callbacks above, this one does not depend on the event log being enabled.
  listener.on_notice = [](std::string_view line) { std::cerr << "trastes: " << line << "\n"; };
  return listener;
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here, so
// context_ must stay declared after the members it is built from. The hooks below capture `this`;
// the deleted copy operations, which also rule out moving, keep that pointer good.
Game::Game(Platform platform, Settings settings, EventLog& events, std::uint64_t seed)
    : platform_(platform),
      settings_(std::move(settings)),
      events_(events),
      audio_(platform.audio, events),
      ads_(platform.ads, events),
      store_(platform.files, store_listener(events), platform.writer),
      ajustes_(platform.files, store_listener(events), platform.writer),
      random_(seed),
      runtime_(game_screens()),
      context_{runtime_, globals_, platform.renderer, audio_,           ads_,     store_,
               ajustes_, events,   random_,           platform.display, settings_} {
  register_types();
  runtime_.attach(context_);
  runtime_.set_mapping([this](double px, double py) { return display_to_plane(px, py); });
  runtime_.set_screen_hook([this](const std::string& screen) {
    // Every way out of the settings enters another screen: what was changed there is saved.
    ajustes_.save();
    // Looked up at each call, so a listener set after construction is still told; an empty one is
    // skipped.
    if (screen_listener_) screen_listener_(screen);
    if (!events_.enabled()) return;
    events_.emit(events_.begin("screen").field("screen", screen).field("tag", globals_.Room));
  });
}

// A new object type needs its own line here to become known to the runtime.
void Game::register_types() {
  Runtime& rt = runtime_;
  rt.add<Fondo_Colores>();
  rt.add<Camara>();
  rt.add<luz>();
  rt.add<Eliminar>();
  rt.add<Cilindro>();
  rt.add<Cilindro2>();
  rt.add<Cilindro3>();
  rt.add<Fondo_Imagen>();
  rt.add<Panel>();
  rt.add<mouse>();
  rt.add<Start3d>();
  rt.add<Limite>();
  rt.add<Line2>();
  rt.add<mastil>();
  rt.add<bar>();
  rt.add<bar2>();
  rt.add<BarAcierto>();
  rt.add<trasto>();
  rt.add<tiempo>();
  rt.add<Nota>();
  rt.add<Nota2>();
  rt.add<Nota3>();
  rt.add<Atras>();
  rt.add<FlechaDerecha>();
  rt.add<FlechaIzquierda>();
  rt.add<Menu>();
  rt.add<Cerrar>();
  rt.add<recargar>();
  rt.add<Miniatura>();
  rt.add<Miniatura2>();
  rt.add<Miniatura3>();
  rt.add<Miniatura4>();
  rt.add<Miniatura5>();
  rt.add<Miniatura6>();
  rt.add<Miniatura7>();
  rt.add<Miniatura8>();
  rt.add<Miniatura9>();
  rt.add<Miniatura10>();
  rt.add<Puntos>();
  rt.add<Indicador>();
  rt.add<Control_Ini>();
  rt.add<Cargar_Inter>();
  rt.add<Crear_Inter>();
  rt.add<Agregar_Banner>();
  rt.add<BotonAjustes>();
  rt.add<MenosDesfase>();
  rt.add<MasDesfase>();
  rt.add<Desfase>();
  rt.add<Calibrar>();
  rt.add<ReducirDestellos>();
  rt.add<Fluido>();
  rt.add<Calibracion>();
  rt.add<AceptarCalibracion>();
  rt.add<CancelarCalibracion>();
}

// Song 0 means no selection: the game stays on the first screen. Otherwise the selection happens
// with no frame running, so the runtime is told to settle it here. Events logged meanwhile carry
// frame number 0.
void Game::start(int song) {
  events_.set_frame(0);
  runtime_.start(kFirstScreen);
  if (song != 0) {
    select_song(context_, song);
    runtime_.settle_outside_frame();
  }
}

FrameOutcome Game::frame(const InputFrame& input, std::int64_t elapsed_us) {
  // Set before the frame runs, so that its events carry its own number and not the previous
  // frame's.
  events_.set_frame(runtime_.frame() + 1);
  // Lane touches become plane touches first, because the engine takes a touch still naming a lane
  // for none.
  return runtime_.run_frame(place_lane_targets(input), elapsed_us);
}

// The writer's finished saves are collected before either store retries. Without a writer only the
// retries run.
void Game::retry_saves(std::int64_t now_us) {
  if (platform_.writer) platform_.writer->collect();
  store_.retry(now_us);
  ajustes_.retry(now_us);
}

const DrawList& Game::picture_between(std::int64_t elapsed_us) {
  // The floor of 1 keeps the division defined at a frame rate of 0. At 60 frames a second the
  // period is about 16,667 µs, so 8,333 µs gives the fret bars half a step and 20,000 µs is held
  // at one whole step. The notes' ticks have no such cap.
  const double period_us = 1e6 / std::max(1, runtime_.frame_rate());
  // A fret bar moves a step a frame: it never passes where the next frame puts it.
  slide(draw_list(),
        {ticks_in(globals_.desired_fps, elapsed_us),
         std::min(1.0, static_cast<double>(elapsed_us) / period_us)},
        between_);
  return between_;
}

// Needs both a 3D perspective drawing state and a Camara object; if either is missing, callers
// fall back to the flat mapping.
std::optional<CameraView> Game::camera() const {
  const DrawState& state = platform_.renderer.state();
  if (!state.in_3d || !state.perspective) return std::nullopt;
  const Camara* camara = runtime_.first<Camara>();
  if (!camara) return std::nullopt;
  return camara->view();
}

// The camera is asked for on each call, so the mapping follows a change between flat and 3D
// drawing. The NaN point fails every < or > comparison with a box's edges.
Point Game::display_to_plane(double px, double py) const {
  if (const auto view = camera()) {
    if (const auto p = cast_to_plane(*view, px, py, platform_.display)) {
      return {(*p)[0], (*p)[1]};
    }
    // A ray above the horizon meets the plane nowhere: such a touch lands on nothing.
    return {std::nan(""), std::nan("")};
  }
  const auto p = display_to_flat_plane(px, py, platform_.display);
  return {p[0], p[1]};
}

std::optional<std::array<double, 2>> Game::plane_to_display(double x, double y) const {
  if (const auto view = camera()) {
    // The third coordinate is 0 because touches are cast onto that same plane, which keeps this
    // the inverse of display_to_plane().
    return project_to_display(*view, {x, y, 0}, platform_.display);
  }
  return flat_plane_to_display(x, y, platform_.display);
}

std::optional<Point> Game::song_tile(int song) const {
  for (const auto& o : runtime_.objects()) {
    // The cast finds tiles by their common base, whichever of the tile types they are; other
    // objects give null and are passed over.
    const auto* tile = dynamic_cast<const SongTile*>(o.get());
    if (tile && !tile->removed() && tile->song == song) return Point{tile->x, tile->y};
  }
  return std::nullopt;
}

std::optional<int> Game::song_tile_at(Point p) const {
  for (const auto& o : runtime_.objects()) {
    const auto* tile = dynamic_cast<const SongTile*>(o.get());
    // A tile without a footprint cannot be pressed and is skipped before world_box() needs one.
    // Where tiles overlap, the first in the runtime's order is returned.
    if (tile && !tile->removed() && tile->footprint && contains(world_box(*tile), p)) {
      return tile->song;
    }
  }
  return std::nullopt;
}

bool Game::in_song() const { return runtime_.screen() == kGameScreen.name; }

std::optional<int> Game::clock_sound() const {
  // Calibration is asked about first, as it runs on the settings screen, where in_song() is false.
  // A game screen with no Pista set has no clock sound.
  if (calibrating(context_)) return kClickSound;
  if (!in_song() || !globals_.Pista) return std::nullopt;
  return *globals_.Pista;
}

std::size_t Game::note_count() const {
  // Each lane's notes are a type of their own, so the total takes three counts.
  return runtime_.live_count(Nota::kType) + runtime_.live_count(Nota2::kType) +
         runtime_.live_count(Nota3::kType);
}

}  // namespace trastes
