// No frame writes a file: a run of presses in the settings is one write of Ajustes.ini, made
// as the player leaves the screen or stops pressing for a second; on the desktop every update
// runs on the writer's thread, and a best is told only once it is on the disk, while the menu
// already shows it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/session.h"
#include "game/game.h"
#include "platform/directory_files.h"
#include "platform/draw_list.h"
#include "platform/headless/memory_files.h"
#include "platform/headless/recording_ads.h"
#include "platform/headless/virtual_mixer.h"
#include "platform/thread_file_writer.h"
#include "songs/track_lengths.h"
#include "tests/store/lock_holder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

using testing::GameFixture;

const std::string kAjustes = "Ajustes.ini";
const std::string kCanciones = "Canciones.ini";

// Files in memory that count the replacements of each file and note the thread of every update.
// While held, an update waits (for 5 s at most, so that a game that updates in its frames shows
// as a failure rather than a hang).
class WatchedFiles final : public Files {
 public:
  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override {
    const std::lock_guard lock(mutex_);
    return inner_.read_chunks(name, visit);
  }
  FileStamp stamp(const std::string& name) override {
    const std::lock_guard lock(mutex_);
    return inner_.stamp(name);
  }
  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override {
    std::unique_lock lock(mutex_);
    threads_.insert(std::this_thread::get_id());
    let_go_.wait_for(lock, std::chrono::seconds(5), [this] { return !held_; });
    const FileWrite w = inner_.update(name, visit, plan);
    if (w.status == FileWrite::Status::kWritten) ++writes_[name];
    return w;
  }

  int writes(const std::string& name) {
    const std::lock_guard lock(mutex_);
    return writes_[name];
  }
  std::set<std::thread::id> threads() {
    const std::lock_guard lock(mutex_);
    return threads_;
  }
  void hold() {
    const std::lock_guard lock(mutex_);
    held_ = true;
  }
  void let_go() {
    {
      const std::lock_guard lock(mutex_);
      held_ = false;
    }
    let_go_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable let_go_;
  bool held_ = false;
  MemoryFiles inner_;
  std::map<std::string, int> writes_;
  std::set<std::thread::id> threads_;
};

InputFrame lift() {
  InputFrame in;
  in.touches.push_back({0, TouchChange::Kind::kUp, 0, 0, TouchSpace::kLastPosition});
  return in;
}

// A press of the button at plane point (x, y), as a finger makes it: down, then up.
template <class Run>
void press(Run& run, double x, double y) {
  run.frame(GameFixture::down(x, y));
  run.frame(lift());
}

constexpr double kPlusX = 410, kPlusY = 200;
constexpr double kMenuX = 240, kMenuY = 770;

TEST(OffFrameSaves, TwentyPressesOfPlusWriteAjustesOnceWhenTheScreenIsLeftOrAfterASecond) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "the screen is left" : "a second without a press");
    auto owned = std::make_unique<WatchedFiles>();
    WatchedFiles& files = *owned;
    GameFixture f(0, std::move(owned));
    f.frames(2);
    press(f, 40, 40);
    ASSERT_EQ(f.game.runtime().screen(), "RoomAjustes");
    for (int i = 0; i < 20; ++i) press(f, kPlusX, kPlusY);
    EXPECT_EQ(f.game.ajustes().ajustes().desfase_ms, 100) << "each press in force at once";
    f.frames(27);  // 0.9 s after the last press
    EXPECT_EQ(files.writes(kAjustes), 0) << "nothing written while the player is at it";
    if (leave) {
      press(f, kMenuX, kMenuY);
      ASSERT_EQ(f.game.runtime().screen(), "room1");
    } else {
      f.frames(6);
      ASSERT_EQ(f.game.runtime().screen(), "RoomAjustes");
    }
    EXPECT_EQ(files.writes(kAjustes), 1);
    EXPECT_EQ(files.read(kAjustes), "[ajustes]\ndesfase_ms=100\n");
    f.frames(60);
    if (!leave) press(f, kMenuX, kMenuY);
    EXPECT_EQ(files.writes(kAjustes), 1) << "nothing changed since";
  }
}

// The desktop's arrangement: the game, its session and a writer thread, on the headless
// backend, frames at their due times of a virtual clock.
class ThreadedGame {
 public:
  ThreadedGame() { game.start(0); }

