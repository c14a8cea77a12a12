#include "content/guitar_track.h"

#include <algorithm>
#include <cstdint>

#include "content/guitar_amp.h"
#include "content/guitar_melody.h"
#include "content/pluck_voice.h"
#include "content/random.h"
#include "content/reverb.h"
#include "content/song_style.h"
#include "content/track_timing.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

constexpr double kLongestNoteS = 2.5;   // a string rings at most this long before it is damped
constexpr double kChordNoteGain = 0.6;  // each string of a chord, against a single note
constexpr double kGuitarReverb = 0.5;   // of the song's room, for the guitar
constexpr std::int64_t kGraceSamples = kTrackRateHz / 20;       // picks closer than this
constexpr std::int64_t kGraceMuteSamples = kTrackRateHz / 100;  // mute before a grace note
constexpr double kGraceAccent = 1.2;
constexpr double kDrivenAmp = 3.0;                              // drives above this sustain
constexpr std::int64_t kDrivenMuteSamples = kTrackRateHz / 40;  // mute before the next pick

}  // namespace

std::vector<float> render_guitar_track(int song) {
  const SongInfo info = song_info(song).value();
  const SongStyle& style = style_of(song);
  std::vector<float> track(
      static_cast<std::size_t>(length_samples(arrangement_of(song).track_length_us)));
  const std::vector<GuitarPick> picks = guitar_picks(song);
  const PluckTone tone{style.guitar.ring_s, style.guitar.pick_brightness_hz};

  Random random(0x6775'6974'6172ull + static_cast<std::uint64_t>(song));
  // Through a driven amp a ringing string sustains as loud as a new pick: the hand mutes
  // each note a little before the next, so that every pick speaks.
  const std::int64_t mute = style.guitar.drive > kDrivenAmp ? kDrivenMuteSamples : 0;
  double previous_gain = 0.0;
  std::int64_t previous_start = -kTrackRateHz;
  for (std::size_t p = 0; p < picks.size(); ++p) {
    const std::int64_t start = sample_at(hit_time_s(info, picks[p].tick));
    // One hand: picking the next note stops the strings of this one; right before a grace
    // note it mutes them a little early, so the grace note is heard on its own.
    std::int64_t end = start + static_cast<std::int64_t>(kLongestNoteS * kTrackRateHz);
    if (p + 1 < picks.size()) {
      const std::int64_t next = sample_at(hit_time_s(info, picks[p + 1].tick));
      end = std::min(end, next - static_cast<std::int64_t>(
                                     next - start < kGraceSamples ? kGraceMuteSamples : mute));
    }
    double gain = picks[p].accent * (picks[p].notes.size() > 1 ? kChordNoteGain : 1.0);
    // A grace note is struck as hard as the note it hangs on.
    if (start - previous_start < kGraceSamples) gain = std::max(gain, kGraceAccent * previous_gain);
    for (const int note : picks[p].notes)
      add_pluck(track, start, end - start, midi_frequency_hz(note), gain, tone, random);
    previous_gain = gain * static_cast<double>(picks[p].notes.size());
    previous_start = start;
  }
  play_through_amp(track, style.guitar);
  const std::vector<float> dry = track;
  add_reverb(dry, track, style.room_size, kGuitarReverb * style.reverb_send);
  return track;
}

}  // namespace trastes
