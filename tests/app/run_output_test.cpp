// What a scripted run writes must arrive whole, or the run says it did not: the event stream
// on standard output and the screenshots.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/frame_output.h"
#include "engine/event_log.h"

#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::TempFolder;

class RunOutput : public ::testing::Test {
 protected:
  struct Run {
    int status;
    std::string err;
  };
  // Runs the game headless on `script`, its standard output sent as `out_redirect` says (a
  // redirection or a pipe into a command); the game's own exit status, whatever the pipe's.
  Run run(const std::string& script, const std::string& out_redirect) {
    const fs::path file = dir_ / "script.txt";
    std::ofstream(file) << script;
    const fs::path err = dir_ / "err.txt";
    const fs::path status = dir_ / "status.txt";
    const std::string command = "{ " + std::string(TRASTES_BINARY) + " --headless --script " +
                                file.string() + " 2>" + err.string() + "; echo $? >" +
                                status.string() + "; } " + out_redirect;
    std::system(command.c_str());
    const std::string code = file_bytes(status).value_or("");
    return {code.empty() ? -1 : std::stoi(code), file_bytes(err).value_or("")};
  }

  TempFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST_F(RunOutput, AnEventStreamThatCannotBeWrittenEndsTheRunWithOneLine) {
  struct Case {
    const char* redirect;
    const char* reason;
  };
  const Case cases[] = {
      {">/dev/full", "No space left on device"},
      {">&-", "Bad file descriptor"},
      {"| head -c 10 >/dev/null", "Broken pipe"},
  };
  // More than a pipe holds, so that a reader gone is found; then long enough that a run going on
  // after the stream is lost would stand out.
  std::string script;
  for (int i = 0; i < 200; ++i) script += "draws\n";
  script += "frames 10000000\nstate\n";
  for (const Case& c : cases) {
    const Run r = run(script, c.redirect);
    EXPECT_EQ(r.status, 1) << c.redirect;
    EXPECT_EQ(r.err, std::string("trastes: cannot write the events to standard output: ") +
                         c.reason + "\n")
        << c.redirect;
  }
  const fs::path out = dir_ / "out.txt";
  const Run fine = run("frames 3\nstate\n", ">" + out.string());
  EXPECT_EQ(fine.status, 0) << fine.err;
  EXPECT_EQ(fine.err, "");
  const std::string events = file_bytes(out).value_or("");
  EXPECT_NE(events.find("{\"frame\":3,\"event\":\"end\",\"reason\":\"script\"}\n"),
            std::string::npos)
      << events;
}

// A stream that takes `room` bytes and refuses the rest, as a disk that fills up does.
class FillingBuffer : public std::streambuf {
 public:
  explicit FillingBuffer(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (taken.size() >= room_) {
      errno = ENOSPC;
      return traits_type::eof();
    }
    taken += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t room_;
};

TEST(EventStream, LinesArriveWholeUntilOneIsLostWhichStopsTheRun) {
  const std::string first = "{\"frame\":0,\"event\":\"first\"}\n";
  FillingBuffer buffer(first.size() + 5);
  std::ostream out(&buffer);
  EventLog log(stream_sink(out, "the test stream"));
  log.emit(log.begin("first"));
  EXPECT_EQ(buffer.taken, first);
  try {
    log.emit(log.begin("second"));
    ADD_FAILURE() << "a lost event went unnoticed";
  } catch (const EventStreamLost& lost) {
    EXPECT_STREQ(lost.what(),
                 "cannot write the events to the test stream: No space left on device");
  }
}

TEST(EventStream, EveryLineIsFlushedAsItIsWritten) {
  FillingBuffer buffer(1000);
  std::ostream out(&buffer);
  EventLog log(stream_sink(out, "the test stream"));
  log.set_frame(7);
  log.emit(log.begin("hit").field("lane", 2));
  EXPECT_EQ(buffer.taken, "{\"frame\":7,\"event\":\"hit\",\"lane\":2}\n");
}

// Pixels of a small frame: every byte differs, so a row or channel out of place shows.
std::vector<std::uint8_t> frame_pixels(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  return pixels;
}

TEST_F(RunOutput, AScreenshotIsAPngOfTheFrame) {
  const fs::path file = dir_ / "shot.png";
  const auto pixels = frame_pixels(5, 3);
  ASSERT_EQ(write_png(file.string(), 5, 3, pixels), std::nullopt);
  int width = 0, height = 0, channels = 0;
  stbi_uc* decoded = stbi_load(file.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + pixels.size()), pixels);
  stbi_image_free(decoded);
}

TEST_F(RunOutput, AScreenshotThatCannotBeWrittenWholeGivesTheReason) {
  struct Case {
    fs::path file;
    const char* reason;
  };
  const Case cases[] = {
      {"/dev/full", "No space left on device"},
      {dir_, "Is a directory"},
      {dir_ / "no-such-folder" / "shot.png", "No such file or directory"},
  };
  const auto pixels = frame_pixels(64, 64);
  for (const Case& c : cases) {
    EXPECT_EQ(write_png(c.file.string(), 64, 64, pixels), c.reason) << c.file;
  }
  EXPECT_EQ(write_png((dir_ / "odd.png").string(), 64, 63, pixels),
            "the frame could not be encoded");
  EXPECT_FALSE(fs::exists(dir_ / "odd.png"));
}

// A disk that fills up in the middle of the file: the process's file size limit cuts the
// write as a full disk would.
TEST_F(RunOutput, AScreenshotCutShortLeavesNoFileBehind) {
  const fs::path file = dir_ / "cut.png";
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto problem = write_png(file.string(), 64, 64, frame_pixels(64, 64));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(problem, "File too large");
  EXPECT_FALSE(fs::exists(file)) << "a cut PNG is left as if it were a screenshot";
}

}  // namespace
}  // namespace trastes