  void frame(const InputFrame& input = {}) {
    now_us_ = session.next_due_us();
    mixer.set_time_us(now_us_);
    HostInput seen;
    seen.input = input;
    session.tick(now_us_, seen);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void quit() {
    HostInput seen;
    seen.quit = true;
    session.tick(now_us_, seen);
  }
  int store_writes() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(disk_at_write.size());
  }

  WatchedFiles files;
  ThreadFileWriter writer;
  DrawListRecorder renderer;
  VirtualMixer mixer{track_length_us};
  RecordingAds ads;
  DisplaySize display;
  mutable std::mutex mutex_;
  std::vector<std::string> disk_at_write;  // Canciones.ini as each store_write was told
  EventLog events{[this](const std::string& line) {
    if (line.find("\"store_write\"") == std::string::npos) return;
    const std::lock_guard lock(mutex_);
    disk_at_write.push_back(files.read(kCanciones).value_or("(none)"));
  }};
  Game game{Platform{renderer, mixer, files, ads, display, &writer}, Settings{}, events, 1};
  Session session{game, mixer, display, 0};

 private:
  std::int64_t now_us_ = 0;
};

TEST(OffFrameSaves, OnTheDesktopNoFrameUpdatesAFileAndABestIsToldOnlyOnceOnTheDisk) {
  ThreadedGame run;
  run.frames(2);
  press(run, 240, 165);  // the tile of song 1
  ASSERT_TRUE(run.game.in_song());
  run.frames(30);
  run.game.globals().ContadorAciertos = 7;
  run.files.hold();
  InputFrame back;
  back.back_key = true;
  run.frame(back);
  ASSERT_EQ(run.game.runtime().screen(), "room1");
  run.frames(30);
  EXPECT_EQ(run.store_writes(), 0) << "the frames went on while the disk was busy, untold";
  EXPECT_EQ(run.game.store().best_hits_read("1"), 7) << "the menu shows the best meanwhile";
  EXPECT_EQ(run.files.read(kCanciones), std::nullopt);

  run.files.let_go();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (run.store_writes() == 0 && std::chrono::steady_clock::now() < deadline) {
    run.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(run.store_writes(), 1);
  EXPECT_EQ(run.disk_at_write[0], "[1]\naciertos=7\n") << "told once on the disk";

  press(run, 40, 40);
  press(run, kPlusX, kPlusY);
  press(run, kMenuX, kMenuY);
  run.quit();  // the game's end waits for what is pending
  EXPECT_EQ(run.files.read(kAjustes), "[ajustes]\ndesfase_ms=5\n");
  EXPECT_EQ(run.files.writes(kAjustes), 1);
  EXPECT_EQ(run.files.threads().size(), 1u);
  EXPECT_FALSE(run.files.threads().contains(std::this_thread::get_id()))
      << "every update on the writer's thread";
}

// The lock another game holds, met by the writer's thread: the tries go on for 2 s of the
// session's clock and are told once, then the best is saved as the game closes.
TEST(OffFrameSaves, TheWritersThreadKeepsTheHeldLockRules) {
  testing::TempFolder tmp;
  DirectoryFiles files(tmp.path());
  ThreadFileWriter writer;
  std::vector<std::string> errors;
  std::vector<double> written;
  StoreListener listener;
  listener.on_error = [&](std::string_view, std::string_view reason) {
    errors.emplace_back(reason);
  };
  listener.on_write = [&](std::string_view, double aciertos) { written.push_back(aciertos); };
  BestHitsStore store(files, listener, &writer);
  testing::LockHolder other(tmp.path(), kCanciones);
  store.best_hits_update("4", 12);
  std::int64_t told_us = -1;
  for (std::int64_t now = 0; now <= 2'500'000; now += 33'333) {
    // A frame: what the writer finished, then the tries.
    writer.collect();
    store.retry(now);
    if (!errors.empty() && told_us < 0) told_us = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(errors,
            std::vector<std::string>{"its lock, .Canciones.ini.lock, is held by another program"});
  EXPECT_GE(told_us, PendingSaves::kRetryUs) << "not before the 2 s of tries";
  EXPECT_EQ(store.best_hits_read("4"), 12) << "kept in memory";
  EXPECT_TRUE(written.empty());
  other.release();
  store.close();
  EXPECT_EQ(written, std::vector<double>{12});
  EXPECT_EQ(files.read(kCanciones), "[4]\naciertos=12\n");
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace trastes
