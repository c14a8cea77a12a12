/*
 * Checks how calibration_result turns the residuals of a player's taps, in milliseconds, into a
 * proposed offset, a count of taps kept and their spread.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/calibracion.h"

namespace trastes {
namespace {

// Each pair is a count and a value: {{12, 28}, {2, 32}} gives twelve 28s and then two 32s.
std::vector<double> taps(std::vector<std::pair<int, double>> runs) {
  std::vector<double> out;
  for (const auto& [count, ms] : runs) out.insert(out.end(), static_cast<std::size_t>(count), ms);
  return out;
}

// With fewer than ten taps in agreement no offset is proposed, though `kept` still counts them. A
// sum of 450 and 120 is held to 500.
TEST(CalibrationResult, TheMedianOfTheTapsThatAgreeAddsToTheOffsetInForce) {
  const struct {
    const char* name;
    std::vector<double> residuals;
    int current;
    std::optional<int> proposed;
    int kept;
  } cases[] = {
      {"steady taps", taps({{16, 30}}), 0, 30, 16},
      {"on top of the offset in force", taps({{16, 30}}), 20, 50, 16},
      {"slips far from the rest are left out", taps({{12, 28}, {2, 32}, {2, 390}}), 0, 28, 14},
      {"151 ms off is a slip, 150 is not", taps({{8, 0}, {4, 150}, {4, -151}}), 0, 0, 12},
      {"ten that agree are enough", taps({{10, -40}, {6, 300}}), 0, -40, 10},
      {"nine are not: ask again", taps({{9, -40}, {7, 300}}), 0, std::nullopt, 9},
      {"no taps at all", {}, 0, std::nullopt, 0},
      {"the offset stays in its range", taps({{16, 120}}), 450, 500, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CalibrationResult r = calibration_result(c.residuals, c.current);
    EXPECT_EQ(r.proposed_ms, c.proposed);
    EXPECT_EQ(r.kept, c.kept);
  }
  // Every tap lies 10 from the midpoint, 30, so the spread is 10 and not the 20 between the two
  // groups.
  EXPECT_EQ(calibration_result(taps({{8, 20}, {8, 40}}), 0).spread_ms, 10);
}

}  // namespace
}  // namespace trastes
