// make_assets OUT_DIR [--font FILE] [--phone-sounds DIR]: writes the game's default assets into
// OUT_DIR:
//   sounds/N.ogg    N = 0..19, the backing and guitar tracks of the ten songs; 20, the
//                   calibration's click track
//   textures/N.png  N = 0..10 and 14, the surfaces of the game scene
//   images/N.png    N = 1..17, the song tiles, the buttons, and the menus' and results' backgrounds
//   textures/N.mipmaps.png, images/N.mipmaps.png  the mipmap levels of each, so that the game
//                   uploads them instead of having the GL make them at start-up
//   fonts/font0.ttf a copy of FILE (by default the font the build was configured with)
// and, with --phone-sounds, the tracks again into DIR/N.ogg at the phone's quality (the click at
// its own), for the browser's copy of the assets (tools/make_phone_assets).
// Exits 0 when every file was written, 1 (with one line per failure) otherwise, 2 on bad usage.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/click_track.h"
#include "content/click_track.h"
#include "content/menu_images.h"
#include "content/ogg_writer.h"
#include "content/png_with_levels.h"
#include "content/song_tracks.h"
#include "content/textures.h"
#include "content/track_timing.h"
#include "songs/chart.h"
#include "songs/song_table.h"

#ifndef TRASTES_DEFAULT_FONT_FILE
#define TRASTES_DEFAULT_FONT_FILE ""
#endif

namespace trastes {
namespace {

namespace fs = std::filesystem;

constexpr int kSoundCount = 20;
constexpr float kTrackQuality = 0.4f;
// The phone's tracks: the lowest quality at which they still keep every pluck on its note, their
// kicks on the beat, their peaks and their loudness (tests/content runs on them too), so that a
// mobile link brings each song sooner.
constexpr float kPhoneTrackQuality = 0.05f;

struct Task {
  std::string name;  // the file it writes, for messages
  double cost;       // rough seconds of work, to start the longest first
  std::function<void()> run;
};

// One task per song, writing both its tracks: they are mastered together. The sound
// numbers come from the song table.
void add_sound_tasks(const fs::path& sounds, const fs::path& phone_sounds,
                     std::vector<Task>& tasks) {
  std::vector<bool> seen(kSoundCount, false);
  for (int song = 1; song <= kSongCount; ++song) {
    const SongInfo info = song_info(song).value();
    const double length_s = static_cast<double>(arrangement_of(song).track_length_us) / 1e6;
    for (const int sound : {info.backing_sound, info.guitar_sound}) {
      if (sound < 0 || sound >= kSoundCount || seen[static_cast<std::size_t>(sound)]) {
        throw std::logic_error("the song table gives song " + std::to_string(song) + " sound " +
                               std::to_string(sound) + ", out of range or taken");
      }
      seen[static_cast<std::size_t>(sound)] = true;
    }
    const fs::path backing = sounds / (std::to_string(info.backing_sound) + ".ogg");
    const fs::path guitar = sounds / (std::to_string(info.guitar_sound) + ".ogg");
    tasks.push_back({backing.string() + " and " + guitar.string(), 2.0 * length_s,
                     [song, info, backing, guitar, phone_sounds] {
                       const SongTracks tracks = render_song_tracks(song);
                       const auto write = [&](const fs::path& folder, float quality) {
                         write_ogg_vorbis(folder / backing.filename(), tracks.backing, kTrackRateHz,
                                          quality, info.backing_sound + 1);
                         write_ogg_vorbis(folder / guitar.filename(), tracks.guitar, kTrackRateHz,
                                          quality, info.guitar_sound + 1);
                       };
                       write(backing.parent_path(), kTrackQuality);
                       if (!phone_sounds.empty()) write(phone_sounds, kPhoneTrackQuality);
                     }});
  }
  if (std::find(seen.begin(), seen.end(), false) != seen.end()) {
    throw std::logic_error("the song table leaves a sound number between 0 and 19 unused");
  }
  const fs::path click = sounds / (std::to_string(kClickSound) + ".ogg");
  // The phone's copy keeps the click's own quality: a few kilobytes, and its attack stays sharp.
  tasks.push_back({click.string(), 0.2, [click, phone_sounds] {
                     const auto samples = render_click_track();
                     write_ogg_vorbis(click, samples, kTrackRateHz, kTrackQuality, kClickSound + 1);
                     if (!phone_sounds.empty()) {
                       write_ogg_vorbis(phone_sounds / click.filename(), samples, kTrackRateHz,
                                        kTrackQuality, kClickSound + 1);
                     }
                   }});
}

void add_texture_tasks(const fs::path& textures, std::vector<Task>& tasks) {
  for (const int number : kRequiredTextures) {
    const fs::path path = textures / (std::to_string(number) + ".png");
    tasks.push_back({path.string(), 1.0,
                     [number, path] { write_png_with_levels(path, paint_texture(number)); }});
  }
}

void add_image_tasks(const fs::path& images, std::vector<Task>& tasks) {
  for (const int number : image_numbers()) {
    const fs::path path = images / (std::to_string(number) + ".png");
    tasks.push_back(
        {path.string(), 0.5, [number, path] { write_png_with_levels(path, paint_image(number)); }});
  }
}

void copy_font(const fs::path& from, const fs::path& to) {
  if (from.empty()) throw std::runtime_error("no font file given (--font FILE)");
  if (!fs::is_regular_file(from)) {
    throw std::runtime_error("font file " + from.string() +
                             " not found (install fonts-dejavu-core or set TRASTES_FONT_FILE)");
  }
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Runs the tasks on every core, longest first; returns the messages of those that failed.
std::vector<std::string> run_all(std::vector<Task>& tasks) {
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const Task& a, const Task& b) { return a.cost > b.cost; });
  std::atomic<std::size_t> next{0};
  std::mutex failures_mutex;
  std::vector<std::string> failures;
  const auto work = [&] {
    for (std::size_t i = next++; i < tasks.size(); i = next++) {
      try {
        tasks[i].run();
      } catch (const std::exception& error) {
        const std::lock_guard lock(failures_mutex);
        failures.push_back(tasks[i].name + ": " + error.what());
      }
    }
  };
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < std::min<std::size_t>(cores, tasks.size()); ++i)
    workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  return failures;
}

