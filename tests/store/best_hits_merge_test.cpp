/*
 * Checks a merge of two copies of the bests, one held by this tab and one saved meanwhile by
 * another, comparing each result byte for byte. A saved copy that can be read is the base, so its
 * comments, order and line ends stay.
 */
#include "store/best_hits_merge.h"

#include <gtest/gtest.h>

#include <string>

namespace trastes {
namespace {

using namespace std::string_literals;

TEST(BestHitsMerge, TwoTabsSavesKeepTheGreaterBestOfEverySong) {
  const struct {
    const char* what;
    std::string ours;
    std::string saved;  // by the other tab, since this one loaded
    std::string kept;
  } cases[] = {
      {"each tab a song of its own", "[3]\naciertos=41\n", "; mine\n[5]\naciertos=9\n",
       "; mine\n[5]\naciertos=9\n[3]\naciertos=41\n"},
      {"the greater of each song, either way", "[3]\naciertos=60\n[5]\naciertos=2\n",
       "[3]\naciertos=50\n[5]\naciertos=9\n", "[3]\naciertos=60\n[5]\naciertos=9\n"},
      {"equal bests change nothing", "[3]\naciertos=50\n", "[3]\r\naciertos=50\r\n",
       "[3]\r\naciertos=50\r\n"},
      {"nothing saved yet", "[3]\naciertos=41\n", "", "[3]\naciertos=41\n"},
      {"a value of ours that is not a number", "[3]\naciertos=lots\n[4]\nx=1\n",
       "[3]\naciertos=5\n", "[3]\naciertos=5\n"},
      {"a saved copy the game cannot read", "[3]\naciertos=41\n", "\xFF\xFE[\0"s,
       "[3]\naciertos=41\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Neither copy wins whole: song 3 takes our 60 over the saved 50, while song 5 keeps the saved
    // 9 over our 2.
    EXPECT_EQ(merge_best_hits(c.ours, c.saved), c.kept);
  }
}

}  // namespace
}  // namespace trastes
