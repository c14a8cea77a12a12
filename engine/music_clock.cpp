#include "engine/music_clock.h"

#include <algorithm>
#include <cmath>

namespace trastes {
namespace {

std::int64_t lead_of(std::int64_t music_us, std::int64_t monotonic_us) {
  return music_us - monotonic_us;
}

}  // namespace

double MusicClock::rate() const {
  if (reports_.size() < 2 ||
      reports_.back().monotonic_us - reports_.front().monotonic_us < kPlaceWindowUs) {
    return 1;
  }
  // Steady reports give the music the very sums they give the machine's clock, and the least
  // squares below would come to exactly 1.
  if (steady()) return 1;
  // Least squares over the kept reports, relative to the first for precision.
  const Report& origin = reports_.front();
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Report& r : reports_) {
    const double x = static_cast<double>(r.monotonic_us - origin.monotonic_us);
    const double y = static_cast<double>(r.music_us - origin.music_us);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double n = static_cast<double>(reports_.size());
  const double denominator = n * sxx - sx * sx;
  return denominator > 0 ? (n * sxy - sx * sy) / denominator : 1;
}

double MusicClock::music_at(std::int64_t monotonic_us) const {
  const double r = rate();
  double best = -INFINITY;
  for (auto it = reports_.rbegin(); it != reports_.rend(); ++it) {
    if (monotonic_us - it->monotonic_us > kPlaceWindowUs) break;
    best = std::max(best, static_cast<double>(it->music_us) +
                              r * static_cast<double>(monotonic_us - it->monotonic_us));
    // Steady reports, carried forward at the rate of exactly 1, all land on the same whole
    // microsecond (well within a double's exact integers): the newest stands for them all.
    if (steady()) break;
  }
  return best;
}

std::int64_t MusicClock::frame_time_us(std::int64_t monotonic_us,
                                       std::optional<std::int64_t> music_us) {
  if (!started_) {
    started_ = true;
    last_monotonic_us_ = monotonic_us;
    return clock_us_;
  }
  const std::int64_t step = std::max<std::int64_t>(0, monotonic_us - last_monotonic_us_);
  last_monotonic_us_ = monotonic_us;
  double next = static_cast<double>(clock_us_ + step);

  if (!music_us) {
    placing_ = false;
    music_offset_us_.reset();
    reports_.clear();
    steady_run_ = 0;
  } else {
    keep_report({monotonic_us, *music_us});
    const double music_now = music_at(monotonic_us);
    // Music the clock did not see start is taken as it stands.
    if (!music_offset_us_) music_offset_us_ = next - music_now;
    if (music_now < 0) {
      // Nothing of the song is heard yet: the notes wait for it, and its timeline starts on the
      // clock when its first sound reaches the ear.
      placing_ = true;
      music_offset_us_ = static_cast<double>(clock_us_);
      return clock_us_;
    }
    if (placing_) {
      // The song's first heard moment: the clock stands where the ear is, whichever way the
      // offset and the latency put it.
      placing_ = false;
      next = music_now + *music_offset_us_;
    } else {
      const double gap = music_now + *music_offset_us_ - next;
      next += std::clamp(gap * kPullShare, -double(kMaxPullUs), double(kMaxPullUs));
    }
  }
  clock_us_ = std::max(clock_us_, static_cast<std::int64_t>(std::llround(next)));
  return clock_us_;
}

void MusicClock::keep_report(const Report& report) {
  const bool alike =
      !reports_.empty() && lead_of(reports_.back().music_us, reports_.back().monotonic_us) ==
                               lead_of(report.music_us, report.monotonic_us);
  steady_run_ = alike ? steady_run_ + 1 : 1;
  reports_.push_back(report);
  while (report.monotonic_us - reports_.front().monotonic_us > kRateWindowUs) reports_.pop_front();
  steady_run_ = std::min(steady_run_, reports_.size());
}

void MusicClock::music_started(std::int64_t monotonic_us) {
  placing_ = true;
  music_offset_us_ = static_cast<double>(clock_us_ + (monotonic_us - last_monotonic_us_));
  reports_.clear();
  steady_run_ = 0;
}

void MusicClock::skip(std::int64_t monotonic_us) {
  // The music was paused as well: shift what it reported so that the pause never happened.
  const std::int64_t paused = monotonic_us - last_monotonic_us_;
  for (Report& r : reports_) r.monotonic_us += paused;
  last_monotonic_us_ = monotonic_us;
}

}  // namespace trastes