int run(int argc, char** argv) {
  fs::path out_dir, phone_sounds;
  fs::path font = TRASTES_DEFAULT_FONT_FILE;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc) {
      font = argv[++i];
    } else if (arg == "--phone-sounds" && i + 1 < argc) {
      phone_sounds = argv[++i];
    } else if (out_dir.empty() && !arg.empty() && arg[0] != '-') {
      out_dir = arg;
    } else {
      out_dir.clear();
      break;
    }
  }
  if (out_dir.empty()) {
    std::fprintf(stderr, "usage: make_assets OUT_DIR [--font FILE] [--phone-sounds DIR]\n");
    return 2;
  }

  const auto started = std::chrono::steady_clock::now();
  const fs::path sounds = out_dir / "sounds", textures = out_dir / "textures",
                 images = out_dir / "images", fonts = out_dir / "fonts";
  std::vector<Task> tasks;
  try {
    for (const fs::path& dir : {sounds, textures, images, fonts}) fs::create_directories(dir);
    if (!phone_sounds.empty()) fs::create_directories(phone_sounds);
    add_sound_tasks(sounds, phone_sounds, tasks);
    add_texture_tasks(textures, tasks);
    add_image_tasks(images, tasks);
    const fs::path font_out = fonts / "font0.ttf";
    tasks.push_back({font_out.string(), 0.0, [font, font_out] { copy_font(font, font_out); }});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_assets: %s\n", error.what());
    return 1;
  }

  const std::vector<std::string> failures = run_all(tasks);
  for (const std::string& failure : failures)
    std::fprintf(stderr, "make_assets: %s\n", failure.c_str());
  if (!failures.empty()) return 1;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("make_assets: %zu files in %s (%.1f s)\n", tasks.size(), out_dir.string().c_str(),
              took.count());
  return 0;
}

}  // namespace
}  // namespace trastes

int main(int argc, char** argv) { return trastes::run(argc, argv); }
