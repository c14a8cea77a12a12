/*
 * Tests the ads from two sides. The banner and network tests run a script through GameFixture and
 * then compare the events it recorded, so they check order and position as reported. The unit
 * tests call check_ad_units and load_settings directly with made-up identifiers and look for the
 * setting's name in the message.
 */
#include <gtest/gtest.h>

#include "ads/ad_units.h"
#include "app/settings_source.h"
#include "tests/support/game_fixture.h"

namespace trastes {
namespace {

using testing::GameFixture;

// The x of every banner_move event, in order.
std::vector<double> banner_moves(const GameFixture& f) {
  std::vector<double> xs;
  for (const auto& e : f.events("ad")) {
    if (e["op"].string() != "banner_move") continue;
    // A failed check here does not stop the collection, so the caller still compares the full list
    // of x values.
    EXPECT_EQ(e["y"].number(), 0) << e;
    xs.push_back(e["x"].number());
  }
  return xs;
}

TEST(Banner, StaysCentredAtTheTopAndFollowsTheDisplayWidth) {
  GameFixture f(0);
  ASSERT_EQ(f.run_script("display 1080 1920\nframes 3\ndisplay 300 600\nframes 2\n"),
            RunEnd::kScript);
  // Both positions fit (width - 320) / 2: 1080 gives 380 and 300 gives -10, so a display narrower
  // than the banner gets a negative x rather than 0. There is one move per frame, three and then
  // two.
  EXPECT_EQ(banner_moves(f), (std::vector<double>{380, 380, 380, -10, -10}));
}

TEST(Ads, ARunCallsTheNetworkInTheOrderOfThePlacement) {
  GameFixture f(0);
  ASSERT_EQ(f.run_script("frames 2\nselect 2\nautoplay on\nuntil RoomResumen\nframes 1\n"),
            RunEnd::kScript);
  // Ad calls and screen entries in order, repeats of one call folded. A screen's objects make
  // their calls as they are created, just before the screen's entry is reported.
  std::vector<std::string> seen;
  for (const auto& e : f.all_events()) {
    const std::string& event = e["event"].string();
    if (event != "screen" && event != "ad") continue;
    const std::string& item = event == "screen" ? e["screen"].string() : e["op"].string();
    // Only neighbours are folded. A banner_move in each frame counts once, but one that came back
    // after "load" would be a new item and fail the comparison.
    if (seen.empty() || seen.back() != item) seen.push_back(item);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"init", "banner_add", "room1", "banner_move", "load",
                                            "room3", "show", "RoomResumen"}));
}

TEST(AdUnits, AreCheckedForTheNetworksForm) {
  const std::string pub = std::string(kAdUnitPrefix) + "1234567890123456/";
  struct Case {
    std::string init, banner;
    const char* problem;  // a part of the message, or nullptr when the settings are fine
  };
  // The accepted rows show that either setting may be empty. The rejected ones each break one
  // rule: 9 or 11 digits after the slash instead of 10, another prefix, a letter among the digits,
  // a publisher of 15 digits instead of 16, or two well-formed units whose publishers differ.
  const Case cases[] = {
      {"", "", nullptr},
      {pub + "0123456789", pub + "9876543210", nullptr},
      {pub + "0123456789", "", nullptr},
      {pub + "012345678", "", "ad_init_unit_id"},
      {"", pub + "01234567890", "ad_banner_unit_id"},
      {"xx-app-pub-1234567890123456/0123456789", "", "ad_init_unit_id"},
      {pub + "01234567a9", "", "ad_init_unit_id"},
      {std::string(kAdUnitPrefix) + "123456789012345/0123456789", "", "ad_init_unit_id"},
      {pub + "0123456789", std::string(kAdUnitPrefix) + "6543210987654321/0123456789",
       "different publishers"},
  };
  for (const Case& c : cases) {
    const auto problem = check_ad_units(Settings{c.init, c.banner});
    if (!c.problem) {
      // The message is built only when the expectation fails, which is when problem holds a value,
      // so the dereference is valid.
      EXPECT_FALSE(problem.has_value()) << c.init << " " << c.banner << ": " << *problem;
    } else {
      ASSERT_TRUE(problem.has_value()) << c.init << " " << c.banner;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

TEST(AdUnits, TheEnvironmentOverridesTheBuildAndIsChecked) {
  const std::string unit = std::string(kAdUnitPrefix) + "1234567890123456/0123456789";
  // The lookup answers for one name and returns nothing for the others, so the test does not
  // depend on the real environment.
  const auto good = load_settings([&](const std::string& name) -> std::optional<std::string> {
    if (name == "TRASTES_AD_BANNER_UNIT_ID") return unit;
    return std::nullopt;
  });
  ASSERT_TRUE(std::holds_alternative<Settings>(good));
  EXPECT_EQ(std::get<Settings>(good).ad_banner_unit_id, unit);
  const auto bad = load_settings([](const std::string& name) -> std::optional<std::string> {
    if (name == "TRASTES_AD_INIT_UNIT_ID") return "my-unit";
    return std::nullopt;
  });
  ASSERT_TRUE(std::holds_alternative<std::string>(bad));
  // The message must name the setting, not the environment variable that supplied it.
  EXPECT_NE(std::get<std::string>(bad).find("ad_init_unit_id"), std::string::npos);
}

}  // namespace
}  // namespace trastes
