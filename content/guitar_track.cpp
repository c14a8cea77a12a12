#include "content/guitar_track.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "content/pluck_voice.h"
#include "content/random.h"
#include "content/song_style.h"
#include "content/track_level.h"
#include "content/track_timing.h"
#include "songs/chart.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

constexpr double kLongestNoteS = 1.4;  // a string rings at most this long before it is damped
constexpr double kPluckGain = 0.5;
constexpr double kRepeatBoost = 0.3;  // louder per extra entry of the same (lane, tick)

}  // namespace

std::vector<float> render_guitar_track(int song) {
  const SongInfo info = song_info(song).value();
  const Arrangement& arrangement = arrangement_of(song);
  const SongStyle& style = style_of(song);
  std::vector<float> track(static_cast<std::size_t>(length_samples(arrangement.track_length_us)));

  // Stacked entries of one (lane, tick) are one note, played louder.
  std::map<std::pair<int, int>, int> entries;  // (lane, tick) -> count, in lane then tick order
  for (const ChartEntry& entry : chart_of(song)) ++entries[{entry.lane, entry.tick}];

  Random random(0x6775'6974'6172ull + static_cast<std::uint64_t>(song));
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const auto [lane, tick] = it->first;
    const std::int64_t start = sample_at(hit_time_s(info, tick));
    // A string picked again stops ringing: the note lasts until the lane's next note.
    std::int64_t end = start + static_cast<std::int64_t>(kLongestNoteS * kTrackRateHz);
    if (const auto next = std::next(it); next != entries.end() && next->first.first == lane) {
      end = std::min(end, sample_at(hit_time_s(info, next->first.second)));
    }
    const double gain = kPluckGain * (1.0 + kRepeatBoost * (it->second - 1));
    const double frequency =
        midi_frequency_hz(lane_note(chord_at_tick(style, arrangement, tick), lane));
    add_pluck(track, start, end - start, frequency, gain, random);
  }
  scale_to_peak(track, kTrackPeak);
  return track;
}

}  // namespace trastes
