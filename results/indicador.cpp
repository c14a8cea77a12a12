#include "results/indicador.h"

#include "common/globals.h"
#include "engine/context.h"
#include "platform/renderer.h"

namespace trastes {

void Indicador::on_create(Context& ctx) {
  inicio = 0;
  incrementar = 2;
  notas1 = ctx.g.Notas;
  Pixeles = 400;
  // Reached before any song was chosen, there is no count to divide by: the bar stays empty.
  ValorNota = length_per_note(Pixeles, notas1);
  avance2 = ValorNota * ctx.g.ContadorAciertos;
}

void Indicador::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  d.set_alpha(0.7);
  d.set_colour(kBlack);
  d.draw_rectangle(x - 200, y + 20, x + 200, y + 60, false);
  double length = avance2;
  if (inicio < avance2) {
    inicio += incrementar;
    length = inicio;
  }
  d.set_alpha(1);
  d.set_colour({0, 255, 0});
  d.draw_rectangle(x - 200, y + 20, x - 200 + length, y + 60, false);
  d.set_alpha(1);
}

}  // namespace trastes
