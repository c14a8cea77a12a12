// How the chart's sections arrange the band: the lead-in, the break, the choruses and the
// fills; and that every style's rhythms fit its song's bars.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "content/song_form.h"
#include "content/song_style.h"
#include "songs/chart.h"

namespace trastes {
namespace {

// Kind, first bar and number of bars. The sections follow each other without gaps: bars 3 to 6, 7
// to 10, 11 to 12 and 13 to 20. Bars 0 to 2 belong to none of them and form the lead-in.
constexpr std::array<SongSection, 4> kSections{{
    {SectionKind::kIntro, 3, 4},
    {SectionKind::kChorus, 7, 4},
    {SectionKind::kBreakdown, 11, 2},
    {SectionKind::kFinalChorus, 13, 8},
}};
constexpr long long kFirstNoteBar = 3;

TEST(BarFeel, EachSectionChangesTheBand) {
  const SongStyle& style = style_of(1);
  // One bar and what the band should do in it; `what` is printed when a check fails.
  struct Case {
    long long bar;
    std::string_view what;
    bool chorus_rhythm, snare, bass, crash;
    int fill_beats;
  };
  // The bars sit on section edges, where the feel changes. The final chorus also divides into
  // phrases of four bars: 13 to 16 ends with a fill, and 17 opens the next with a crash.
  for (const Case c : {
           Case{0, "first lead-in bar: the harmony alone", false, false, false, false, 0},
           Case{2, "last lead-in bar: the count-in fill", false, false, false, false, 1},
           Case{3, "the intro: no backbeat yet", false, false, true, true, 0},
           Case{6, "the intro's last bar leads on", false, false, true, false, 2},
           Case{7, "the chorus opens with a crash", true, true, true, true, 0},
           Case{11, "the break: no snare, no bass", false, false, false, false, 0},
           Case{12, "the break's last bar brings the band back", false, false, false, false, 2},
           Case{13, "the final chorus", true, true, true, true, 0},
           Case{16, "a phrase end in the final chorus", true, true, true, false, 1},
           Case{17, "the final chorus crashes each phrase", true, true, true, true, 0},
       }) {
    const BarFeel feel = bar_feel(style, kSections, c.bar, kFirstNoteBar);
    // Compares addresses, not contents: the feel must point into this very style, so a copy of the
    // chorus patterns would not count.
    EXPECT_EQ(feel.patterns == &style.chorus, c.chorus_rhythm) << c.what;
    EXPECT_EQ(feel.snare, c.snare) << c.what;
    // The bass is a level, and the table only says whether it sounds at all.
    EXPECT_EQ(feel.bass > 0.0, c.bass) << c.what;
    EXPECT_EQ(feel.crash, c.crash) << c.what;
    EXPECT_EQ(feel.fill_beats, c.fill_beats) << c.what;
    EXPECT_GT(feel.harmony, 0.0) << c.what << ": the harmony always plays";
  }
  EXPECT_TRUE(bar_feel(style, kSections, 11, kFirstNoteBar).kick_on_one_only);
  EXPECT_TRUE(bar_feel(style, kSections, 0, kFirstNoteBar).held_chords);
}

TEST(BarFeel, TheBuildRollsIntoTheChorus) {
  // The build covers bars 0 to 2 and the chorus opens at bar 3, so the roll belongs in bar 2 and
  // not yet in bar 1. The first note is in bar 0, which leaves no lead-in.
  constexpr std::array<SongSection, 2> sections{{
      {SectionKind::kBuild, 0, 3},
      {SectionKind::kChorus, 3, 4},
  }};
  const SongStyle& style = style_of(2);
  EXPECT_FALSE(bar_feel(style, sections, 1, 0).snare_roll);
  EXPECT_TRUE(bar_feel(style, sections, 2, 0).snare_roll);
  EXPECT_EQ(bar_feel(style, sections, 2, 0).fill_beats, 0) << "the roll is the fill";
}

TEST(SongStyles, EveryRhythmFillsItsSongsBar) {
  for (int song = 1; song <= 10; ++song) {
    const Arrangement& a = arrangement_of(song);
    // Each character of a rhythm line stands for one step, so 4 steps per beat and 4 beats need 16
    // characters, and a bar of 3 beats needs 12.
    const auto bar_steps = static_cast<std::size_t>(a.steps_per_beat * a.beats_per_bar);
    const SongStyle& style = style_of(song);
    for (const Patterns* p : {&style.verse, &style.chorus}) {
      for (const std::string_view line : {p->kick, p->snare, p->hat, p->perc, p->bass, p->harmony})
        EXPECT_EQ(line.size(), bar_steps) << "song " << song << ": " << line;
      // Index 0 is the bar's first step, the downbeat at which the BackingTrack test listens for a
      // kick.
      EXPECT_EQ(p->kick[0], 'x') << "song " << song << ": every bar's downbeat has its kick";
    }
  }
}

}  // namespace
}  // namespace trastes
