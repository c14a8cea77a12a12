// What a phone or a desktop can do to the file of bests, each case with which bests survive and
// what the player is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/directory_files.h"
#include "store/best_hits_store.h"
#include "store/ini_document.h"
#include "tests/store/lock_holder.h"
#include "tests/store/unprivileged.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

using namespace std::string_literals;

// Puts the file of bests into a bad state in a real temporary folder, drives a BestHitsStore over
// it, and checks the bests it reads, the bytes and names left on disk, or what its listener heard.
// Recorded keeps what was heard, and StoreFault joins one with a folder and a store. Tests with a
// table of cases build a new store and a new Recorded for each case, so that nothing told in one
// case hides or adds to what is told in the next. The tests of games running at once fork real
// processes that meet only through the folder.
const std::string kFile = "Canciones.ini";
const std::string kLock = ".Canciones.ini.lock";

// The store over a data folder, with everything it tells the game kept.
struct Recorded {
  std::vector<std::pair<std::string, double>> writes;
  std::vector<std::string> errors;
  std::vector<std::string> notices;

  // The callbacks hold `this`, so a Recorded must stay where it is and outlive the store that uses
  // its listener. Assigning `told = {}` keeps the address and only empties the lists.
  StoreListener listener() {
    StoreListener l;
    l.on_write = [this](std::string_view s, double v) { writes.emplace_back(std::string(s), v); };
    l.on_error = [this](std::string_view file, std::string_view reason) {
      // The file name is checked here, so `errors` need hold only the reasons.
      EXPECT_EQ(file, kFile);
      errors.emplace_back(reason);
    };
    l.on_notice = [this](std::string_view line) { notices.emplace_back(line); };
    return l;
  }
};

class StoreFault : public ::testing::Test {
 protected:
  std::optional<std::string> file() const { return tmp.get(kFile); }
  // The folder's entries but the lock file, which stays once made.
  std::set<std::string> entries() const {
    std::set<std::string> names = tmp.entries();
    // Erasing a name that is not there does nothing, so this also serves tests in which no lock
    // file was made. A test that must prove there is none calls tmp.entries() instead.
    names.erase(kLock);
    return names;
  }

  testing::TempFolder tmp;
  DirectoryFiles files{tmp.path()};
  Recorded told;
  // Declared last because members are built in order and destroyed in reverse: the store needs
  // `files` and the listener's `told` for its whole life.
  BestHitsStore store{files, told.listener()};
};

// Runs `games` processes at once, each giving its own song a new best and offering a count to
// a song they all play, round after round; after each round every best must be there.
void expect_no_best_lost(int games, int rounds) {
  testing::TempFolder tmp;
  const std::string shared = "11";
  // The folder is kept from round to round, so the first round creates the sections and the later
  // ones raise counts that are already there.
  for (int round = 1; round <= rounds; ++round) {
    // The pipe is a starting gate. Nothing is ever written to it; closing the last copy of its
    // write end is the signal.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int game = 0; game < games; ++game) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        ::close(start[1]);
        char go = 0;
        // Every game waits here until all of them have been started.
        const bool started = ::read(start[0], &go, 1) == 0;
        DirectoryFiles files(tmp.path());
        BestHitsStore store(files);
        // What is read here may be older than the file by the time of the updates, so a store that
        // wrote back its own copy would wipe out the other games' bests.
        store.best_hits_read(std::to_string(game + 1));  // what a game holds from its menu
        store.best_hits_update(std::to_string(game + 1), round);
        // With 10 games, round 2 offers 20 to 29 and round 3 offers 30 to 39. Every offer thus
        // beats all earlier rounds, and the greatest must survive whatever order the games save
        // in.
        store.best_hits_update(shared, round * games + game);
        // _exit() runs no destructors, so a best still waiting for the lock depends on this
        // explicit call.
        store.close();  // a best that met another game's lock is saved as the game closes
        ::_exit(started ? 0 : 1);
      }
      children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    // All children must have ended before the file is read, or a save still under way would look
    // like a lost best.
    for (const pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const IniDocument doc = IniDocument::parse(tmp.get(kFile).value_or(""));
    for (int game = 0; game < games; ++game) {
      // Rounds count from 1, so the default of 0 for a missing section or file can never pass for
      // a saved best.
      ASSERT_EQ(doc.read_real(std::to_string(game + 1), "aciertos", 0), round)
          << "song " << game + 1 << " lost its best in round " << round << " of " << games
          << " games";
    }
    ASSERT_EQ(doc.read_real(shared, "aciertos", 0), round * games + games - 1)
        << "the greatest of the shared song's counts, round " << round;
  }
}

