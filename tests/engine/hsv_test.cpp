#include <gtest/gtest.h>

#include "engine/hsv.h"

namespace trastes {
namespace {

// Worked by hand: six sectors of 42.5 hue each, on a scale where 255 is the full circle.
struct HsvCase {
  double hue, saturation, value;
  Rgb rgb;
};

class HsvColours : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvColours, MatchTheColourWorkedByHand) {
  const HsvCase& c = GetParam();
  EXPECT_EQ(hsv_colour(c.hue, c.saturation, c.value), c.rgb)
      << "hue " << c.hue << ", saturation " << c.saturation << ", value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HsvColours,
    ::testing::Values(HsvCase{0, 255, 255, {255, 0, 0}},         // red
                      HsvCase{42.5, 255, 255, {255, 255, 0}},    // yellow
                      HsvCase{85, 255, 255, {0, 255, 0}},        // green
                      HsvCase{127.5, 255, 255, {0, 255, 255}},   // cyan
                      HsvCase{170, 255, 255, {0, 0, 255}},       // blue
                      HsvCase{212.5, 255, 255, {255, 0, 255}},   // magenta
                      HsvCase{255, 255, 255, {255, 0, 0}},       // the full circle: red again
                      HsvCase{21.25, 255, 255, {255, 128, 0}},   // half way to yellow: 127.5 up
                      HsvCase{100, 0, 200, {200, 200, 200}},     // no saturation: grey
                      HsvCase{0, 255, 200, {200, 0, 0}},         // the background's value
                      HsvCase{1.5, 255, 200, {200, 7, 0}},       // its first frame: 200 × 9/255
                      HsvCase{85, 127.5, 255, {128, 255, 128}},  // half saturated green
                      // Above 255 a hue is taken modulo 256 first: 255.5 stays just past red,
                      // 256 + 85 is green again.
                      HsvCase{255.5, 255, 255, {255, 3, 0}}, HsvCase{341, 255, 255, {0, 255, 0}}));

}  // namespace
}  // namespace trastes
