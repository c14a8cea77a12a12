/*
 * Decides how the band plays one bar. The bar's section is looked up first, then a plain verse
 * feel is adjusted for the section's kind, and fills are added last because they depend on whether
 * a snare roll was chosen. Bars before the first note or the first section get a lead-in feel
 * instead. The result points into the given style, which must outlive it.
 */
#include "content/song_form.h"

namespace trastes {
namespace {

constexpr int kPhraseBars = 4;  // a small fill ends every phrase of this many bars

// Sections must be in ascending order, since a bar that none contains falls back to the last one.
// With 8-bar sections at bars 4 and 12, bar 3 gives null and bar 25 gives the second.
const SongSection* section_at(std::span<const SongSection> sections, long long bar) {
  for (const SongSection& section : sections) {
    if (bar >= section.first_bar && bar < section.first_bar + section.bars) return &section;
  }
  return sections.empty() || bar < sections.front().first_bar ? nullptr : &sections.back();
}

}  // namespace

BarFeel bar_feel(const SongStyle& style, std::span<const SongSection> sections, long long bar,
                 long long first_note_bar) {
  const SongSection* section = section_at(sections, bar);
  if (section == nullptr || bar < first_note_bar) {
    // The lead-in: the harmony alone at first, then the percussion, and a count-in bar
    // with a fill into the first note.
    const long long bars_left = first_note_bar - bar;
    // With the first note in bar 4, percussion enters in bar 2, and the hats and a one-beat fill
    // in bar 3.
    return {.patterns = &style.verse,
            .drums = 0.6,
            .kick_on_one_only = true,
            .snare = false,
            .hats = bars_left <= 1,
            .percussion = bars_left <= 2,
            .held_bass = false,
            .held_chords = true,
            .bass = 0.0,
            .harmony = 0.7,
            .crash = false,
            .fill_beats = bars_left == 1 ? 1 : 0,
            .snare_roll = false};
  }
  // Phrases are counted from the section's start, so a 6-bar section ends a phrase at index 3 and
  // closes at index 5.
  const long long in_section = bar - section->first_bar;
  const bool last_bar = in_section == section->bars - 1;
  const bool phrase_end = in_section % kPhraseBars == kPhraseBars - 1;
  BarFeel feel{.patterns = &style.verse,
               .drums = 0.9,
               .kick_on_one_only = false,
               .snare = true,
               .hats = true,
               .percussion = false,
               .held_bass = false,
               .held_chords = false,
               .bass = 0.9,
               .harmony = 0.8,
               .crash = false,
               .fill_beats = 0,
               .snare_roll = false};
  switch (section->kind) {
    case SectionKind::kIntro:
      feel.drums = 0.75;
      feel.snare = false;
      feel.percussion = true;
      feel.held_bass = true;
      feel.bass = 0.7;
      feel.harmony = 0.85;
      feel.crash = in_section == 0;
      break;
    case SectionKind::kVerse:
      feel.harmony = 0.7;
      break;
    case SectionKind::kBuild:
      feel.percussion = true;
      // Climbs by equal steps without reaching 1.0: over 8 bars it goes from 0.8 to 0.975.
      feel.harmony = 0.8 + 0.2 * static_cast<double>(in_section) / section->bars;
      feel.snare_roll = last_bar;
      break;
    case SectionKind::kChorus:
    case SectionKind::kFinalChorus:
      feel.patterns = &style.chorus;
      feel.drums = 1.0;
      feel.percussion = true;
      feel.bass = 1.0;
      feel.harmony = section->kind == SectionKind::kFinalChorus ? 1.1 : 1.0;
      feel.crash = in_section == 0 ||
                   (section->kind == SectionKind::kFinalChorus && in_section % kPhraseBars == 0);
      break;
    case SectionKind::kBreakdown:
      // The bass drops out and the kit thins to a pulse under held chords.
      feel.drums = 0.5;
      feel.kick_on_one_only = true;
      feel.snare = false;
      feel.hats = false;
      feel.percussion = true;
      feel.held_chords = true;
      feel.bass = 0.0;
      feel.harmony = 0.7;
      break;
  }
  // Fills lead from phrase to phrase; the one closing the break brings the band back.
  if (!feel.snare_roll) {
    // Tested before the phrase end, so the last bar of a 4-bar section gets two beats, not one. A
    // one-bar section gets no fill.
    if (last_bar && section->bars >= 2) {
      feel.fill_beats = 2;
    } else if (phrase_end && section->kind != SectionKind::kBreakdown) {
      feel.fill_beats = 1;
    }
  }
  return feel;
}

}  // namespace trastes