TEST(StoreFaults, TwoGamesAtOnceLoseNoBest) { expect_no_best_lost(2, 50); }

TEST(StoreFaults, TenGamesAtOnceLoseNoBest) { expect_no_best_lost(10, 50); }

TEST_F(StoreFault, FilesOfManyMegabytesAreReadAndWrittenLikeAnyOther) {
  for (const std::size_t size : {(std::size_t{1} << 20) + 1, std::size_t{10} << 20}) {
    SCOPED_TRACE(size);
    // The two sections sit at opposite ends, so reading song 7 takes the whole file and not just
    // its first block.
    const std::string head = "[3]\naciertos=40\n";
    const std::string tail = "\n[7]\naciertos=5\n";
    std::string padding;
    while (padding.size() < size - head.size() - tail.size()) padding += "; a line of notes\n";
    // Head and tail are 16 bytes each, which leaves 1048545 bytes of padding in the smaller file.
    // That is no multiple of the 18-byte note, so the last note is cut short, and the newline that
    // opens the tail ends it.
    padding.resize(size - head.size() - tail.size());
    tmp.put(kFile, head + padding + tail);
    told = {};

    // On the second size the same store has already saved 41 for this song, so reading 40 shows
    // that it notices the file was replaced under it.
    EXPECT_EQ(store.best_hits_read("3"), 40);
    EXPECT_EQ(store.best_hits_read("7"), 5);
    store.best_hits_update("3", 41);
    store.best_hits_update("7", 6);
    store.best_hits_update("9", 1);
    // Only the digits of the counts may differ: the padding must come back byte for byte, and the
    // new section goes at the end.
    EXPECT_EQ(file(), "[3]\naciertos=41\n" + padding + "\n[7]\naciertos=6\n[9]\naciertos=1\n");
    EXPECT_EQ(told.writes.size(), 3u);
    EXPECT_TRUE(told.errors.empty());
    EXPECT_TRUE(told.notices.empty());
    EXPECT_EQ(entries(), std::set<std::string>({kFile}));
  }
}

// The highest the resident memory has been since the last reset_peak_memory(), in bytes.
std::size_t peak_memory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The line reads like "VmHWM:  2048 kB". The label is 6 characters long, and stoull skips the
    // blanks and stops at the unit, giving 2048 * 1024 = 2097152 bytes.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

bool reset_peak_memory() {
  // Writing 5 to this Linux file sets the recorded peak back to the current resident size, so a
  // later peak_memory() shows only growth since this call.
  return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
}

