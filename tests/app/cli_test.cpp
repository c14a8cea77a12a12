/*
 * Runs the built game headless through the shell, as a user would, and judges it by exit status,
 * standard output and standard error alone. A test writes a script into its temporary folder,
 * hands its path to the game, and compares the captured text or parses it into JSON events. The
 * expected statuses are 0 for a run that ends in order, 1 for a script that fails while running,
 * and 2 for a command line or script refused beforehand. Runs in one test reuse the same two
 * capture files, so their text is copied into the result before the next run overwrites it.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bounded_run.h"
#include "tests/support/json_value.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using trastes::testing::bounded;
using trastes::testing::file_bytes;
using trastes::testing::JsonValue;
using trastes::testing::TempFolder;

// Each line of the game's standard output read as JSON; a line that is not JSON throws, which
// fails the test.
std::vector<JsonValue> events_in(const std::string& out) {
  std::vector<JsonValue> events;
  std::istringstream lines(out);
  // getline drops the line end and yields no extra line after a final one, so "a\nb\n" gives two
  // lines. Empty output gives no events, which is why callers check for that before taking the
  // last one.
  std::string line;
  while (std::getline(lines, line)) events.push_back(JsonValue::parse(line));
  return events;
}

// The events of kind `kind` in `events`.
std::vector<JsonValue> of_kind(const std::vector<JsonValue>& events, const std::string& kind) {
  std::vector<JsonValue> out;
  for (const JsonValue& e : events) {
    if (e["event"].string() == kind) out.push_back(e);
  }
  return out;
}

// What one run left behind; `status` is the exit code, or -1 where there was no ordinary exit.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  // Each call writes a new numbered file, so a test can hold several scripts at once. The unnamed
  // stream closes at the end of its statement, so the text is written out before the game opens
  // the file.
  fs::path script(const std::string& text) {
    const fs::path p = dir_ / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(p) << text;
    return p;
  }

  // Runs the game with `args`, its standard input the output of the shell command `feed` where
  // one is given.
  Result run(const std::string& args, const std::string& feed = "") {
    const fs::path out = dir_ / "out.txt";
    const fs::path err = dir_ / "err.txt";
    const std::string game = bounded(std::string(TRASTES_BINARY) + " " + args + " >" +
                                     out.string() + " 2>" + err.string());
    // The braces make the pipe feed the whole game command. A pipeline's status is that of its
    // last command, so a feed cut short because the game stopped reading does not change the
    // result.
    const std::string command = feed.empty() ? game : feed + " | { " + game + "; }";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it has to be unpacked. A capture
    // file that cannot be read counts as empty text.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, file_bytes(out).value_or(""),
            file_bytes(err).value_or("")};
  }

  TempFolder folder_;
  // Initialised from `folder_`, so it must stay declared after it.
  const fs::path& dir_ = folder_.path();
  int scripts_ = 0;
};

TEST_F(Cli, SameScriptAndSeedGiveTheSameOutputByteForByte) {
  const auto s = script(
      "autoplay on\nseconds 20\nautoplay off\nframe-ms 100 3\nframes 30\ntap 0 240 700\n"
      "frames 2\nstate\ndraws\n");
  const Result first = run("--headless --song 7 --seed 42 --script " + s.string());
  const Result second = run("--headless --song 7 --seed 42 --script " + s.string());
  ASSERT_EQ(first.status, 0) << first.err;
  // Keeps two equal but nearly empty outputs from passing the comparison below.
  EXPECT_GT(first.out.size(), 1000u);
  EXPECT_EQ(first.out, second.out);
  const Result other_seed = run("--headless --song 7 --seed 43 --script " + s.string());
  EXPECT_NE(first.out, other_seed.out) << "the seed drives the hue of each hit";
}

TEST_F(Cli, OutputIsOneJsonObjectALineEndingWithEnd) {
  const Result r = run("--headless --song 1 --script " + script("frames 3\nstate\n").string());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n') << "the last line is whole";
  const std::vector<JsonValue> events = events_in(r.out);
  ASSERT_GE(events.size(), 5u);
  // Starting at 0 also rules out a negative first frame; equal numbers pass, since one frame can
  // have several events.
  std::int64_t frame = 0;
  for (const JsonValue& e : events) {
    ASSERT_EQ(e.kind(), JsonValue::Kind::kObject) << e;
    EXPECT_FALSE(e["event"].string().empty()) << e;
    EXPECT_GE(e["frame"].integer(), frame) << "events come in frame order: " << e;
    frame = e["frame"].integer();
  }
  const JsonValue& last = events.back();
  // Exactly `frame`, `event` and `reason`: an added field fails here.
  EXPECT_EQ(last.size(), 3u) << last;
  EXPECT_EQ(last["frame"].integer(), 3) << last;
  EXPECT_EQ(last["event"].string(), "end") << last;
  EXPECT_EQ(last["reason"].string(), "script") << last;
  EXPECT_EQ(of_kind(events, "end").size(), 1u) << "end comes once, last";

  const auto state = of_kind(events, "state");
  ASSERT_EQ(state.size(), 1u) << r.out;
  EXPECT_EQ(state[0]["Cancion"].integer(), 1) << state[0];
  EXPECT_EQ(state[0]["Notas"].integer(), 127) << state[0];
  EXPECT_EQ(state[0]["Pista"].integer(), 1) << state[0];

  const auto screens = of_kind(events, "screen");
  const auto game = std::find_if(screens.begin(), screens.end(), [](const JsonValue& e) {
    return e["screen"].string() == "room3";
  });
  ASSERT_NE(game, screens.end()) << r.out;
  EXPECT_EQ(game->size(), 4u) << *game;
  EXPECT_EQ((*game)["frame"].integer(), 0) << *game;
  EXPECT_EQ((*game)["tag"].string(), "Juego") << *game;
}

TEST_F(Cli, BadScriptsAreRefusedBeforeAnyFrameWithTheirLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"frames 3\nfly 2\n", ":2: unknown command 'fly'"},
      {"frames x\n", ":1: 'x' is not a number"},
      {"# fine\n\ntouch 4 10 10\n", ":3: '4' is out of range: touch device must be 0 to 3"},
      {"until Nowhere\n", ":1: no screen named 'Nowhere'"},
      {"frames 1 2\n", ":1: frames takes 1 argument, got 2"},
      {"autoplay maybe\n", ":1: autoplay takes 'on' or 'off'"},
      {"frame-ms -1\n", ":1: '-1' is out of range: frame-ms must be 0 to "},
      {"frames 2.5\n", ":1: '2.5' is not a whole number"},
      {"select 11\n", ":1: select takes a song number from 1 to 10"},
  };
  for (const Case& c : cases) {
    const Result r = run("--headless --script " + script(c.text).string());
    EXPECT_EQ(r.status, 2) << c.text;
    EXPECT_EQ(r.out, "") << "nothing runs: " << c.text;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

TEST_F(Cli, BadCommandLinesAreRefusedWithTheOption) {
  const std::string s = script("frames 1\n").string();
  struct Case {
    std::string args;
    const char* reason;
  };
  // A missing value is tried both in the middle of the line, where another option follows --song,
  // and at its end, after --script.
  const Case cases[] = {
      {"--headless --song 11 --script " + s, "--song must be a song number from 1 to 10"},
      {"--headless --song --script " + s, "--song must be a song number"},
      {"--headless --seed -3 --script " + s, "--seed must be a whole number"},
      {"--headless --frobnicate --script " + s, "unknown option '--frobnicate'"},
      {"--headless", "--headless needs --script FILE"},
      {"--headless --script", "--script needs a value"},
      {"--headless --script " + (dir_ / "missing.txt").string(), "cannot read script"},
  };
  for (const Case& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << " -> " << r.err;
  }
}

// A script that is no file of text, or longer than any script, is refused in one line before any
// frame, never read until the memory runs out.
TEST_F(Cli, ScriptsThatAreNoTextOrTooLongAreRefusedInOneLine) {
  const fs::path sparse = dir_ / "sparse.txt";
  std::ofstream(sparse) << "frames 1\n";
  // Growing the file fills it with zero bytes up to 16 x 1,048,576 + 1 = 16,777,217, one byte over
  // the limit and the size the message quotes.
  fs::resize_file(sparse, (16 << 20) + 1);
  // Builds a command that prints `count` line ends and nothing else: a script of blank lines,
  // which has a size but no commands.
  const auto lines = [](int count) {
    return "head -c " + std::to_string(count) + " /dev/zero | tr '\\0' '\\n'";
  };
  struct Case {
    std::string script;
    std::string feed;  // the pipe the game reads as /dev/stdin, where there is one
    std::string says;
  };
  // The regular file's refusal gives its size, the pipe's only the limit, as a pipe's length is
  // not known beforehand.
  const Case cases[] = {
      {"/dev/zero", "", "it is a device, neither a regular file nor a pipe"},
      {"/dev/urandom", "", "it is a device, neither a regular file nor a pipe"},
      {sparse.string(), "", "it is 16777217 bytes, more than a script can be (16 MiB)"},
      {"/dev/stdin", lines((16 << 20) + 1), "it is more than a script can be (16 MiB)"},
  };
  for (const Case& c : cases) {
    const Result r = run("--headless --script " + c.script, c.feed);
    EXPECT_EQ(r.status, 2) << c.script;
    EXPECT_EQ(r.out, "") << c.script;
    // The whole error text is compared, so a second line of output would fail.
    EXPECT_EQ(r.err, "trastes: cannot read script " + c.script + ": " + c.says + "\n");
  }
  // One byte less than the refused pipe: the limit itself is still allowed.
  const Result longest = run("--headless --script /dev/stdin", lines(16 << 20));
  EXPECT_EQ(longest.status, 0) << "a pipe of 16 MiB is read whole: " << longest.err;
}

TEST_F(Cli, UntilThatNeverComesIsAnError) {
  const Result r = run("--headless --script " + script("until room3 50\n").string());
  // The script is well formed, so it is not refused with 2; it starts, fails on the way, and still
  // closes its output with an end event.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 1: room3 was not entered within 50 frames"), std::string::npos);
  const auto events = events_in(r.out);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"].string(), "end") << events.back();
  EXPECT_EQ(events.back()["reason"].string(), "error") << events.back();
}

TEST_F(Cli, BackKeyOnTheFirstMenuEndsTheGame) {
  const Result r = run("--headless --script " + script("frames 2\nback\nframes 5\n").string());
  EXPECT_EQ(r.status, 0);
  const auto events = events_in(r.out);
  ASSERT_FALSE(events.empty());
  const JsonValue& end = events.back();
  EXPECT_EQ(end["event"].string(), "end") << r.out;
  // Two frames run, then the key takes effect in the first of the next five: 2 + 1 = 3. Had the
  // key been ignored, the end would come at frame 7 with the reason "script".
  EXPECT_EQ(end["frame"].integer(), 3) << end;
  EXPECT_EQ(end["reason"].string(), "game_ended") << end;
}

}  // namespace
