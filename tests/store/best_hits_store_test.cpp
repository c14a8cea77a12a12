/*
 * Runs the store of best hits against a temporary folder and compares what it reads back, what it
 * reports to its listener and the exact bytes on disk. Offered counts go in through
 * best_hits_update, and the file is then read directly, so a mistake in the store's own reading
 * cannot hide one in its writing. Two wrappers around the real folder access stand in for a file
 * that refuses reads and count how often the file is read. The tests also change the file from
 * outside, which the store has to notice between two calls.
 */
#include "store/best_hits_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/directory_files.h"
#include "store/ini_document.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

using namespace std::string_literals;

const std::string kFile = "Canciones.ini";

// The store over a fresh data folder, recording every value it reports as written.
class BestHitsStoreTest : public ::testing::Test {
 protected:
  // Bypasses the store and reads the disk; nullopt means that no file exists, which differs from
  // an empty one.
  std::optional<std::string> file() const { return tmp.get(kFile); }

  // The order of these members matters: files is built from the path of tmp, and store from files
  // and a listener that appends to writes. Each has to exist before the next is built and outlive
  // it.
  testing::TempFolder tmp;
  DirectoryFiles files{tmp.path()};
  std::vector<std::pair<std::string, double>> writes;
  BestHitsStore store{files, recording()};

 private:
  StoreListener recording() {
    StoreListener listener;
    // The section comes as a view, so it is copied into a string that outlives the call.
    listener.on_write = [this](std::string_view section, double aciertos) {
      writes.emplace_back(std::string(section), aciertos);
    };
    return listener;
  }
};

