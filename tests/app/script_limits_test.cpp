// What a script may ask for: every number within its command's range, files that are scripts,
// and a parsed script that stays small however long the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/script.h"
#include "app/script_file.h"
#include "game/autoplay.h"
#include "game/screens.h"
#include "tests/support/game_fixture.h"

#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::TempFolder;
using Kind = ScriptCommand::Kind;

// Parses with the game's own screen names, so the scripts below wait for real screens such as
// room3 and Menu2. The result holds either the commands or one error.
std::variant<std::vector<ScriptCommand>, ScriptError> parse(const std::string& text) {
  return parse_script(text, screen_names());
}

// The reason `text` is refused for, or "" when it parses.
std::string refusal(const std::string& text) {
  const auto parsed = parse(text);
  const auto* error = std::get_if<ScriptError>(&parsed);
  return error ? std::to_string(error->line) + ": " + error->reason : "";
}

TEST(ScriptLimits, EachNumberIsAcceptedUpToItsBoundAndRefusedPastIt) {
  struct Case {
    const char* line;
    const char* refused;  // "" when the line is accepted
  };
  // A bound stands next to a value past it, such as frames 10000000 and 10000001. A count may be
  // written with an exponent, so 1e7 is accepted as ten million. 1e400 is too large for a double
  // and inf is infinite, yet both must be reported as out of range, while nan is refused as no
  // number.
  const Case cases[] = {
      {"frames 0", ""},
      {"frames 10000000", ""},
      {"frames 10000001", "'10000001' is out of range: frames must be 0 to 10000000"},
      {"frames -1", "'-1' is out of range: frames must be 0 to 10000000"},
      {"frames 1e400", "'1e400' is out of range: frames must be 0 to 10000000"},
      {"seconds 100000", ""},
      {"seconds 0.25", ""},
      {"seconds 100000.001", "out of range: seconds must be 0 to 100000"},
      {"seconds inf", "'inf' is out of range: seconds must be 0 to 100000"},
      {"pause 100000", ""},
      {"pause 5e12", "'5e12' is out of range: pause must be 0 to 100000 seconds"},
      {"pause 1e308", "'1e308' is out of range: pause must be 0 to 100000 seconds"},
      {"pause -0.5", "out of range: pause must be 0 to 100000 seconds"},
      {"until room3 10000000", ""},
      {"until room3 10000001", "out of range: until's frame limit must be 1 to 10000000"},
      {"until room3 0", "'0' is out of range: until's frame limit must be 1 to 10000000"},
      {"frame-ms 0", ""},
      {"frame-ms 0 10000000", ""},
      {"frame-ms 100000 1", ""},
      {"frame-ms 1e300 1", "'1e300' is out of range: frame-ms must be 0 to 100000 ms"},
      {"frame-ms -1", "out of range: frame-ms must be 0 to 100000 ms"},
      {"frame-ms 16 0", "'0' is out of range: frame-ms's frame count must be 1 to 10000000"},
      {"frame-ms 16 1e7", ""},
      {"frame-ms 16 2e7", "out of range: frame-ms's frame count must be 1 to 10000000"},
      {"display 1 16384", ""},
      {"display 16385 972", "'16385' is out of range: display width must be 1 to 16384 pixels"},
      {"display 540 0", "'0' is out of range: display height must be 1 to 16384 pixels"},
      {"touch 3 -1000000000 1000000000", ""},
      {"tap 0 1e10 5", "out of range: a touch's coordinate must be -1000000000 to 1000000000"},
      {"screen-tap 0 5 -1e10", "out of range: a touch's coordinate must be"},
      {"lift 4", "'4' is out of range: touch device must be 0 to 3"},
      {"select 10", ""},
      {"select 0", "select takes a song number from 1 to 10"},
      {"frames 2.5", "'2.5' is not a whole number"},
      {"frames nan", "'nan' is not a number"},
      {"frames 0x10", "'0x10' is not a number"},
      {"seconds 1s", "'1s' is not a number"},
  };
  for (const Case& c : cases) {
    // The comment put in front makes the tested line number 2, so the check also proves that a
    // comment line is counted.
    const std::string refused = refusal(std::string("# a comment\n") + c.line + "\n");
    // Acceptance needs its own exact check: every string contains the empty string, so the search
    // below would pass on an accepted line whatever the parser said.
    if (*c.refused == '\0') {
      EXPECT_EQ(refused, "") << c.line;
    } else {
      // rfind from position 0 can match only at the very start, which makes it a prefix test. The
      // reason is then looked for anywhere in the text, because some entries leave out the quoted
      // value in front of it.
      EXPECT_EQ(refused.rfind("2: ", 0), 0u) << c.line << " -> " << refused;
      EXPECT_NE(refused.find(c.refused), std::string::npos) << c.line << " -> " << refused;
    }
  }
}

