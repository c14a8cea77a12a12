#pragma once

#include <string_view>

#include "common/image_object.h"
#include "common/object_type.h"
#include "common/series_name.h"
#include "songs/song_table.h"

namespace trastes {

/// A song's tile on a menu: its picture with a bar of the song's best hit count above it, scaled
/// by the song's declared note count from the song table; a press selects the song.
class SongTile : public ImageObject {
 public:
  explicit SongTile(int song);

  void on_create(Context& ctx) override;
  void on_screen_start(Context& ctx) override;
  void on_draw(Context& ctx) override;
  void on_press(Context& ctx) override;

  const int song;         ///< the tile's song, also its section in the store
  const double notas;     ///< the song's declared note count
  double Pixeles = 200;   ///< full length of the bar, pixels
  double ValorNota = 0;   ///< bar length per hit, pixels
  double avance = 0;      ///< the song's best hit count, read when the screen starts
  double bar_length = 0;  ///< pixels, ValorNota × avance
};

/// The tile of song `Song`, of object type `Type`; the songs' tiles are Miniatura, Miniatura2 to
/// Miniatura10.
template <int Song, ObjectType Type>
class Tile final : public SongTile {
  static_assert(Song >= 1 && Song <= kSongCount, "a tile shows one of the built-in songs");
  static constexpr SeriesName kSeries{"Miniatura", Song};

 public:
  static constexpr TypeId kType = type_id(Type);
  static constexpr std::string_view kName = kSeries.view();
  Tile() : SongTile(Song) {}
};

using Miniatura = Tile<1, ObjectType::Miniatura>;
using Miniatura2 = Tile<2, ObjectType::Miniatura2>;
using Miniatura3 = Tile<3, ObjectType::Miniatura3>;
using Miniatura4 = Tile<4, ObjectType::Miniatura4>;
using Miniatura5 = Tile<5, ObjectType::Miniatura5>;
using Miniatura6 = Tile<6, ObjectType::Miniatura6>;
using Miniatura7 = Tile<7, ObjectType::Miniatura7>;
using Miniatura8 = Tile<8, ObjectType::Miniatura8>;
using Miniatura9 = Tile<9, ObjectType::Miniatura9>;
using Miniatura10 = Tile<10, ObjectType::Miniatura10>;

}  // namespace trastes