TEST_F(StoreFault, ATwoGigabyteSparseFileIsReadInBoundedMemoryAndNeverRewritten) {
  // The head ends by opening a comment, so the zero bytes of the hole all belong to one huge
  // comment line, which the tail's first newline ends.
  const std::string head = "[3]\naciertos=40\n; ";
  const std::string tail = "\n[7]\naciertos=5\n";
  // The shift is done in off_t because 2 << 30 is 2147483648, one more than a 32-bit int can hold.
  const off_t hole_end = off_t{2} << 30;
  const std::string path = (tmp.path() / kFile).string();
  {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), hole_end), static_cast<ssize_t>(tail.size()));
    ::close(fd);
  }
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  ASSERT_TRUE(reset_peak_memory());
  const std::size_t resident = peak_memory();
  EXPECT_EQ(store.best_hits_read("3"), 40);
  EXPECT_EQ(store.best_hits_read("7"), 5) << "the section after the hole is read";
  // The file is 32 times this bound, so a reader that held all of it in memory would fail here.
  EXPECT_LT(peak_memory() - resident, std::size_t{64} << 20);

  store.best_hits_update("3", 41);
  store.best_hits_update("7", 6);
  // The refused 41 is not kept in memory either: the store goes on showing what the file holds.
  EXPECT_EQ(store.best_hits_read("3"), 40);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  // Replacing a file by renaming another over it changes the inode number, so this catches a
  // rewrite even if the contents came out equal.
  EXPECT_EQ(after.st_ino, before.st_ino) << "never rewritten";
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_TRUE(told.writes.empty());
  // Both updates report an error, but the player sees each notice once: the first comes from
  // reading, the second from the first refused save.
  EXPECT_EQ(told.errors, std::vector<std::string>(2, "it is over 64 MiB, too large to rewrite"));
  EXPECT_EQ(told.notices,
            (std::vector<std::string>{
                "Canciones.ini is over 64 MiB: its bests are read but new ones will not be saved "
                "to it",
                "the best could not be saved to Canciones.ini: it is over 64 MiB, too large to "
                "rewrite"}));
  EXPECT_EQ(entries(), std::set<std::string>({kFile}));
}

// Makes something that is not a regular file under `path`; false when this machine cannot.
using Maker = bool (*)(const std::filesystem::path& path);

bool make_fifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }
bool make_folder(const std::filesystem::path& path) {
  return std::filesystem::create_directory(path) &&
         static_cast<bool>(std::ofstream(path / "inside") << "kept");
}
bool make_socket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a fixed array that must also hold the closing zero, so a path of exactly its size
  // is already too long.
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // bind() is what creates the socket's entry in the folder, and the entry stays after the
  // descriptor is closed.
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}
bool make_device_link(const std::filesystem::path& path) {
  std::error_code ec;
  // Reading /dev/null gives an empty file and writing to it succeeds but keeps nothing, so the
  // store must look at what the link leads to, or bests would vanish without an error.
  std::filesystem::create_symlink("/dev/null", path, ec);
  return !ec;
}

