#include "songs/miniatura.h"

#include <string>

#include "common/menu_reset.h"
#include "engine/context.h"
#include "platform/renderer.h"
#include "songs/selection.h"
#include "songs/song_table.h"
#include "store/best_hits_store.h"

namespace trastes {

SongTile::SongTile(int song_number)
    : ImageObject(tile_image(song_number)),
      song(song_number),
      notas(song_info(song_number).value().declared_notes) {}

void SongTile::on_create(Context& ctx) {
  // The tile of song 8 also clears the selection as it is created.
  if (song == 8) menu_reset(ctx.g);
}

void SongTile::on_screen_start(Context& ctx) {
  // The tile of song 4 clears the selection again before it reads its best.
  if (song == 4) menu_reset(ctx.g);
  avance = ctx.store.best_hits_read(std::to_string(song));
  Pixeles = 200;
  ValorNota = Pixeles / notas;
  bar_length = ValorNota * avance;
}

void SongTile::on_draw(Context& ctx) {
  Renderer& d = ctx.draw;
  ImageObject::on_draw(ctx);
  d.set_alpha(0.7);
  d.set_colour(kBlack);
  d.draw_rectangle(x - 100, y - 100, x + 100, y - 70, false);
  d.set_colour({0, 255, 0});
  d.draw_rectangle(x - 100, y - 100, x - 100 + bar_length, y - 70, false);
  d.draw_rectangle(x - 100, y - 100, x + 100, y - 70, true);
  d.set_alpha(1);
}

void SongTile::on_press(Context& ctx) { select_song(ctx, song); }

}  // namespace trastes