TEST_F(BestHitsStoreTest, WithoutAFileEverySongReadsZeroAndOnlyHitsCreateEntries) {
  for (int song = 1; song <= 10; ++song) EXPECT_EQ(store.best_hits_read(std::to_string(song)), 0);
  store.best_hits_update("5", 0);
  EXPECT_EQ(file(), std::nullopt) << "a run with no hit creates nothing";

  // The 57 creates the file, the 12 adds a section behind it, and the 0 for song 7 leaves no
  // trace, so two writes are reported for three updates.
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
    // A tie is no gain: 40 against a stored 40 leaves the file alone, while 40.5 is enough to
    // replace it, since counts are compared as real numbers.
    double best_after;
  } cases[] = {{40, 40}, {41, 41}, {39, 40}, {0, 40}, {40.5, 40.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offered);
    const std::string before = "[3]\naciertos=40\n";
    // Each case puts the 40 back behind the store's back. The same store serves all of them, so it
    // must see the fresh file and not compare with the best of the case before.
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
  // The highest run so far: the 9 after 12 leaves 12 and the 699 after 700 leaves 700, so just 5,
  // 12 and 700 reach the file.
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
  // The text after the update may differ only in the value of the first section 3 or in the lines
  // added for it. With duplicate sections the first one's 40 is read and raised to 41, and the
  // later 99 stays unread and unchanged. A last header without a line end gets one first, or the
  // new key would run into it.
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

TEST(BestHitsStore, ADataFolderThatIsAFileReadsZeroAndIsLeftAlone) {
  testing::TempFolder tmp;
  tmp.put("data", "not a folder");
  DirectoryFiles files(tmp.path() / "data");
  BestHitsStore store(files);
  store.best_hits_update("3", 41);
  // The 41 could not be saved, so it must not be served from memory either: a read tells what the
  // file holds, here nothing.
  EXPECT_EQ(store.best_hits_read("3"), 0);
  EXPECT_EQ(tmp.get("data"), "not a folder");
  EXPECT_EQ(tmp.entries(), std::set<std::string>({"data"}));
}

// The data folder as a player sees it when the store's file is there but not theirs to read.
class UnreadableFiles final : public Files {
 public:
  explicit UnreadableFiles(Files& inner) : inner_(inner) {}
  FileRead read_chunks(const std::string&, const ChunkVisitor&) override { return unreadable(); }
  // The stamp is the real one, so the file looks present and unchanged although its content cannot
  // be had.
  FileStamp stamp(const std::string& name) override { return inner_.stamp(name); }
  FileWrite update(const std::string& name, const ChunkVisitor&, const Planner& plan) override {
    // The real bytes are thrown away and the plan is asked with a failed read in place of the true
    // result. Whatever it then decides would be carried out on the real file, so a plan that still
    // wrote would destroy the kept sections.
    return inner_.update(
        name, [](const FileChunk&) {}, [&plan](const FileRead&) { return plan(unreadable()); });
  }

 private:
  static FileRead unreadable() {
    return {FileRead::Status::kUnreadable, "opening: Permission denied", {}};
  }
  Files& inner_;
};

TEST(BestHitsStore, AFileThatCannotBeReadIsNeverWrittenOverAndSaysSoOnce) {
  testing::TempFolder tmp;
  const std::string kept = "[1]\naciertos=90\n[3]\naciertos=40\n";
  tmp.put(kFile, kept);
  DirectoryFiles folder(tmp.path());
  UnreadableFiles files(folder);
  std::vector<std::string> errors;
  std::vector<std::string> notices;
  StoreListener listener;
  listener.on_write = [](std::string_view, double) { ADD_FAILURE() << "nothing is written"; };
  listener.on_error = [&](std::string_view, std::string_view why) { errors.emplace_back(why); };
  listener.on_notice = [&](std::string_view line) { notices.emplace_back(line); };
  BestHitsStore store(files, listener);
  EXPECT_EQ(store.best_hits_read("3"), 0);
  EXPECT_EQ(store.best_hits_read("1"), 0);
  store.best_hits_update("3", 0);
  EXPECT_TRUE(errors.empty()) << "a run without a hit loses no best";
  store.best_hits_update("3", 41);
  // A second lost best, for another song, calls on_error again but adds no further notice.
  store.best_hits_update("4", 2);
  EXPECT_EQ(tmp.get(kFile), kept) << "the other sections survive";
  EXPECT_EQ(errors, std::vector<std::string>(2, "opening: Permission denied"));
  // This one has to stop the test, as the lines below index both notices.
  ASSERT_EQ(notices.size(), 2u) << "one line for the read, one for the lost bests";
  EXPECT_EQ(notices[0],
            "Canciones.ini cannot be read (opening: Permission denied): its bests read 0 and will "
            "not be saved");
  EXPECT_EQ(notices[1], "the best could not be saved to Canciones.ini: opening: Permission denied");
}

// Counts the reads of the store's file, which the tiles of every menu would otherwise repeat.
class CountedFiles final : public Files {
 public:
  explicit CountedFiles(Files& inner) : inner_(inner) {}
  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override {
    ++reads;
    return inner_.read_chunks(name, visit);
  }
  FileStamp stamp(const std::string& name) override { return inner_.stamp(name); }
  // Reading done inside an update is not counted, so reads grows only with separate calls of
  // read_chunks.
  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override {
    return inner_.update(name, visit, plan);
  }
  int reads = 0;

 private:
  Files& inner_;
};

TEST(BestHitsStore, TheTenTilesAreServedFromOneReadUntilTheFileChanges) {
  testing::TempFolder tmp;
  tmp.put(kFile, "[3]\naciertos=40\n[10]\naciertos=12\n");
  DirectoryFiles folder(tmp.path());
  CountedFiles files(folder);
  BestHitsStore store(files);
  for (int round = 0; round < 3; ++round) {
    // Thirty reads in all, of which the first alone may open the file.
    for (int song = 1; song <= 10; ++song) store.best_hits_read(std::to_string(song));
  }
  EXPECT_EQ(files.reads, 1);
  EXPECT_EQ(store.best_hits_read("3"), 40);
  EXPECT_EQ(store.best_hits_read("10"), 12);

  // Another game replaces the file with one of the same size within the same instant.
  BestHitsStore other(folder);
  // This store works on the folder directly, past the counter, so the second counted read below
  // can come only from the first store noticing the change.
  other.best_hits_update("3", 41);
  EXPECT_EQ(store.best_hits_read("3"), 41);
  EXPECT_EQ(files.reads, 2);

  store.best_hits_update("10", 13);
  EXPECT_EQ(store.best_hits_read("10"), 13) << "its own write is seen too";
  EXPECT_EQ(store.best_hits_read("7"), 0);
  EXPECT_EQ(store.best_hits_read("extra"), 0) << "a section no tile has is read on its own";
}

}  // namespace
}  // namespace trastes
