#include "store/best_hits_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/directory_files.h"
#include "store/ini_document.h"
#include "tests/store/temp_folder.h"

namespace trastes {
namespace {

using namespace std::string_literals;

const std::string kFile = "Canciones.ini";

// The store over a fresh data folder, recording every value it reports as written.
class BestHitsStoreTest : public ::testing::Test {
 protected:
  std::optional<std::string> file() const { return tmp.get(kFile); }

  testing::TempFolder tmp;
  DirectoryFiles files{tmp.path()};
  std::vector<std::pair<std::string, double>> writes;
  BestHitsStore store{files, [this](std::string_view section, double aciertos) {
                        writes.emplace_back(std::string(section), aciertos);
                      }};
};

TEST_F(BestHitsStoreTest, WithoutAFileEverySongReadsZeroAndOnlyHitsCreateEntries) {
  for (int song = 1; song <= 10; ++song) EXPECT_EQ(store.best_hits_read(std::to_string(song)), 0);
  store.best_hits_update("5", 0);
  EXPECT_EQ(file(), std::nullopt) << "a run with no hit creates nothing";

  store.best_hits_update("3", 57);
  store.best_hits_update("10", 12);
  store.best_hits_update("7", 0);
  EXPECT_EQ(file(), "[3]\naciertos=57\n[10]\naciertos=12\n");
  EXPECT_EQ(store.best_hits_read("3"), 57);
  EXPECT_EQ(store.best_hits_read("10"), 12);
  EXPECT_EQ(store.best_hits_read("1"), 0) << "song 10's section is not song 1's";
  EXPECT_EQ(store.best_hits_read("7"), 0);
  EXPECT_EQ(writes, (std::vector<std::pair<std::string, double>>{{"3", 57}, {"10", 12}}));
  EXPECT_EQ(store.sections(), (std::map<std::string, std::map<std::string, std::string>>{
                                  {"3", {{"aciertos", "57"}}}, {"10", {{"aciertos", "12"}}}}));
}

TEST_F(BestHitsStoreTest, OnlyACountAboveTheStoredBestIsWritten) {
  const struct {
    double offered;
    double best_after;
  } cases[] = {{40, 40}, {41, 41}, {39, 40}, {0, 40}, {40.5, 40.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    const std::string before = "[3]\naciertos=40\n";
    tmp.put(kFile, before);
    writes.clear();
    store.best_hits_update("3", c.offered);
    EXPECT_EQ(store.best_hits_read("3"), c.best_after);
    if (c.best_after == 40) {
      EXPECT_EQ(file(), before) << "no write at all";
      EXPECT_TRUE(writes.empty());
    } else {
      EXPECT_EQ(writes, (std::vector<std::pair<std::string, double>>{{"3", c.offered}}));
    }
  }
}

TEST_F(BestHitsStoreTest, RetriesOfASongKeepTheBestOfAllItsRuns) {
  // 700 is above any song's declared note count; the store has no upper bound.
  const double runs[] = {5, 12, 9, 12, 0, 700, 699};
  const double bests[] = {5, 12, 12, 12, 12, 700, 700};
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    store.best_hits_update("10", runs[i]);
    EXPECT_EQ(store.best_hits_read("10"), bests[i]) << "after run " << i;
  }
  EXPECT_EQ(file(), "[10]\naciertos=700\n");
  EXPECT_EQ(writes,
            (std::vector<std::pair<std::string, double>>{{"10", 5}, {"10", 12}, {"10", 700}}));
}

struct DamagedCase {
  const char* what;
  std::string before;
  double best_before;  // what section "3" reads
  std::string after;   // once 41 has been offered to section "3"
};

TEST_F(BestHitsStoreTest, ADamagedFileReadsWhatItCanAndKeepsEverythingElseOnTheNextWrite) {
  const DamagedCase cases[] = {
      {"binary junk", "\0\xff\xfe junk\x01\n[3]\naciertos=40\n\xfe\xfe[\n[1]\naciertos=7\n"s, 40,
       "\0\xff\xfe junk\x01\n[3]\naciertos=41\n\xfe\xfe[\n[1]\naciertos=7\n"s},
      {"CRLF line ends", "[1]\r\naciertos=7\r\n[3]\r\naciertos=40\r\n", 40,
       "[1]\r\naciertos=7\r\n[3]\r\naciertos=41\r\n"},
      {"CRLF, new section", "[1]\r\naciertos=7\r\n", 0,
       "[1]\r\naciertos=7\r\n[3]\r\naciertos=41\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF[3]\naciertos=40\n[2]\naciertos=3\n", 40,
       "\xEF\xBB\xBF[3]\naciertos=41\n[2]\naciertos=3\n"},
      {"duplicate sections", "[3]\naciertos=40\n[1]\naciertos=7\n[3]\naciertos=99\n", 40,
       "[3]\naciertos=41\n[1]\naciertos=7\n[3]\naciertos=99\n"},
      {"keys outside any section", "aciertos=99\nstray=1\n[3]\n[1]\naciertos=7\n", 0,
       "aciertos=99\nstray=1\n[3]\naciertos=41\n[1]\naciertos=7\n"},
      {"a value that is not a number", "[3]\naciertos=cuarenta\n[1]\naciertos=7,5\n", 0,
       "[3]\naciertos=41\n[1]\naciertos=7,5\n"},
      {"comments and blank lines", "; my bests\n\n[3]\n# edited by hand\naciertos = 40  \n\n", 40,
       "; my bests\n\n[3]\n# edited by hand\naciertos = 41  \n\n"},
      {"no final line end", "[1]\naciertos=7\n[3]", 0, "[1]\naciertos=7\n[3]\naciertos=41\n"},
      {"an empty file", "", 0, "[3]\naciertos=41\n"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    tmp.put(kFile, c.before);
    EXPECT_EQ(store.best_hits_read("3"), c.best_before);
    store.best_hits_update("3", 41);
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(store.best_hits_read("3"), 41);
  }
}

TEST_F(BestHitsStoreTest, AHugeFileReadsZeroAndIsNeverRewritten) {
  std::string huge = "[3]\naciertos=40\n";
  while (huge.size() <= IniDocument::kMaxParsedBytes) huge += "; padding \x01\xff\r\n";
  tmp.put(kFile, huge);
  EXPECT_EQ(store.best_hits_read("3"), 0);
  store.best_hits_update("3", 41);
  store.best_hits_update("4", 1);
  EXPECT_EQ(file(), huge);
  EXPECT_TRUE(writes.empty());
  EXPECT_TRUE(store.sections().empty());
}

TEST_F(BestHitsStoreTest, AFileThatCannotBeWrittenStaysAsItWasAndTheGameGoesOn) {
  const std::string before = "; mine\n[3]\naciertos=40\n";
  tmp.put(kFile, before);

  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit none = old_limit;
  none.rlim_cur = 0;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
  store.best_hits_update("3", 41);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(file(), before);
  EXPECT_EQ(tmp.entries(), std::set<std::string>({kFile}));
  EXPECT_EQ(store.best_hits_read("3"), 40);
  // The write is still reported: the game carries on as if it had been stored.
  EXPECT_EQ(writes, (std::vector<std::pair<std::string, double>>{{"3", 41}}));
}

TEST(BestHitsStore, ADataFolderThatIsAFileReadsZeroAndIsLeftAlone) {
  testing::TempFolder tmp;
  tmp.put("data", "not a folder");
  DirectoryFiles files(tmp.path() / "data");
  BestHitsStore store(files);
  store.best_hits_update("3", 41);
  EXPECT_EQ(store.best_hits_read("3"), 0);
  EXPECT_EQ(tmp.get("data"), "not a folder");
  EXPECT_EQ(tmp.entries(), std::set<std::string>({"data"}));
}

// The data folder as a player sees it when the store's file is there but not theirs to read.
class UnreadableFiles final : public Files {
 public:
  explicit UnreadableFiles(Files& inner) : inner_(inner) {}
  std::optional<std::string> read(const std::string&) override { return std::nullopt; }
  bool exists(const std::string& name) override { return inner_.exists(name); }
  bool write_atomic(const std::string& name, std::string_view contents) override {
    return inner_.write_atomic(name, contents);
  }

 private:
  Files& inner_;
};

TEST(BestHitsStore, AFileThatCannotBeReadIsNeverWrittenOver) {
  testing::TempFolder tmp;
  const std::string kept = "[1]\naciertos=90\n[3]\naciertos=40\n";
  tmp.put(kFile, kept);
  DirectoryFiles folder(tmp.path());
  UnreadableFiles files(folder);
  BestHitsStore store(files);
  EXPECT_EQ(store.best_hits_read("3"), 0);
  store.best_hits_update("3", 41);
  EXPECT_EQ(tmp.get(kFile), kept) << "the other sections survive";
}

}  // namespace
}  // namespace trastes
