/*
 * Kills a child process at random moments while it keeps raising one best, then checks in the
 * parent what is left on disk. The child never returns into the test; it loops until SIGKILL,
 * which it can neither catch nor delay. Each round starts from the file the last one left, so the
 * best may only stay or grow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "platform/directory_files.h"
#include "store/best_hits_store.h"
#include "store/ini_document.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

const std::string kFile = "Canciones.ini";

[[noreturn]] void raise_the_best_forever(const std::filesystem::path& folder) {
  DirectoryFiles files(folder);
  BestHitsStore store(files);
  for (;;) store.best_hits_update("3", store.best_hits_read("3") + 1);
}

// A game killed at any moment of a write leaves the old file or the new one, never a mix, and at
// most the one temporary of the write it was killed in.
TEST(BestHitsStoreCrash, AKilledWriteLeavesTheOldOrTheNewFile) {
  testing::TempFolder tmp;
  const std::string others = "; other songs\n[7]\naciertos=5\n";
  tmp.put(kFile, others);

  // A fixed seed repeats the same delays, though not the same points of interruption, which depend
  // on scheduling.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delay_us(0, 4000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  double best = 0;
  int kills = 0;
  while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) raise_the_best_forever(tmp.path());
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ++kills;

    const std::optional<std::string> text = tmp.get(kFile);
    ASSERT_TRUE(text.has_value()) << "after kill " << kills;
    const double now = IniDocument::parse(*text).read_real("3", "aciertos", 0);
    // Whatever value is read decides the one text allowed: with 12 it is the other songs followed
    // by a section 3 holding 12, and any torn or mixed file differs from it.
    const std::string expected =
        now == 0 ? others : others + "[3]\naciertos=" + IniDocument::format_real(now) + "\n";
    ASSERT_EQ(*text, expected) << "after kill " << kills;
    ASSERT_GE(now, best) << "after kill " << kills;
    best = now;

    std::set<std::string> left = tmp.entries();
    left.erase(kFile);
    // The lock file may stay behind, so it does not count as a left-over.
    left.erase("." + kFile + ".lock");
    ASSERT_LE(left.size(), 1u) << "after kill " << kills;
    for (const std::string& name : left) EXPECT_EQ(name.rfind("." + kFile + ".tmp.", 0), 0u);
  }
  // A slow machine may reach the deadline before 200 kills, but too few would prove little.
  EXPECT_GE(kills, 50);
  EXPECT_GT(best, 0) << "the killed runs never managed a write";
  std::cout << kills << " kills, best raised to " << best << "\n";
}

}  // namespace
}  // namespace trastes
