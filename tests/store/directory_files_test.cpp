/*
 * Checks the file access below the store: exact bytes in and out, names it refuses, and writes
 * that fail or follow a process that died. The failing writes share a fixture that compares the
 * folder afterwards with what it held before. Several tests change state of the whole process or
 * of the folder, such as limits, signals and permissions, so the order of their steps matters. The
 * lock file is expected to remain after a write, while temporaries are not.
 */
#include "platform/directory_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/store/unprivileged.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

using namespace std::string_literals;
using testing::TempFolder;

const std::string kName = "Canciones.ini";
const std::string kLock = ".Canciones.ini.lock";

TEST(DirectoryFiles, WritesExactBytesAndReplacesWithoutLeavingTemporaries) {
  TempFolder tmp;
  DirectoryFiles files(tmp.path() / "nested" / "data");  // created on the first write
  EXPECT_EQ(files.read(kName), std::nullopt);

  // The s suffix keeps the zero byte inside the text; a plain literal would end there when made
  // into a string.
  const std::string binary = "[3]\r\naciertos=1\0\xff\n"s;
  ASSERT_TRUE(files.write_atomic(kName, binary));
  EXPECT_EQ(files.read(kName), binary);

  ASSERT_TRUE(files.write_atomic(kName, "[3]\naciertos=2\n"));
  EXPECT_EQ(files.read(kName), "[3]\naciertos=2\n");
  ASSERT_TRUE(files.write_atomic(kName, ""));
  // An empty file reads as an empty string, not as nullopt, which is kept for a file that cannot
  // be read.
  EXPECT_EQ(files.read(kName), "");
  EXPECT_EQ(tmp.entries("nested/data"), std::set<std::string>({kName, kLock}));
}

TEST(DirectoryFiles, ReadsTheHolesOfASparseFileAsZeros) {
  TempFolder tmp;
  const std::string head = "[3]\naciertos=40\n";
  const std::string tail = "\n[7]\naciertos=5\n";
  // The tail is written at byte 4194304 and the head ends after 16, so the bytes between were
  // never written and must read as zeros.
  const off_t hole = 1 << 22;
  {
    const std::string path = (tmp.path() / kName).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), hole), static_cast<ssize_t>(tail.size()));
    ::close(fd);
  }
  std::string expected = head;
  expected.resize(static_cast<std::size_t>(hole), '\0');
  expected += tail;
  EXPECT_EQ(DirectoryFiles(tmp.path()).read(kName), expected);
}

TEST(DirectoryFiles, RefusesNamesThatAreNotPlainFileNames) {
  TempFolder tmp;
  std::filesystem::create_directory(tmp.path() / "data");
  std::filesystem::create_directory(tmp.path() / "data" / "sub");
  tmp.put("outside.ini", "kept");
  DirectoryFiles files(tmp.path() / "data");

  // The last name needs the s suffix, or it would shrink to a plain "a". The check for "a" at the
  // end catches a name cut at its zero byte on the way to the system.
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
  // Needs a test that has put old_contents under kName first. The lock file may or may not exist,
  // depending on how far the write came, so it is left out of the comparison.
  void expect_untouched() {
    EXPECT_EQ(tmp.get(kName), old_contents);
    std::set<std::string> left = tmp.entries();
    left.erase(kLock);
    EXPECT_EQ(left, std::set<std::string>({kName}));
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
  // By default this signal ends the process once a write passes the limit; ignored, it lets the
  // write return an error instead.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
  // again. The 65536 bytes to be written pass 4096 well before the end.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is held back until limit and handler are restored, because both apply to the whole
  // test process.
  const bool written = files.write_atomic(kName, big);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  expect_untouched();
}

TEST_F(FailedWrite, WhenTheTargetIsAFolder) {
  std::filesystem::create_directory(tmp.path() / kName);
  // With a file inside, the folder cannot be replaced by a rename or removed as empty, and its
  // content shows whether anything was touched.
  tmp.put((std::filesystem::path(kName) / "inside").string(), "x");
  EXPECT_FALSE(DirectoryFiles(tmp.path()).write_atomic(kName, "new"));
  EXPECT_EQ(tmp.entries(), std::set<std::string>({kName}));
  EXPECT_EQ(tmp.get((std::filesystem::path(kName) / "inside").string()), "x");
}

TEST_F(FailedWrite, WhenTheDataFolderIsAFile) {
  tmp.put(kName, old_contents);
  // The path of a regular file serves as the data folder, so nothing can be created below it.
  DirectoryFiles files(tmp.path() / kName);
  EXPECT_FALSE(files.write_atomic("other.ini", "new"));
  EXPECT_EQ(files.read("other.ini"), std::nullopt);
  expect_untouched();
}

TEST_F(FailedWrite, WhenTheFolderIsReadOnly) {
  tmp.put(kName, old_contents);
  testing::give_to_unprivileged(tmp.path());
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0555), 0);
  // The outcome comes back as text, empty when all is well. Writability is tested first, because a
  // user who can write there anyway would make the refusal below meaningless.
  const std::string problems = testing::as_unprivileged([this]() -> std::string {
    if (::access(tmp.path().c_str(), W_OK) == 0) return "the folder is writable";
    if (DirectoryFiles(tmp.path()).write_atomic(kName, "new")) return "the write succeeded";
    return "";
  });
  EXPECT_EQ(problems, "");
  expect_untouched();
}

pid_t a_finished_pid() {
  const pid_t child = ::fork();
  // _exit leaves without running exit handlers or flushing buffers copied from the parent. The
  // wait then reaps the child, so its pid no longer names a process.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// Under the lock no other update of the file runs, so a temporary with this process's own pid is
// a left-over of an earlier process that had it (every game is pid 1 in a container).
TEST(DirectoryFiles, NextWriteRemovesTemporariesOfRunsThatAreGone) {
  TempFolder tmp;
  const std::string dead = "." + kName + ".tmp." + std::to_string(a_finished_pid()) + ".0";
  // The parent of the test is still running, so a temporary with its pid may be in use and has to
  // stay.
  const std::string live = "." + kName + ".tmp." + std::to_string(::getppid()) + ".3";
  const std::string own = "." + kName + ".tmp." + std::to_string(::getpid()) + ".900";
  const std::string other_file = ".other.ini.tmp.1.0";
  for (const auto& name : {dead, live, own, other_file}) tmp.put(name, "half a fi");

  ASSERT_TRUE(DirectoryFiles(tmp.path()).write_atomic(kName, "[3]\naciertos=1\n"));
  // The dead and own temporaries are gone. The one for other.ini stays whatever its pid, since the
  // lock held here covers another file.
  EXPECT_EQ(tmp.entries(), std::set<std::string>({kName, kLock, live, other_file}));
}

}  // namespace
}  // namespace trastes
