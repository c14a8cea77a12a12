#include "platform/directory_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/store/temp_folder.h"

namespace trastes {
namespace {

using namespace std::string_literals;
using testing::TempFolder;

const std::string kName = "Canciones.ini";

TEST(DirectoryFiles, WritesExactBytesAndReplacesWithoutLeavingTemporaries) {
  TempFolder tmp;
  DirectoryFiles files(tmp.path() / "nested" / "data");  // created on the first write
  EXPECT_EQ(files.read(kName), std::nullopt);

  const std::string binary = "[3]\r\naciertos=1\0\xff\n"s;
  ASSERT_TRUE(files.write_atomic(kName, binary));
  EXPECT_EQ(files.read(kName), binary);

  ASSERT_TRUE(files.write_atomic(kName, "[3]\naciertos=2\n"));
  EXPECT_EQ(files.read(kName), "[3]\naciertos=2\n");
  ASSERT_TRUE(files.write_atomic(kName, ""));
  EXPECT_EQ(files.read(kName), "");
  EXPECT_EQ(tmp.entries("nested/data"), std::set<std::string>({kName}));
}

TEST(DirectoryFiles, RefusesNamesThatAreNotPlainFileNames) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp.path() / "data");
  std::filesystem::create_directory(tmp.path() / "data" / "sub");
  tmp.put("outside.ini", "kept");
  DirectoryFiles files(tmp.path() / "data");

  const std::string refused[] = {
      "", ".", "..", "sub/x.ini", "/x.ini", "../outside.ini", "sub\\x.ini", "a\0b"s};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DirectoryFiles::is_plain_name(name));
    EXPECT_FALSE(files.write_atomic(name, "written"));
    EXPECT_EQ(files.read(name), std::nullopt);
  }
  EXPECT_EQ(tmp.get("outside.ini"), "kept");
  EXPECT_EQ(tmp.entries(), std::set<std::string>({"data", "outside.ini"}));
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path() / "data" / "sub"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "data" / "a"));
}

TEST(DirectoryFiles, ReadGivesNothingForAFolder) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp.path() / kName);
  EXPECT_EQ(DirectoryFiles(tmp.path()).read(kName), std::nullopt);
}

// Every failing write must keep the old bytes and leave no temporary behind.
class FailedWrite : public ::testing::Test {
 protected:
  void expect_untouched() {
    EXPECT_EQ(tmp.get(kName), old_contents);
    EXPECT_EQ(tmp.entries(), std::set<std::string>({kName}));
  }
  TempFolder tmp;
  const std::string old_contents = "; mine\n[3]\naciertos=40\n";
};

TEST_F(FailedWrite, WhenTheDiskFillsUpHalfWay) {
  tmp.put(kName, old_contents);
  DirectoryFiles files(tmp.path());
  const std::string big(1 << 16, 'x');

  // A file size limit makes write() fail part of the way through, even for root.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = files.write_atomic(kName, big);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  expect_untouched();
}

TEST_F(FailedWrite, WhenTheTargetIsAFolder) {
  std::filesystem::create_directory(tmp.path() / kName);
  tmp.put((std::filesystem::path(kName) / "inside").string(), "x");
  EXPECT_FALSE(DirectoryFiles(tmp.path()).write_atomic(kName, "new"));
  EXPECT_EQ(tmp.entries(), std::set<std::string>({kName}));
  EXPECT_EQ(tmp.get((std::filesystem::path(kName) / "inside").string()), "x");
}

TEST_F(FailedWrite, WhenTheDataFolderIsAFile) {
  tmp.put(kName, old_contents);
  DirectoryFiles files(tmp.path() / kName);
  EXPECT_FALSE(files.write_atomic("other.ini", "new"));
  EXPECT_EQ(files.read("other.ini"), std::nullopt);
  expect_untouched();
}

TEST_F(FailedWrite, WhenTheFolderIsReadOnly) {
  tmp.put(kName, old_contents);
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0555), 0);
  if (::access(tmp.path().c_str(), W_OK) == 0) {
    GTEST_SKIP() << "this user can write into read-only folders";
  }
  EXPECT_FALSE(DirectoryFiles(tmp.path()).write_atomic(kName, "new"));
  expect_untouched();
}

pid_t a_finished_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

TEST(DirectoryFiles, NextWriteRemovesTemporariesOfRunsThatAreGone) {
  TempFolder tmp;
  const std::string dead = "." + kName + ".tmp." + std::to_string(a_finished_pid()) + ".0";
  const std::string live = "." + kName + ".tmp." + std::to_string(::getppid()) + ".3";
  const std::string own = "." + kName + ".tmp." + std::to_string(::getpid()) + ".900";
  const std::string other_file = ".other.ini.tmp.1.0";
  for (const auto& name : {dead, live, own, other_file}) tmp.put(name, "half a fi");

  ASSERT_TRUE(DirectoryFiles(tmp.path()).write_atomic(kName, "[3]\naciertos=1\n"));
  EXPECT_EQ(tmp.entries(), std::set<std::string>({kName, live, own, other_file}));
}

}  // namespace
}  // namespace trastes
