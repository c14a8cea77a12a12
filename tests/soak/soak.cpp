// A long run of the whole game on the headless backend: every song in turn, played by seeded
// random touches, with back presses, retries and long frames. It fails unless every song it
// starts reaches the game screen, every song played to its end counts hits, and the game keeps
// its memory: the peak of the last window of the run may be at most 10 % above the peak of the
// first. A window is a tenth of the run, or an hour once the run lasts ten hours or more; each
// must hold enough samples to compare, so a run too short to tell fails rather than passes.
// Built with the sanitizers it also checks that nothing goes wrong along the way.
//
//   soak [--hours H] [--seed N]      (default 0.25 hours, seed 1)
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/headless_game.h"
#include "common/images.h"
#include "platform/headless/memory_files.h"
#include "songs/miniatura.h"

namespace trastes {
namespace {

constexpr std::int64_t kHourUs = 3'600'000'000;
// Resident memory is read this often, in virtual time.
constexpr std::int64_t kSampleEveryUs = 5'000'000;
constexpr double kSamplesPerHour = static_cast<double>(kHourUs / kSampleEveryUs);
// Fewer samples than this in a window say nothing about its peak.
constexpr std::size_t kMinSamplesPerWindow = 10;
constexpr double kMaxGrowth = 1.10;

// Resident memory of this process now, in kB.
long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

InputFrame tap_at(int device, double x, double y) {
  InputFrame in;
  in.touches.push_back({device, TouchChange::Kind::kDown, x, y, TouchSpace::kScenePlane});
  return in;
}

// A finger lifts where it last touched.
TouchChange lift_of(int device) {
  return {device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition};
}

InputFrame lift(int device) {
  InputFrame in;
  in.touches.push_back(lift_of(device));
  return in;
}

struct Sample {
  std::int64_t at_us;
  long kb;
};

// The peak of the samples taken in [from_us, to_us) and how many there were.
struct Peak {
  long kb = 0;
  std::size_t samples = 0;
};

Peak peak_between(const std::vector<Sample>& samples, std::int64_t from_us, std::int64_t to_us) {
  Peak p;
  for (const Sample& s : samples) {
    if (s.at_us < from_us || s.at_us >= to_us) continue;
    p.kb = std::max(p.kb, s.kb);
    ++p.samples;
  }
  return p;
}

class Soak {
 public:
  Soak(double hours, std::uint64_t seed)
      : hours_(hours), random_(seed), h_(std::make_unique<MemoryFiles>(), nullptr, seed) {}

  int run() {
    // The samples' own memory is taken and written before the first sample, so that the soak's
    // record of the run does not count as the game's growth (on a ten-hour run it would be a
    // few per cent). An hour to spare covers the songs played past the planned end.
    samples_.resize(static_cast<std::size_t>((hours_ + 1) * kSamplesPerHour));
    samples_.clear();
    h_.game.start(0);
    sample_memory();
    int song = 1;
    const auto end_us = static_cast<std::int64_t>(hours_ * static_cast<double>(kHourUs));
    while (h_.now_us() < end_us) {
      play_song(song);
      song = song % 10 + 1;
      if (h_.game.runtime().ended()) {
        std::cerr << "soak: the game ended on its own\n";
        return 1;
      }
    }
    return report();
  }

