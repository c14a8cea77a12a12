#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace trastes {

/// The game's frame clock on a real device. While the music plays, the music is the reference
/// for real time: the clock follows the playback position the audio device reports, smoothed
/// between the device's coarse updates with the monotonic clock, never running backwards, and
/// pulled back gently, not by a jump, when the two disagree. With no music it is the monotonic
/// clock. The notes keep moving by the real time of each frame; this clock says what real time is.
class MusicClock {
 public:
  /// How hard the clock is pulled towards the music: the share of the gap closed per frame, and
  /// the most the pull may change one frame's length.
  static constexpr double kPullShare = 0.5;
  static constexpr std::int64_t kMaxPullUs = 2000;
  /// Reports kept to measure how fast the device's clock runs against the machine's.
  static constexpr std::int64_t kRateWindowUs = 10'000'000;
  /// Reports that place the music now: a device reports the start of the block it plays, so the
  /// freshest of these, carried forward at the measured rate, is the closest to what is heard.
  static constexpr std::int64_t kPlaceWindowUs = 3'000'000;

  /// The clock's time at a frame that starts at `monotonic_us`. `music_us` is where the music
  /// stands then for the player's ear, in the music's own timeline, when a track plays: below 0
  /// at a song's start while its first sound is still on its way, when the clock stands still.
  std::int64_t frame_time_us(std::int64_t monotonic_us, std::optional<std::int64_t> music_us);

  /// The music (the track the clock follows) started playing from its start at `monotonic_us`,
  /// during the current frame: its timeline begins there on the clock.
  void music_started(std::int64_t monotonic_us);

  /// Skips time that must count for nothing (a pause): the next frame does not see it.
  void skip(std::int64_t monotonic_us);

 private:
  struct Report {
    std::int64_t monotonic_us;
    std::int64_t music_us;
  };
  /// Where the music stands at `monotonic_us`, from the reports so far.
  double music_at(std::int64_t monotonic_us) const;
  /// The device's rate against the machine's, measured over the kept reports.
  double rate() const;
  /// Keeps `report`, the newest, and lets go of those that fell out of the rate's window.
  void keep_report(const Report& report);
  /// Whether every kept report puts the music the same distance from the machine's clock, as a
  /// device that keeps exact time does. The rate is then exactly 1 and every report places the
  /// music alike, so neither needs a pass over the reports.
  bool steady() const { return steady_run_ == reports_.size(); }

  bool started_ = false;
  std::int64_t last_monotonic_us_ = 0;
  std::int64_t clock_us_ = 0;
  // Where the music's timeline lies on the clock: clock = music + music_offset_us_.
  std::optional<double> music_offset_us_;
  std::deque<Report> reports_;
  std::size_t steady_run_ = 0;  ///< the newest reports that put the music where the newest does
  bool placing_ = false;        ///< the next heard report places the clock on the music's timeline
};

}  // namespace trastes
