// A page that loads its assets in stages holds a tap on a song still on its way, and lets it
// through, as the player made it, once the song's stages have arrived.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/asset_stages.h"
#include "app/staged_assets.h"
#include "common/screen_names.h"
#include "game/navigation.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// Down and up again on the tile of `song`: a finger's, at display pixels, or a script's
// `select`, at the plane's point.
InputFrame tap_on_tile(const Game& game, int song, TouchSpace space = TouchSpace::kDisplayPixels) {
  Point at = *game.song_tile(song);
  if (space == TouchSpace::kDisplayPixels) {
    const auto display = *game.plane_to_display(at.x, at.y);
    at = {display[0], display[1]};
  }
  return {{{0, TouchChange::Kind::kDown, at.x, at.y, space},
           {0, TouchChange::Kind::kUp, at.x, at.y, space}}};
}

struct Held : ::testing::Test {
  GameFixture f{0};
  StagedAssets assets{"."};
  TapHold hold;
  std::vector<std::vector<std::string>> hurried;
  InputFrame pass(InputFrame input) {
    return hold.pass(std::move(input), f.game, assets,
                     [this](const std::vector<std::string>& stages) { hurried.push_back(stages); });
  }
};

struct HeldTap : Held, ::testing::WithParamInterface<TouchSpace> {};

TEST_P(HeldTap, ATapOnASongOnItsWayWaitsForItsStagesThenStartsIt) {
  f.frames(2);
  ASSERT_TRUE(assets.arrived(kMenuStage, {}) == std::nullopt);
  EXPECT_TRUE(pass(tap_on_tile(f.game, 5, GetParam())).touches.empty());
  ASSERT_EQ(hurried, (std::vector<std::vector<std::string>>{{kSceneStage, song_stage(5)}}));
  EXPECT_EQ(hold.waiting_for(), (std::vector<std::string>{kSceneStage, song_stage(5)}));
  ASSERT_TRUE(assets.arrived(kSceneStage, {}) == std::nullopt);
  // Half of what it waits for is not enough; the game sees nothing meanwhile.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(pass({}).touches.empty());
    f.frame();
  }
  EXPECT_EQ(f.game.runtime().screen(), kFirstMenu.name);
  ASSERT_TRUE(assets.arrived(song_stage(5), {}) == std::nullopt);
  const InputFrame released = pass({});
  EXPECT_EQ(released.touches.size(), 2u);
  EXPECT_TRUE(hold.waiting_for().empty());
  f.frame(released);
  EXPECT_EQ(f.game.runtime().screen(), kGameScreen.name);
  EXPECT_EQ(f.game.globals().Cancion, 5);
}

INSTANTIATE_TEST_SUITE_P(FingerAndScript, HeldTap,
                         ::testing::Values(TouchSpace::kDisplayPixels, TouchSpace::kScenePlane),
                         [](const auto& space) {
                           return space.param == TouchSpace::kScenePlane ? "ScriptsSelect"
                                                                         : "FingersTap";
                         });

TEST_F(Held, ATapOnASongThatHasArrivedGoesStraightThrough) {
  f.frames(2);
  for (const std::string& stage : {std::string(kSceneStage), song_stage(2)}) {
    ASSERT_TRUE(assets.arrived(stage, {}) == std::nullopt);
  }
  EXPECT_EQ(pass(tap_on_tile(f.game, 2)).touches.size(), 2u);
  EXPECT_TRUE(hurried.empty());
}

TEST_F(Held, TheArrowWaitsForTheSceneTheSecondMenuIsDrawnFrom) {
  f.frames(2);
  // The right arrow, where the first menu shows it.
  Point arrow{};
  for (const auto& o : f.game.runtime().objects()) {
    if (dynamic_cast<const FlechaDerecha*>(o.get())) arrow = {o->x, o->y};
  }
  const auto at = *f.game.plane_to_display(arrow.x, arrow.y);
  const InputFrame tap{{{0, TouchChange::Kind::kDown, at[0], at[1], TouchSpace::kDisplayPixels},
                        {0, TouchChange::Kind::kUp, at[0], at[1], TouchSpace::kDisplayPixels}}};
  EXPECT_TRUE(pass(tap).touches.empty());
  EXPECT_EQ(hold.waiting_for(), (std::vector<std::string>{kSceneStage}));
  ASSERT_TRUE(assets.arrived(kSceneStage, {}) == std::nullopt);
  f.frame(pass({}));
  EXPECT_EQ(f.game.runtime().screen(), kSecondMenu.name);
  // With the scene there, a touch off the tiles goes straight through.
  EXPECT_EQ(pass(tap).touches.size(), 2u);
}

TEST_F(Held, TheBackKeyDropsAHeldTap) {
  f.frames(2);
  EXPECT_TRUE(pass(tap_on_tile(f.game, 3)).touches.empty());
  InputFrame back;
  back.back_key = true;
  const InputFrame passed = pass(back);
  EXPECT_TRUE(passed.back_key);
  EXPECT_TRUE(passed.touches.empty());
  EXPECT_TRUE(hold.waiting_for().empty());
  for (const std::string& stage : {std::string(kSceneStage), song_stage(3)}) {
    ASSERT_TRUE(assets.arrived(stage, {}) == std::nullopt);
  }
  EXPECT_TRUE(pass({}).touches.empty());
}

TEST(StagedAssets, AStageWithADamagedFileDoesNotArriveAndNamesIt) {
  const auto folder = std::filesystem::temp_directory_path() / "trastes_staged_assets_test";
  std::filesystem::create_directories(folder / "images");
  std::ofstream(folder / "images" / "3.png") << "not a picture";
  StagedAssets assets(folder);
  const std::vector<std::filesystem::path> files{"images/3.png"};
  const auto problem = assets.arrived(kMenuStage, files);
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->file, folder / "images" / "3.png");
  EXPECT_NE(problem->message.find("3.png"), std::string::npos) << problem->message;
  EXPECT_FALSE(assets.has(kMenuStage));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace trastes
