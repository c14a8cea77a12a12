/*
 * Copies the game's globals, current screen, note count and timing figures into a JSON object the
 * caller owns, reading the game through a const reference.
 */
#include "game/state_json.h"

#include <cmath>

#include "engine/json.h"
#include "game/game.h"

namespace trastes {
namespace {

// A sound global reads as its asset number, or as the empty text when there is none.
void sound_field(JsonObject& o, const char* name, const std::optional<int>& sound) {
  // Tests for presence, not value, so sound number 0 would still be written as a number.
  if (sound) {
    o.field(name, *sound);
  } else {
    o.field(name, "");
  }
}

}  // namespace

void add_state_fields(const Game& game, JsonObject& o) {
  const Globals& g = game.globals();
  o.field("Cancion", g.Cancion).field("Notas", g.Notas);
  sound_field(o, "Pista", g.Pista);
  sound_field(o, "Guitarras", g.Guitarras);
  // The latency, last in the chain, goes from microseconds to whole milliseconds, halves rounding
  // away from zero: 12500 becomes 12.5 and is written as 13.
  o.field("velocidad", g.velocidad)
      .field("desired_fps", g.desired_fps)
      .field("ContadorAciertos", g.ContadorAciertos)
      .field("Avance", g.Avance)
      .field("AvanceAcierto", g.AvanceAcierto)
      .field("Pixeles", g.Pixeles)
      .field("ValorNota", g.ValorNota)
      .field("efecto", g.efecto)
      .field("efecto2", g.efecto2)
      .field("efecto3", g.efecto3)
      .field("hue", g.hue)
      .field("Room", g.Room)
      .field("screen", game.runtime().screen())
      .field("notes", static_cast<std::int64_t>(game.note_count()))
      .field("offset_ms", game.ajustes().ajustes().desfase_ms)
      .field("latency_ms", static_cast<std::int64_t>(std::llround(
                               static_cast<double>(game.output_latency_us()) / 1000.0)));
}

}  // namespace trastes
