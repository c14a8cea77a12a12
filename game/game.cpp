#include "game/game.h"

#include <cmath>
#include <iostream>

#include "ads/ad_objects.h"
#include "game/atras.h"
#include "game/navigation.h"
#include "game/screens.h"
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

template <class T>
void add(Runtime& rt, const char* name) {
  rt.register_type(T::kType, name, [] { return std::make_unique<T>(); });
}

// The store's writes and failures as events; what the player should know on standard error.
StoreListener store_listener(EventLog& events) {
  StoreListener listener;
  listener.on_write = [&events](std::string_view section, double aciertos) {
    if (!events.enabled()) return;
    events.emit(events.begin("store_write").field("section", section).field("aciertos", aciertos));
  };
  listener.on_error = [&events](std::string_view file, std::string_view reason) {
    if (!events.enabled()) return;
    events.emit(events.begin("store_error").field("file", file).field("reason", reason));
  };
  listener.on_notice = [](std::string_view line) { std::cerr << "trastes: " << line << "\n"; };
  return listener;
}

}  // namespace

Game::Game(Platform platform, Settings settings, EventLog& events, std::uint64_t seed)
    : platform_(platform),
      settings_(std::move(settings)),
      events_(events),
      drawing_(platform.renderer),
      audio_(platform.audio, events),
      ads_(platform.ads, events),
      store_(platform.files, store_listener(events)),
      random_(seed),
      runtime_(game_screens()),
      context_{runtime_, globals_, drawing_, audio_,           ads_,
               store_,   events,   random_,  platform.display, settings_} {
  register_types();
  runtime_.attach(context_);
  runtime_.set_mapping([this](double px, double py) { return display_to_plane(px, py); });
  runtime_.set_screen_hook([this](const std::string& screen) {
    if (screen_listener_) screen_listener_(screen);
    if (!events_.enabled()) return;
    events_.emit(events_.begin("screen").field("screen", screen).field("tag", globals_.Room));
  });
}

void Game::register_types() {
  Runtime& rt = runtime_;
  add<Fondo_Colores>(rt, "Fondo_Colores");
  add<Camara>(rt, "Camara");
  add<luz>(rt, "luz");
  add<Eliminar>(rt, "Eliminar");
  add<Cilindro>(rt, "Cilindro");
  add<Cilindro2>(rt, "Cilindro2");
  add<Cilindro3>(rt, "Cilindro3");
  add<Fondo_Imagen>(rt, "Fondo_Imagen");
  add<Panel>(rt, "Panel");
  add<mouse>(rt, "mouse");
  add<Start3d>(rt, "Start3d");
  add<Limite>(rt, "Limite");
  add<Line2>(rt, "Line2");
  add<mastil>(rt, "mastil");
  add<bar>(rt, "bar");
  add<bar2>(rt, "bar2");
  add<BarAcierto>(rt, "BarAcierto");
  add<trasto>(rt, "trasto");
  add<tiempo>(rt, "tiempo");
  add<Nota>(rt, "Nota");
  add<Nota2>(rt, "Nota2");
  add<Nota3>(rt, "Nota3");
  add<Atras>(rt, "Atras");
  add<FlechaDerecha>(rt, "FlechaDerecha");
  add<FlechaIzquierda>(rt, "FlechaIzquierda");
  add<Menu>(rt, "Menu");
  add<Cerrar>(rt, "Cerrar");
  add<recargar>(rt, "recargar");
  add<Miniatura>(rt, "Miniatura");
  add<Miniatura2>(rt, "Miniatura2");
  add<Miniatura3>(rt, "Miniatura3");
  add<Miniatura4>(rt, "Miniatura4");
  add<Miniatura5>(rt, "Miniatura5");
  add<Miniatura6>(rt, "Miniatura6");
  add<Miniatura7>(rt, "Miniatura7");
  add<Miniatura8>(rt, "Miniatura8");
  add<Miniatura9>(rt, "Miniatura9");
  add<Miniatura10>(rt, "Miniatura10");
  add<Puntos>(rt, "Puntos");
  add<Indicador>(rt, "Indicador");
  add<Control_Ini>(rt, "Control_Ini");
  add<Cargar_Inter>(rt, "Cargar_Inter");
  add<Crear_Inter>(rt, "Crear_Inter");
  add<Agregar_Banner>(rt, "Agregar_Banner");
}

void Game::start(int song) {
  events_.set_frame(0);
  runtime_.start(kFirstScreen);
  if (song != 0) {
    select_song(context_, song);
    runtime_.settle_outside_frame();
  }
}

FrameOutcome Game::frame(const InputFrame& input, std::int64_t elapsed_us) {
  events_.set_frame(runtime_.frame() + 1);
  return runtime_.run_frame(input, elapsed_us);
}

Point Game::display_to_plane(double px, double py) const {
  if (drawing_.perspective_view()) {
    if (const auto p = cast_to_plane(drawing_.camera(), px, py, platform_.display)) {
      return {(*p)[0], (*p)[1]};
    }
    // A ray above the horizon meets the plane nowhere: such a touch lands on nothing.
    return {std::nan(""), std::nan("")};
  }
  const auto p = display_to_flat_plane(px, py, platform_.display);
  return {p[0], p[1]};
}

std::size_t Game::note_count() const {
  return runtime_.live_count(Nota::kType) + runtime_.live_count(Nota2::kType) +
         runtime_.live_count(Nota3::kType);
}

}  // namespace trastes