TEST(ScriptLimits, NumbersAtTheBoundsReachTheCommandsExactly) {
  const std::string text = "pause 100000\nframe-ms 0.5 10000000\ndisplay 16384 1\nuntil Menu2\n";
  const auto parsed = parse(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed)) << refusal(text);
  const auto& c = std::get<std::vector<ScriptCommand>>(parsed);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[0].kind, Kind::kPause);
  EXPECT_EQ(c[0].a, 100000);
  EXPECT_EQ(c[1].a, 0.5);
  EXPECT_EQ(c[1].b, 10000000);
  EXPECT_EQ(c[2].a, 16384);
  EXPECT_EQ(c[2].b, 1);
  EXPECT_EQ(c[3].text, std::string("Menu2"));
  EXPECT_EQ(c[3].b, 20000) << "the default limit of until";
  EXPECT_EQ(c[3].line, 4);
}

TEST(ScriptLimits, AByteOrderMarkOpensAScriptButIsNoCommandAnywhereElse) {
  const std::string bom = "\xEF\xBB\xBF";
  const auto parsed = parse(bom + "frames 2\r\nstate\r\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed))
      << refusal(bom + "frames 2\r\nstate\r\n");
  const auto& c = std::get<std::vector<ScriptCommand>>(parsed);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].kind, Kind::kFrames);
  EXPECT_EQ(c[0].a, 2);
  EXPECT_EQ(c[0].line, 1) << "the mark is not a line of its own";
  // One mark is dropped at the start of the text and no more: a second one stays part of the first
  // word, so the error quotes it together with the command.
  EXPECT_EQ(refusal(bom + bom + "frames 2\n"), "1: unknown command '" + bom + "frames'");
  EXPECT_EQ(refusal("frames 2\n" + bom + "state\n"), "2: unknown command '" + bom + "state'");
}

// The commands take exactly the room they need, so a long script costs a fixed few bytes a
// command; a count that went wrong (comments, blank lines, a last line without its newline)
// would show as spare room or as a second allocation.
TEST(ScriptLimits, ParsedCommandsTakeNoSpareRoom) {
  std::string text = "\xEF\xBB\xBF# warm up\n\n   \t\r\n";
  for (int i = 0; i < 1000; ++i) {
    text += i % 3 == 0 ? "tap 0 240 720  # a lane\n" : i % 3 == 1 ? "  # only a note\n" : "back\n";
  }
  text += "until room3 50\nscreenshot shot.png";
  const auto parsed = parse(text);
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed)) << refusal(text);
  const auto& commands = std::get<std::vector<ScriptCommand>>(parsed);
  // 334 taps for i = 0, 3 ... 999, 333 backs and the two closing commands make 669; the 333 notes
  // and the three opening lines add nothing.
  EXPECT_EQ(commands.size(), 334u + 333u + 2u);
  EXPECT_EQ(commands.capacity(), commands.size());
  EXPECT_EQ(commands.back().text, std::string("shot.png"));
  EXPECT_EQ(commands.back().line, 1005);
}