TEST_F(StoreFault, AnythingButARegularFileIsNeitherReadNorWrittenOverAndTheGamePlaysOn) {
  const struct {
    const char* what;
    Maker make;
    const char* reason;
  } cases[] = {
      {"FIFO", make_fifo, "it is a FIFO, not a regular file"},
      {"folder", make_folder, "it is a folder, not a regular file"},
      {"socket", make_socket, "it is a socket, not a regular file"},
      {"link to a device", make_device_link, "it is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all() on a link removes the link itself and not what it points to, so /dev/null is
    // left alone.
    for (const std::string& name : tmp.entries()) std::filesystem::remove_all(tmp.path() / name);
    ASSERT_TRUE(c.make(tmp.path() / kFile));
    // symlink_status() does not follow links, so the device case records "link", and the later
    // comparison fails if the link was replaced by a file.
    const auto kind = std::filesystem::symlink_status(tmp.path() / kFile).type();
    Recorded seen;
    BestHitsStore fresh(files, seen.listener());

    // Opening a FIFO to read normally blocks until some process opens it to write. Nobody does
    // here, so a store that simply opened it would hang at this call.
    EXPECT_EQ(fresh.best_hits_read("3"), 0);
    EXPECT_EQ(fresh.best_hits_read("4"), 0);
    // A count of 0 does not beat the 0 just read, so it is no lost best; the single error expected
    // comes from the 41.
    fresh.best_hits_update("3", 0);
    fresh.best_hits_update("3", 41);
    EXPECT_EQ(std::filesystem::symlink_status(tmp.path() / kFile).type(), kind);
    // The unfiltered listing is used on purpose: not even a lock file may appear.
    EXPECT_EQ(tmp.entries(), std::set<std::string>({kFile})) << "nothing made beside it";
    EXPECT_TRUE(seen.writes.empty());
    EXPECT_EQ(seen.errors, std::vector<std::string>{c.reason});
    EXPECT_EQ(seen.notices, (std::vector<std::string>{
                                "Canciones.ini cannot be read ("s + c.reason +
                                    "): its bests read 0 and will not be saved",
                                "the best could not be saved to Canciones.ini: "s + c.reason}));
    EXPECT_TRUE(fresh.sections().empty());
  }
  EXPECT_EQ(tmp.get(kFile + "/inside"), std::nullopt);
}

TEST_F(StoreFault, ASymlinkedStoreIsUpdatedAtItsTargetAndStaysALink) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    const char* target;                                      // in folder "real"
    bool target_exists;
  } cases[] = {
      {"relative link", {{kFile, "real/bests.ini"}}, "bests.ini", true},
      {"absolute link", {{kFile, "@real/bests.ini"}}, "bests.ini", true},
      {"chain of links", {{kFile, "hop.ini"}, {"hop.ini", "real/bests.ini"}}, "bests.ini", true},
      {"dangling link", {{kFile, "real/new.ini"}}, "new.ini", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : tmp.entries()) std::filesystem::remove_all(tmp.path() / name);
    std::filesystem::create_directory(tmp.path() / "real");
    const std::filesystem::path target = tmp.path() / "real" / c.target;
    if (c.target_exists) tmp.put("real/" + std::string(c.target), "; mine\n[3]\naciertos=40\n");
    for (const auto& [link, to] : c.links) {
      // An "@" marks a target to be made absolute, since the temporary path is not known when the
      // table is written. Other targets stay relative and are resolved from the link's own folder.
      const std::filesystem::path points =
          to.front() == '@' ? tmp.path() / to.substr(1) : std::filesystem::path(to);
      std::filesystem::create_symlink(points, tmp.path() / link);
    }
    Recorded seen;
    BestHitsStore fresh(files, seen.listener());

    EXPECT_EQ(fresh.best_hits_read("3"), c.target_exists ? 40 : 0);
    fresh.best_hits_update("3", 41);
    // A rename onto the link's own name would turn it into a regular file and leave the target
    // with the old best.
    EXPECT_TRUE(std::filesystem::is_symlink(tmp.path() / kFile));
    EXPECT_EQ(tmp.get("real/" + std::string(c.target)),
              c.target_exists ? "; mine\n[3]\naciertos=41\n" : "[3]\naciertos=41\n");
    EXPECT_EQ(fresh.best_hits_read("3"), 41);
    EXPECT_EQ(seen.writes, (std::vector<std::pair<std::string, double>>{{"3", 41}}));
    EXPECT_TRUE(seen.errors.empty());
    // The lock is named after the target, such as ".bests.ini.lock", so games that reach one file
    // through different links meet at the same lock.
    const std::set<std::string> beside_target = {c.target, "." + std::string(c.target) + ".lock"};
    EXPECT_EQ(tmp.entries("real"), beside_target) << "the temporary was in the target's folder";
  }
}

TEST_F(StoreFault, ATemporaryNameAlreadyTakenDoesNotStopTheWrite) {
  tmp.put(kFile, "[3]\naciertos=40\n");
  // Left by an earlier game with this pid, as in a container where every game is pid 1, under
  // the names the game once used; one of them read-only.
  const std::string pid = std::to_string(::getpid());
  // With pid 1 these are ".Canciones.ini.tmp.1.0" to ".Canciones.ini.tmp.1.3", each holding a
  // broken piece of a section.
  for (int n = 0; n < 4; ++n) tmp.put("." + kFile + ".tmp." + pid + "." + std::to_string(n), "[3");
  ::chmod((tmp.path() / ("." + kFile + ".tmp." + pid + ".0")).c_str(), 0444);

  store.best_hits_update("3", 41);
  store.best_hits_update("3", 42);
  EXPECT_EQ(file(), "[3]\naciertos=42\n");
  EXPECT_EQ(told.writes, (std::vector<std::pair<std::string, double>>{{"3", 41}, {"3", 42}}));
  EXPECT_TRUE(told.errors.empty());
  // Deleting a file takes write permission on its folder and not on the file, so the read-only
  // left-over can go too.
  EXPECT_EQ(entries(), std::set<std::string>({kFile})) << "the left-overs are cleared";
}

