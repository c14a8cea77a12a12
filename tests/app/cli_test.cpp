#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("trastes_cli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path script(const std::string& text) {
    const fs::path p = dir_ / ("script" + std::to_string(++scripts_) + ".txt");
    std::ofstream(p) << text;
    return p;
  }

  Result run(const std::string& args) {
    const fs::path out = dir_ / "out.txt";
    const fs::path err = dir_ / "err.txt";
    const std::string command =
        std::string(TRASTES_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
  }

  fs::path dir_;
  int scripts_ = 0;
};

TEST_F(Cli, SameScriptAndSeedGiveTheSameOutputByteForByte) {
  const auto s = script(
      "autoplay on\nseconds 20\nautoplay off\nframe-ms 100 3\nframes 30\ntap 0 240 700\n"
      "frames 2\nstate\ndraws\n");
  const Result first = run("--headless --song 7 --seed 42 --script " + s.string());
  const Result second = run("--headless --song 7 --seed 42 --script " + s.string());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_GT(first.out.size(), 1000u);
  EXPECT_EQ(first.out, second.out);
  const Result other_seed = run("--headless --song 7 --seed 43 --script " + s.string());
  EXPECT_NE(first.out, other_seed.out) << "the seed drives the hue of each hit";
}

TEST_F(Cli, OutputIsOneJsonObjectALineEndingWithEnd) {
  const Result r = run("--headless --song 1 --script " + script("frames 3\nstate\n").string());
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line, last;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    EXPECT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
    last = line;
  }
  EXPECT_GE(count, 5);
  EXPECT_EQ(last, "{\"frame\":3,\"event\":\"end\",\"reason\":\"script\"}");
  EXPECT_NE(r.out.find("\"event\":\"state\",\"Cancion\":1,\"Notas\":127,\"Pista\":1,"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("{\"frame\":0,\"event\":\"screen\",\"screen\":\"room3\",\"tag\":\"Juego\"}"),
            std::string::npos);
}

TEST_F(Cli, BadScriptsAreRefusedBeforeAnyFrameWithTheirLine) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"frames 3\nfly 2\n", ":2: unknown command 'fly'"},
      {"frames x\n", ":1: 'x' is not a number"},
      {"# fine\n\ntouch 4 10 10\n", ":3: touch device must be 0 to 3"},
      {"until Nowhere\n", ":1: no screen named 'Nowhere'"},
      {"frames 1 2\n", ":1: frames takes 1 argument, got 2"},
      {"autoplay maybe\n", ":1: autoplay takes 'on' or 'off'"},
      {"frame-ms 0\n", ":1: frame-ms needs a length above 0 ms"},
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

TEST_F(Cli, UntilThatNeverComesIsAnError) {
  const Result r = run("--headless --script " + script("until room3 50\n").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 1: room3 was not entered within 50 frames"), std::string::npos);
  EXPECT_NE(r.out.find("\"reason\":\"error\""), std::string::npos);
}

TEST_F(Cli, BackKeyOnTheFirstMenuEndsTheGame) {
  const Result r = run("--headless --script " + script("frames 2\nback\nframes 5\n").string());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("{\"frame\":3,\"event\":\"end\",\"reason\":\"game_ended\"}"),
            std::string::npos)
      << r.out;
}

}  // namespace