 private:
  // Prints the figures and checks each; 1 when any is wrong.
  int report() const {
    const std::int64_t run_us = h_.now_us();
    const std::int64_t window_us = std::min(kHourUs, run_us / 10);
    const Peak first = peak_between(samples_, 0, window_us);
    const Peak last = peak_between(samples_, run_us - window_us, run_us + 1);
    std::printf(
        "virtual hours %.2f, songs started %ld, reached the game screen %ld, played to the end "
        "%ld, hits %ld; peak memory of the first %.1f virtual minutes %ld kB (%zu samples), of "
        "the last %ld kB (%zu samples)\n",
        static_cast<double>(run_us) / static_cast<double>(kHourUs), songs_started_, songs_reached_,
        songs_ended_, hits_, static_cast<double>(window_us) / 60e6, first.kb, first.samples,
        last.kb, last.samples);
    int failures = 0;
    const auto fail = [&](const std::string& why) {
      std::cerr << "soak: " << why << "\n";
      ++failures;
    };
    if (songs_started_ == 0) fail("no song was started");
    if (songs_reached_ != songs_started_) {
      fail(std::to_string(songs_started_ - songs_reached_) +
           " of the songs started never reached the game screen");
    }
    if (songs_ended_ == 0) fail("no song was played to its end");
    for (const int song : songs_without_hits_) {
      fail("song " + std::to_string(song) + " was played to its end without a hit counted");
    }
    if (first.samples < kMinSamplesPerWindow || last.samples < kMinSamplesPerWindow) {
      fail("the run is too short to compare its first and last memory");
    } else if (first.kb <= 0 || last.kb <= 0) {
      fail("the resident memory of the process cannot be read");
    } else if (static_cast<double>(last.kb) > kMaxGrowth * static_cast<double>(first.kb)) {
      fail("memory grew from " + std::to_string(first.kb) + " kB to " + std::to_string(last.kb) +
           " kB, more than 10 %");
    }
    return failures == 0 ? 0 : 1;
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  void sample_memory() {
    samples_.push_back({h_.now_us(), resident_kb()});
    next_sample_us_ = h_.now_us() + kSampleEveryUs;
  }

  void frame(const InputFrame& in = {}) {
    // Now and then a frame comes late.
    if (chance(0.002)) {
      h_.frame(in, std::uniform_int_distribution<std::int64_t>(50'000, 800'000)(random_));
    } else {
      h_.frame(in);
    }
    if (h_.now_us() >= next_sample_us_) sample_memory();
  }

  // Taps a point of the current screen for one frame.
  void tap(double x, double y) {
    frame(tap_at(0, x, y));
    frame(lift(0));
  }

  // From wherever the game stands, to a menu that shows `song`'s tile, then into the song.
  void play_song(int song) {
    Runtime& rt = h_.game.runtime();
    for (int tries = 0; tries < 10 && rt.screen() != "room3"; ++tries) {
      if (rt.screen() == "RoomResumen") tap(330, 600);  // the menu button
      if (rt.screen() == "room1" && song > 5) tap(425, 485);
      if (rt.screen() == "Menu2" && song <= 5) tap(55, 485);
      for (const auto& o : rt.objects()) {
        const auto* tile = dynamic_cast<const SongTile*>(o.get());
        if (tile && !tile->removed() && tile->song == song) {
          tap(tile->x, tile->y);
          break;
        }
      }
    }
    ++songs_started_;
    if (rt.screen() != "room3" || h_.game.globals().Cancion != song) {
      std::cerr << "soak: song " << song << " did not start; the game stands on " << rt.screen()
                << "\n";
      return;
    }
    ++songs_reached_;
    // Random play: touches on the lanes near the hit line, now and then the back key. The hit
    // count survives the song's end into the results, and the back key clears it.
    double song_hits = 0;
    while (rt.screen() == "room3") {
      InputFrame in;
      for (int d = 0; d < kTouchDevices; ++d) {
        if (rt.touches().device(d).down && chance(0.5)) {
          in.touches.push_back(lift_of(d));
        } else if (!rt.touches().device(d).down && chance(0.15)) {
          const double lane_x = 96 + 144 * std::uniform_int_distribution<int>(0, 2)(random_);
          const double y = std::uniform_real_distribution<double>(600, 820)(random_);
          in.touches.push_back({d, TouchChange::Kind::kDown, lane_x, y, TouchSpace::kScenePlane});
        }
      }
      in.back_key = chance(0.0002);
      frame(in);
      if (rt.screen() != "room1") song_hits = h_.game.globals().ContadorAciertos;
    }
    hits_ += static_cast<long>(song_hits);
    if (rt.screen() == "RoomResumen") {
      ++songs_ended_;
      if (song_hits == 0) songs_without_hits_.push_back(song);
    }
    // The fingers still down at the song's end lift together in the next frame, as a player's do.
    // Lifted one a frame, those left down would stand on the results' retry, which acts while
    // held, and start the song again unasked.
    InputFrame lifted;
    for (int d = 0; d < kTouchDevices; ++d) {
      if (rt.touches().device(d).down) lifted.touches.push_back(lift_of(d));
    }
    if (!lifted.touches.empty()) frame(lifted);
    // On the results screen: sometimes play again, with a tap on the retry button.
    if (rt.screen() == "RoomResumen" && chance(0.3)) {
      frame(tap_at(1, 150, 600));
      frame(lift(1));
      if (rt.screen() == "room3") play_song(song);
    }
  }

  double hours_;
  std::mt19937_64 random_;
  HeadlessGame h_;
  std::vector<Sample> samples_;
  std::int64_t next_sample_us_ = 0;
  long songs_started_ = 0;
  long songs_reached_ = 0;
  long songs_ended_ = 0;
  long hits_ = 0;
  std::vector<int> songs_without_hits_;
};

}  // namespace
}  // namespace trastes

int main(int argc, char** argv) {
  // Longer than any soak anyone waits for; the record of its memory is kept whole.
  constexpr double kMaxHours = 1000;
  double hours = 0.25;
  std::uint64_t seed = 1;
  bool ok = argc % 2 == 1;
  for (int i = 1; ok && i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    const char* end = value + std::strlen(value);
    ok = flag == "--hours"  ? std::from_chars(value, end, hours).ptr == end
         : flag == "--seed" ? std::from_chars(value, end, seed).ptr == end
                            : false;
  }
  if (!ok || !(hours > 0 && hours <= kMaxHours)) {
    std::cerr << "usage: soak [--hours H] [--seed N]   (H above 0, at most " << kMaxHours << ")\n";
    return 2;
  }
  return trastes::Soak(hours, seed).run();
}