TEST(ScriptLimits, ACopiedScriptKeepsItsOwnTexts) {
  auto parsed = parse("until RoomResumen 9\nscreenshot a.png\nframes 1\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed));
  std::vector<ScriptCommand> original = std::get<std::vector<ScriptCommand>>(std::move(parsed));
  std::vector<ScriptCommand> copy = original;
  // One text of the original is replaced and then the whole list is destroyed. A copy that shared
  // storage with it would now show b.png or read freed memory.
  original[1].text = ScriptText("b.png");
  original.clear();
  EXPECT_EQ(copy[0].text, std::string("RoomResumen"));
  EXPECT_EQ(copy[1].text, std::string("a.png"));
  EXPECT_EQ(copy[2].text.str(), "") << "a command without text reads as empty";
  copy[2] = copy[1];
  EXPECT_EQ(copy[2].text, std::string("a.png"));
}

class ScriptFiles : public ::testing::Test {
 protected:
  // Loads `file`, keeping what it says on standard error.
  std::optional<std::vector<ScriptCommand>> load(const fs::path& file) {
    ::testing::internal::CaptureStderr();
    auto loaded = load_script_file(file.string());
    // Fetching the captured text also ends the capture, and it has to happen on each call:
    // GoogleTest allows one stderr capture at a time. said_ therefore holds the messages of the
    // latest load only.
    said_ = ::testing::internal::GetCapturedStderr();
    return loaded;
  }

  // folder_ has to stay declared before dir_: members are built in that order, and dir_ is a
  // reference to what folder_.path() returns.
  TempFolder folder_;
  const fs::path& dir_ = folder_.path();
  std::string said_;
};

TEST_F(ScriptFiles, ADirectoryIsRefusedNotRunAsAnEmptyScript) {
  // On Linux a directory can be opened for reading and fails only when read, so a loader that
  // looked just at the opening could take it for an empty file.
  EXPECT_FALSE(load(dir_));
  EXPECT_EQ(said_, "trastes: cannot read script " + dir_.string() + ": it is a directory\n");
  EXPECT_FALSE(load(dir_ / "missing.txt"));
  EXPECT_NE(said_.find("cannot read script"), std::string::npos) << said_;
  EXPECT_EQ(std::count(said_.begin(), said_.end(), '\n'), 1) << said_;
}

TEST_F(ScriptFiles, AFileAndAPipeAreReadWhole) {
  const fs::path file = dir_ / "script.txt";
  std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBF"
                                        << "frames 3\n# end\nstate";
  const auto from_file = load(file);
  ASSERT_TRUE(from_file) << said_;
  ASSERT_EQ(from_file->size(), 2u);
  EXPECT_EQ((*from_file)[1].line, 3);

  // A script given as a pipe (a shell's process substitution) has no size to ask for.
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string long_text;
  // At 9 bytes a line this is about 180 kB, more than the 64 KiB a Linux pipe holds by default, so
  // the loader has to keep reading while the writer is still writing.
  for (int i = 0; i < 20000; ++i) long_text += "frames " + std::to_string(i % 7) + "\n";
  // Opening a FIFO for writing waits until a reader opens it, so writing from this thread before
  // the load would hang.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << long_text << "state\n"; });
  const auto from_pipe = load(fifo);
  // Joined before the assertions: a failing ASSERT returns from the test, and destroying a thread
  // that is still joinable ends the whole process.
  writer.join();
  ASSERT_TRUE(from_pipe) << said_;
  ASSERT_EQ(from_pipe->size(), 20001u);
  EXPECT_EQ((*from_pipe)[19999].a, 19999 % 7);
  EXPECT_EQ(from_pipe->back().kind, Kind::kState);
}

TEST_F(ScriptFiles, ABadLineIsReportedWithTheFileAndLine) {
  const fs::path file = dir_ / "bad.txt";
  std::ofstream(file) << "frames 1\n\npause 1e308\n";
  EXPECT_FALSE(load(file));
  EXPECT_EQ(said_, "trastes: " + file.string() +
                       ":3: '1e308' is out of range: pause must be 0 to 100000 seconds\n");
}

// The largest values a script may give still keep the clock exact (under the sanitizers, no
// overflow either), and the run goes on after them.
TEST(ScriptLimits, TheLargestValuesKeepTheClockExact) {
  testing::GameFixture f(1);
  ASSERT_EQ(f.run_script("pause 100000\npause 100000\nframe-ms 100000 2\nseconds 1\n"),
            RunEnd::kScript);
  // In microseconds, two pauses of 100000 s are 200,000,000,000. The first frame of 100000 ms adds
  // 100,000,000 and already covers the one second asked for, so the second long frame is not run.
  EXPECT_EQ(f.h.now_us(), 200'000'000'000 + 100'000'000) << "two pauses and one frame";
  const std::int64_t frame = f.game.runtime().frame();
  // One long frame is still pending here; the new frame-ms must replace it, or the clock checked
  // below would move.
  ASSERT_EQ(f.run_script("display 16384 16384\nframe-ms 0 10000000\nframes 2\nstate\n"),
            RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().frame(), frame + 2);
  EXPECT_EQ(f.h.now_us(), 200'100'000'000);
  EXPECT_EQ(f.events("state").size(), 1u);
}

// A frame of no time: nothing moves, yet the game judges the touches of that frame.
TEST(ScriptLimits, AFrameOfNoTimeMovesNoNoteButStillJudges) {
  testing::GameFixture f(1);
  // Plays on until autoplay has a point to touch, so that a hit is due without more time passing.
  ASSERT_TRUE(f.run_until([&] { return !autoplay_points(f.game, 0).empty(); }));
  const auto places = [&] {
    std::vector<std::pair<double, double>> out;
    for (const LaneNote* n : f.all_notes()) out.emplace_back(n->x, n->y);
    return out;
  };
  const auto before = places();
  const std::int64_t clock = f.h.now_us();
  const std::int64_t frame = f.game.runtime().frame();
  const std::size_t hits = f.events("hit").size();

  ASSERT_EQ(f.run_script("autoplay on\nframe-ms 0 3\nframes 3\n"), RunEnd::kScript);
  EXPECT_EQ(f.game.runtime().frame(), frame + 3);
  EXPECT_EQ(f.h.now_us(), clock);
  EXPECT_GT(f.events("hit").size(), hits) << "the note on its target is hit";
  const auto after = places();
  EXPECT_LT(after.size(), before.size());
  // Compared by exact value and not by index, since the note that was hit no longer holds its
  // place in the list.
  for (const auto& place : after) {
    EXPECT_NE(std::find(before.begin(), before.end(), place), before.end())
        << "a note moved to " << place.first << ", " << place.second;
  }
}

}  // namespace
}  // namespace trastes
