// The object types built from templates (the lanes' notes and targets, the songs' tiles): the
// names the game's output knows them by, the classes the runtime builds for their numbers, and
// the song table's figures the tiles take.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/series_name.h"
#include "play/cilindro.h"
#include "play/nota.h"
#include "songs/miniatura.h"
#include "songs/song_table.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

static_assert(SeriesName("Nota", 1).view() == "Nota");
static_assert(SeriesName("Nota", 3).view() == "Nota3");
static_assert(SeriesName("Miniatura", 10).view() == "Miniatura10");
static_assert(SeriesName("Pista", 507).view() == "Pista507");

TEST(ObjectTypes, SeriesMembersGoByTheGamesNames) {
  GameFixture f(0);
  const std::pair<TypeId, std::string_view> names[] = {
      {Nota::kType, "Nota"},
      {Nota2::kType, "Nota2"},
      {Nota3::kType, "Nota3"},
      {Cilindro::kType, "Cilindro"},
      {Cilindro2::kType, "Cilindro2"},
      {Cilindro3::kType, "Cilindro3"},
      {Miniatura::kType, "Miniatura"},
      {Miniatura2::kType, "Miniatura2"},
      {Miniatura9::kType, "Miniatura9"},
      {Miniatura10::kType, "Miniatura10"},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(f.game.runtime().type_name(type), name);
}

// The runtime builds, for each type's number, an object of that very class.
template <class T>
void expect_built_from_its_number(Runtime& rt) {
  Object& o = rt.create(T::kType, 0, 0);
  EXPECT_NE(dynamic_cast<T*>(&o), nullptr) << T::kName;
  rt.remove(o);
}

template <class... Types>
void expect_built_from_their_numbers(Runtime& rt) {
  (expect_built_from_its_number<Types>(rt), ...);
}

TEST(ObjectTypes, EachNumberBuildsItsOwnClass) {
  GameFixture f(0);
  expect_built_from_their_numbers<Nota, Nota2, Nota3, Cilindro, Cilindro2, Cilindro3, Miniatura,
                                  Miniatura2, Miniatura3, Miniatura4, Miniatura5, Miniatura6,
                                  Miniatura7, Miniatura8, Miniatura9, Miniatura10>(
      f.game.runtime());
}

// Each tile's bar is scaled by its own song's declared count in the song table: a best of that
// count fills it, on both menus.
TEST(ObjectTypes, ATileTakesItsSongsDeclaredCountFromTheSongTable) {
  std::string bests;
  for (int song = 1; song <= kSongCount; ++song) {
    bests += "[" + std::to_string(song) +
             "]\naciertos=" + std::to_string(song_info(song)->declared_notes) + "\n";
  }
  auto files = std::make_unique<MemoryFiles>();
  files->write_atomic("Canciones.ini", bests);
  GameFixture f(0, std::move(files));
  std::vector<int> songs_seen;
  const auto expect_full_bars = [&] {
    for (const auto& o : f.game.runtime().objects()) {
      const auto* tile = dynamic_cast<const SongTile*>(o.get());
      if (!tile) continue;
      songs_seen.push_back(tile->song);
      EXPECT_NEAR(tile->bar_length, tile->Pixeles, 1e-9) << "song " << tile->song;
    }
  };
  f.frame();
  expect_full_bars();
  ASSERT_EQ(f.run_script("tap 0 425 485\nframes 2\n"), RunEnd::kScript);
  ASSERT_EQ(f.game.runtime().screen(), "Menu2");
  expect_full_bars();
  EXPECT_EQ(songs_seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace trastes