TEST_F(StoreFault, CROnlyAndMixedLineEndsAreReadAndWrittenInTheFilesOwnConvention) {
  const struct {
    const char* what;
    std::string before;
    std::string after;  // once 3 is offered 41 and 5 is offered 2
  } cases[] = {
      {"CR only", "[1]\raciertos=7\r[3]\raciertos=40\r",
       "[1]\raciertos=7\r[3]\raciertos=41\r[5]\raciertos=2\r"},
      {"CRLF then LF then CR", "[1]\r\naciertos=7\n[3]\raciertos=40\r\n",
       "[1]\r\naciertos=7\n[3]\raciertos=41\r\n[5]\r\naciertos=2\r\n"},
      {"CR only, no final line end", "[1]\raciertos=7\r[3]\raciertos=40",
       "[1]\raciertos=7\r[3]\raciertos=41\r[5]\raciertos=2\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tmp.put(kFile, c.before);
    Recorded seen;
    BestHitsStore fresh(files, seen.listener());
    EXPECT_EQ(fresh.best_hits_read("1"), 7);
    EXPECT_EQ(fresh.best_hits_read("3"), 40);
    fresh.best_hits_update("3", 41);
    fresh.best_hits_update("5", 2);
    // Existing lines keep their own ends, even in the mixed file, where the added section uses
    // CRLF. In the last case the unfinished line first gains a CR, or "[5]" would run on from
    // "41".
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(seen.writes.size(), 2u);
  }
}

TEST_F(StoreFault, AUTF16FileReadsZeroAndIsNeverWrittenOver) {
  for (const std::string& mark : {"\xFF\xFE"s, "\xFE\xFF"s}) {
    SCOPED_TRACE(::testing::PrintToString(mark));
    std::string text = mark;
    // The mark FF FE puts the low byte first, so "[" becomes 5B 00; after FE FF it is 00 5B. The
    // `s` suffix matters, since a plain "\0" would add an empty string.
    for (const char c : "[3]\naciertos=40\n"s) text += mark == "\xFF\xFE" ? c + "\0"s : "\0"s + c;
    tmp.put(kFile, text);
    Recorded seen;
    BestHitsStore fresh(files, seen.listener());
    EXPECT_EQ(fresh.best_hits_read("3"), 0);
    fresh.best_hits_update("3", 41);
    fresh.best_hits_update("3", 42);
    EXPECT_EQ(file(), text);
    EXPECT_TRUE(seen.writes.empty());
    EXPECT_EQ(seen.errors.size(), 2u);
    EXPECT_EQ(seen.notices.size(), 2u) << "each line once";
    EXPECT_EQ(seen.notices.front(),
              "Canciones.ini cannot be read (it is UTF-16 text, which the game does not read): "
              "its bests read 0 and will not be saved");
  }
}

TEST_F(StoreFault, AFullDiskKeepsTheOldFileAndSaysWhy) {
  const std::string before = "; mine\n[3]\naciertos=40\n";
  tmp.put(kFile, before);

  // A file size limit fails the write part of the way, as a full disk does, even for root.
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default SIGXFSZ kills the process. Ignored, it lets the write fail with EFBIG, whose text
  // is the "File too large" expected in the error.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit full = old_limit;
  // Only the soft limit is lowered, so the process may raise it again without privileges.
  full.rlim_cur = 8;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
  // The new text is 23 bytes, so writing stops after 8. The limit binds the whole process, so it
  // is lifted again before the checks, which may need to write output of their own.
  store.best_hits_update("3", 41);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(file(), before);
  EXPECT_EQ(entries(), std::set<std::string>({kFile}));
  EXPECT_EQ(store.best_hits_read("3"), 40);
  EXPECT_TRUE(told.writes.empty()) << "no write is reported that did not reach the disk";
  EXPECT_EQ(told.errors, std::vector<std::string>{"writing: File too large"});
  EXPECT_EQ(told.notices,
            std::vector<std::string>{
                "the best could not be saved to Canciones.ini: writing: File too large"});
}

TEST_F(StoreFault, AReadOnlyFolderOrFileKeepsTheOldFileAndSaysWhyOnce) {
  const struct {
    const char* what;
    const char* made_read_only;  // relative to the data folder
    const char* reason;
  } cases[] = {
      {"read-only folder", ".", "locking: Permission denied"},
      {"read-only file", "Canciones.ini", "it is read-only"},
  };
  const std::string before = "; mine\n[3]\naciertos=40\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing works on the second pass only because the first one ends by making the folder
    // writable again.
    for (const std::string& name : tmp.entries()) std::filesystem::remove_all(tmp.path() / name);
    tmp.put(kFile, before);
    struct stat before_st {};
    ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &before_st), 0);
    testing::give_to_unprivileged(tmp.path());
    const std::filesystem::path read_only = tmp.path() / c.made_read_only;
    // A folder keeps its search bits at 0555, since without them the file inside could not even be
    // read. For the file, 0444 does not prevent a rename over it, which needs rights on the folder
    // alone, so the store itself has to refuse.
    ASSERT_EQ(::chmod(read_only.c_str(), std::filesystem::is_directory(read_only) ? 0555 : 0444),
              0);
    const std::string reason = c.reason;
    // When run as root the scenario is in a child process, where a failed EXPECT would be lost
    // with that process, so the findings travel back as text.
    const std::string problems = testing::as_unprivileged([this, reason]() -> std::string {
      Recorded seen;
      BestHitsStore mine(files, seen.listener());
      std::string wrong;
      if (mine.best_hits_read("3") != 40) wrong += "the best does not read; ";
      mine.best_hits_update("3", 41);
      mine.best_hits_update("3", 42);
      if (!seen.writes.empty()) wrong += "a write was reported; ";
      if (seen.errors != std::vector<std::string>(2, reason)) {
        wrong += "errors: " + ::testing::PrintToString(seen.errors) + "; ";
      }
      if (seen.notices !=
          std::vector<std::string>{"the best could not be saved to " + kFile + ": " + reason}) {
        wrong += "notices: " + ::testing::PrintToString(seen.notices) + "; ";
      }
      if (mine.best_hits_read("3") != 40) wrong += "the best changed; ";
      return wrong;
    });
    EXPECT_EQ(problems, "");
    EXPECT_EQ(file(), before);
    EXPECT_EQ(entries(), std::set<std::string>({kFile}));
    struct stat after {};
    ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before_st.st_ino) << "the very file is left, never renamed over";
    ::chmod(tmp.path().c_str(), 0755);
  }
}

