// A long run of the whole game on the headless backend: every song in turn, played by seeded
// random touches, with back presses, retries and long frames. It reports the virtual time played
// and the peak memory of the first and the last hour; built with the sanitizers it also checks
// that nothing goes wrong along the way.
//
//   soak [--hours H] [--seed N]      (default 0.25 hours, seed 1)
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "app/headless_game.h"
#include "game/images.h"
#include "platform/headless/memory_files.h"
#include "songs/miniatura.h"

namespace trastes {
namespace {

constexpr std::int64_t kHourUs = 3'600'000'000;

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

InputFrame lift(int device) {
  InputFrame in;
  in.touches.push_back({device, TouchChange::Kind::kUp, 0, 0, TouchSpace::kScenePlane});
  return in;
}

class Soak {
 public:
  Soak(double hours, std::uint64_t seed)
      : hours_(hours), random_(seed), h_(std::make_unique<MemoryFiles>(), nullptr, seed) {}

  int run() {
    h_.game.start(0);
    int song = 1;
    long first_hour_kb = 0, last_hour_kb = 0;
    const std::int64_t end_us = static_cast<std::int64_t>(hours_ * kHourUs);
    while (h_.driver.now_us() < end_us) {
      play_song(song);
      song = song % 10 + 1;
      const long kb = resident_kb();
      if (h_.driver.now_us() < kHourUs) first_hour_kb = std::max(first_hour_kb, kb);
      if (h_.driver.now_us() >= end_us - kHourUs) last_hour_kb = std::max(last_hour_kb, kb);
      if (h_.game.runtime().ended()) {
        std::cerr << "soak: the game ended on its own\n";
        return 1;
      }
    }
    std::printf(
        "virtual hours %.2f, songs started %ld, peak memory first hour %ld kB, last hour "
        "%ld kB\n",
        h_.driver.now_us() / double(kHourUs), songs_started_, first_hour_kb, last_hour_kb);
    return 0;
  }

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

  void frame(const InputFrame& in = {}) {
    // Now and then a frame comes late.
    if (chance(0.002)) {
      h_.frame(in, std::uniform_int_distribution<std::int64_t>(50'000, 800'000)(random_));
    } else {
      h_.frame(in);
    }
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
      if (rt.screen() == "RoomResumen" || rt.screen() == "room3") tap(330, 600);  // the menu button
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
    // Random play: touches on the lanes near the hit line, now and then the back key.
    while (rt.screen() == "room3") {
      InputFrame in;
      for (int d = 0; d < kTouchDevices; ++d) {
        if (rt.touches().device(d).down && chance(0.5)) {
          in.touches.push_back({d, TouchChange::Kind::kUp, 0, 0, TouchSpace::kScenePlane});
        } else if (!rt.touches().device(d).down && chance(0.15)) {
          const double lane_x = 96 + 144 * std::uniform_int_distribution<int>(0, 2)(random_);
          const double y = std::uniform_real_distribution<double>(600, 820)(random_);
          in.touches.push_back({d, TouchChange::Kind::kDown, lane_x, y, TouchSpace::kScenePlane});
        }
      }
      in.back_key = chance(0.0002);
      frame(in);
    }
    for (int d = 0; d < kTouchDevices; ++d) {
      if (rt.touches().device(d).down) frame(lift(d));
    }
    // On the results screen: sometimes play again, a few frames held on the retry button.
    if (rt.screen() == "RoomResumen" && chance(0.3)) {
      frame(tap_at(1, 150, 600));
      frame(lift(1));
      if (rt.screen() == "room3") play_song(song);
    }
  }

  double hours_;
  std::mt19937_64 random_;
  HeadlessGame h_;
  long songs_started_ = 0;
};

}  // namespace
}  // namespace trastes

int main(int argc, char** argv) {
  double hours = 0.25;
  std::uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    const char* end = value + std::strlen(value);
    const bool ok = flag == "--hours"  ? std::from_chars(value, end, hours).ptr == end
                    : flag == "--seed" ? std::from_chars(value, end, seed).ptr == end
                                       : false;
    if (!ok) {
      std::cerr << "usage: soak [--hours H] [--seed N]\n";
      return 2;
    }
  }
  return trastes::Soak(hours, seed).run();
}
