#pragma once

#include <optional>
#include <string>

namespace trastes {

/// The state several objects share, under the names the whole game uses.
struct Globals {
  int Cancion = 0;               ///< selected song, 1 to 10; 0 for none
  double Notas = 0;              ///< declared note count of the selected song
  std::optional<int> Pista;      ///< backing track's sound of the selected song; none when empty
  std::optional<int> Guitarras;  ///< guitar track's sound of the selected song; none when empty
  double velocidad = 0;          ///< note speed, pixels per tick
  double desired_fps = 0;        ///< tick rate, ticks per second
  double ContadorAciertos = 0;   ///< notes hit in the current run
  double Avance = 0;             ///< x at which the notes-passed bar ends
  double AvanceAcierto = 0;      ///< x at which the notes-hit bar ends
  double Pixeles = 0;            ///< full length of the track bars
  double ValorNota = 0;          ///< bar length per note, Pixeles / Notas
  int efecto = 0;                ///< hit effect running in lane 1
  int efecto2 = 0;               ///< hit effect running in lane 2
  int efecto3 = 0;               ///< hit effect running in lane 3
  double hue = 0;                ///< hue of the game screen's background, 0 to 255 and beyond
  std::string Room;              ///< tag of the current screen
};

/// Where the track bars start, in scene x.
inline constexpr double kBarStart = -192;

/// The bar length of one note for a bar of `full_length` and `notes` declared notes; 0 when no
/// song declares a count, so that bars stay put instead of dividing by zero.
inline double length_per_note(double full_length, double notes) {
  return notes > 0 ? full_length / notes : 0;
}

}  // namespace trastes
