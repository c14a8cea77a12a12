#pragma once

#include "common/globals.h"

namespace trastes {

/// What entering a menu clears: the song selection and the run's counters.
inline void menu_reset(Globals& g) {
  g.Pista.reset();
  g.Guitarras.reset();
  g.Cancion = 0;
  g.ContadorAciertos = 0;
  g.AvanceAcierto = kBarStart;
}

}  // namespace trastes