TEST_F(StoreFault, ALinkIntoAFolderThatIsGoneSaysWhichFolder) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name, what it points to
    const char* missing;                                     // the folder named
  } cases[] = {
      {"link", {{kFile, "gone/bests.ini"}}, "gone"},
      {"chain of links", {{kFile, "hop.ini"}, {"hop.ini", "real/gone/bests.ini"}}, "real/gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : tmp.entries()) std::filesystem::remove_all(tmp.path() / name);
    std::filesystem::create_directory(tmp.path() / "real");
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, tmp.path() / link);
    Recorded seen;
    BestHitsStore fresh(files, seen.listener());

    EXPECT_EQ(fresh.best_hits_read("3"), 0);
    fresh.best_hits_update("3", 0);
    EXPECT_TRUE(seen.errors.empty()) << "a run with no hit loses nothing";
    fresh.best_hits_update("3", 41);
    // In the chain the named folder is "real/gone": "real" exists, so the reason must point at the
    // missing part.
    const std::string reason =
        "it links into " + (tmp.path() / c.missing).string() + ", a folder that does not exist";
    EXPECT_EQ(seen.errors, std::vector<std::string>{reason});
    EXPECT_EQ(seen.notices,
              std::vector<std::string>{"the best could not be saved to Canciones.ini: " + reason});
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / c.missing)) << "no folder is made for it";
    EXPECT_TRUE(seen.writes.empty());
  }
}

