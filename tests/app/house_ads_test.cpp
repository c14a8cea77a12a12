#include <gtest/gtest.h>

#include "platform/house_ads/house_ads.h"

namespace trastes {
namespace {

constexpr DisplaySize kDisplay{540, 972};

InputFrame down_at(double x, double y, int device = 0) {
  InputFrame in;
  in.touches.push_back({device, TouchChange::Kind::kDown, x, y, TouchSpace::kDisplayPixels});
  return in;
}

InputFrame up(int device = 0) {
  InputFrame in;
  in.touches.push_back({device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kDisplayPixels});
  return in;
}

TEST(HouseAds, BannerIsTheStandardSizeScaledWithTheDensity) {
  EXPECT_EQ(HouseAds(1).banner_width(), 320);
  EXPECT_EQ(HouseAds(2.5).banner_width(), 800);
}

TEST(HouseAds, AShowWithNothingLoadedShowsNothing) {
  HouseAds ads(1);
  ads.show_interstitial();
  EXPECT_FALSE(ads.showing_interstitial());
  ads.load_interstitial();
  ads.show_interstitial();
  EXPECT_TRUE(ads.showing_interstitial());
}

TEST(HouseAds, TheInterstitialTakesEveryTouchUntilItsCloseButtonIsTapped) {
  HouseAds ads(1);
  ads.load_interstitial();
  ads.show_interstitial();
  const InputFrame game = ads.take_touches(down_at(270, 500), kDisplay);
  EXPECT_TRUE(game.touches.empty()) << "the game underneath sees nothing";
  EXPECT_TRUE(ads.take_touches(up(), kDisplay).touches.empty()) << "nor the lift of that touch";
  EXPECT_TRUE(ads.showing_interstitial());
  // The close button stands in the top-right corner, 48 pixels square, 16 from the edges.
  ads.take_touches(down_at(540 - 16 - 24, 16 + 24, 1), kDisplay);
  EXPECT_FALSE(ads.showing_interstitial());
  EXPECT_EQ(ads.take_touches(down_at(270, 500, 2), kDisplay).touches.size(), 1u);
}

TEST(HouseAds, TheBannerKeepsItsTouchesAndASecondAddKeepsOneBanner) {
  HouseAds ads(1);
  ads.add_banner("", 1, 110, 0);
  ads.add_banner("", 1, 0, 200);  // the one banner moves; no second appears where it was
  EXPECT_TRUE(ads.take_touches(down_at(10, 210), kDisplay).touches.empty());
  EXPECT_EQ(ads.take_touches(down_at(200, 20, 1), kDisplay).touches.size(), 1u);
  ads.move_banner(110, 0);
  EXPECT_TRUE(ads.take_touches(down_at(200, 20, 2), kDisplay).touches.empty());
}

// A lane key plays its lane wherever the banner stands: a banner as wide as a narrow window
// covers the top-left corner, where a lane key's position (lane 0, no y) would read.
TEST(HouseAds, TheBannerNeverTakesALaneKey) {
  HouseAds ads(2);
  ads.add_banner("", 1, 0, 0);
  InputFrame key;
  key.touches.push_back({0, TouchChange::Kind::kDown, 0, 0, TouchSpace::kLaneTarget});
  EXPECT_EQ(ads.take_touches(key, {480, 864}).touches.size(), 1u);
  EXPECT_TRUE(ads.take_touches(down_at(10, 10, 1), {480, 864}).touches.empty()) << "a finger";
}

TEST(HouseAds, TouchesDownBeforeTheInterstitialStillReachTheGameWhenLifted) {
  HouseAds ads(1);
  EXPECT_EQ(ads.take_touches(down_at(270, 500), kDisplay).touches.size(), 1u);
  ads.load_interstitial();
  ads.show_interstitial();
  EXPECT_EQ(ads.take_touches(up(), kDisplay).touches.size(), 1u);
}

TEST(HouseAds, TheBackKeyClosesTheInterstitialAndASecondReachesTheGame) {
  HouseAds ads(1);
  ads.load_interstitial();
  ads.show_interstitial();
  InputFrame back;
  back.back_key = true;
  EXPECT_FALSE(ads.take_touches(back, kDisplay).back_key) << "the game does not see it";
  EXPECT_FALSE(ads.showing_interstitial());
  EXPECT_TRUE(ads.take_touches(back, kDisplay).back_key);
}

// The close button stands in the top-right corner of the game's column, below the banner where
// the banner would cover it: a tap there closes the interstitial, a tap at the display's corner
// does not.
struct CloseCase {
  const char* name;
  DisplaySize display;
  double density;
  double close_x, close_y;  // a point of the close button
  double off_x, off_y;      // where the old corner button stood, outside it
};

class CloseButton : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseButton, StandsInTheGameColumnClearOfTheBanner) {
  const CloseCase& c = GetParam();
  HouseAds ads(c.density);
  const double banner_x = c.display.width_px / 2.0 - ads.banner_width() / 2;
  ads.add_banner("", 1, banner_x, 0);
  ads.load_interstitial();
  ads.show_interstitial();
  ads.take_touches(down_at(c.off_x, c.off_y), c.display);
  ads.take_touches(up(), c.display);
  EXPECT_TRUE(ads.showing_interstitial()) << "outside the button";
  ads.take_touches(down_at(c.close_x, c.close_y, 1), c.display);
  EXPECT_FALSE(ads.showing_interstitial()) << "on the button";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, CloseButton,
    ::testing::Values(
        // 1080 high: the column is 600 wide from x 660; the button spans x 1196 to 1244.
        CloseCase{"Landscape", {1920, 1080}, 1, 1220, 40, 1920 - 40, 40},
        // A 640-pixel banner covers the top 100 pixels: the button comes down to y 132 to 228.
        CloseCase{"UnderAWideBanner", {540, 972}, 2, 460, 180, 460, 60},
        // A tall phone: the column starts 226 down, below the 130-pixel banner already.
        CloseCase{"TallPhone", {1071, 2379}, 2.6, 960, 320, 1071 - 60, 60}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return param.param.name; });

}  // namespace
}  // namespace trastes
