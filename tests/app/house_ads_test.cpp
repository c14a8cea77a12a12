#include <gtest/gtest.h>

#include "app/house_ads.h"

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
  InputFrame in = down_at(270, 500);
  in.back_key = true;
  const InputFrame game = ads.take_touches(in, kDisplay);
  EXPECT_TRUE(game.touches.empty()) << "the game underneath sees nothing";
  EXPECT_FALSE(game.back_key);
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

TEST(HouseAds, TouchesDownBeforeTheInterstitialStillReachTheGameWhenLifted) {
  HouseAds ads(1);
  EXPECT_EQ(ads.take_touches(down_at(270, 500), kDisplay).touches.size(), 1u);
  ads.load_interstitial();
  ads.show_interstitial();
  EXPECT_EQ(ads.take_touches(up(), kDisplay).touches.size(), 1u);
}

}  // namespace
}  // namespace trastes