// Microseconds of real time that `run` takes.
template <class Run>
std::int64_t real_us(Run run) {
  // steady_clock never jumps when the system time is set, so the measured spans can be trusted.
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// No save waits for the lock in a frame: far less than a frame, but for a loaded machine.
constexpr std::int64_t kPromptUs = 100'000;

TEST_F(StoreFault, ALockHeldByAnotherProgramKeepsTheBestInMemoryAndNoFrameWaits) {
  constexpr std::int64_t kFrameUs = 33'333;
  constexpr std::int64_t kNever = -1;
  const struct {
    const char* what;
    std::int64_t freed_us;  // on the frames' clock, from the save; kNever: held to the end
    bool next_save;         // after 3 s, another best is saved; else the game closes
    std::size_t errors;     // store_error, all for the held lock
    std::vector<std::pair<std::string, double>> writes;
    const char* after;
  } cases[] = {
      {"freed within 2 s", 1'000'000, false, 0, {{"3", 57}}, "[3]\naciertos=57\n"},
      {"freed later, then a save",
       2'500'000,
       true,
       1,
       {{"3", 57}, {"5", 3}},
       "[3]\naciertos=57\n[5]\naciertos=3\n"},
      {"freed later, then the close", 2'500'000, false, 1, {{"3", 57}}, "[3]\naciertos=57\n"},
      {"held to the close", kNever, false, 2, {}, "[3]\naciertos=40\n"},
  };
  const std::string reason = "its lock, .Canciones.ini.lock, is held by another program";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tmp.put(kFile, "[3]\naciertos=40\n");
    Recorded seen;
    BestHitsStore mine(files, seen.listener());
    testing::LockHolder other(tmp.path(), kFile);

    EXPECT_LT(real_us([&] { mine.best_hits_update("3", 57); }), kPromptUs);
    EXPECT_EQ(mine.best_hits_read("3"), 57) << "the tiles show the best kept in memory";
    EXPECT_EQ(file(), "[3]\naciertos=40\n");
    // `now` is a made-up clock, so 3 s of frames pass without sleeping. It takes 91 steps, the
    // last at 2999970.
    for (std::int64_t now = 0; now <= 3'000'000; now += kFrameUs) {
      // A lock due at 1000000 is freed on the frame at 1033323, as the one before falls at 999990.
      // release() is then called again on each later frame, so it must bear repeating.
      if (c.freed_us != kNever && now >= c.freed_us) other.release();
      EXPECT_LT(real_us([&] { mine.retry(now); }), kPromptUs) << "at " << now << " us";
    }
    // The case held to the close expects 2 errors in all, but the second comes only from close(),
    // hence the cap of 1 here.
    EXPECT_EQ(seen.errors.size(), std::min<std::size_t>(c.errors, 1)) << "one, once the 2 s pass";
    if (c.next_save) mine.best_hits_update("5", 3);
    // Unlike retry(), close() takes no clock and waits in real time, so this is the slow step of
    // the case that is never freed.
    const std::int64_t closing_us = real_us([&] { mine.close(); });
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(seen.writes, c.writes);
    EXPECT_EQ(seen.errors, std::vector<std::string>(c.errors, reason));
    if (c.freed_us == kNever) {
      EXPECT_GE(closing_us, 1'900'000) << "the close waits for the lock";
      EXPECT_LT(closing_us, 3'000'000) << "for a bounded time";
      EXPECT_EQ(seen.notices.back(),
                "the best could not be saved to Canciones.ini as the game closed: " + reason);
    }
    // Once the close has failed, the kept 57 is given up and the store shows the file's 40 again.
    EXPECT_EQ(mine.best_hits_read("3"), c.freed_us == kNever ? 40 : 57);
    EXPECT_EQ(entries(), std::set<std::string>({kFile}));
  }
}

}  // namespace
}  // namespace trastes
