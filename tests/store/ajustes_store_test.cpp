/*
 * Runs AjustesStore over real files in a temporary folder and compares the values in force, the
 * bytes on the disk and the messages told to the listener. A test puts a file or leaves it
 * missing, opens a store, changes values through the setters and calls save(), since a setter
 * alone writes nothing. Where another process holds the lock, retry() tries the write again on a
 * clock that the test supplies, and close() makes the last try. The lists of errors and notices
 * gather over a whole test, whichever store told them.
 */
#include "store/ajustes_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/directory_files.h"
#include "tests/store/lock_holder.h"
#include "tests/store/unprivileged.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

const std::string kFile = "Ajustes.ini";

// The settings over a data folder, with what they tell the game kept.
class AjustesStoreTest : public ::testing::Test {
 protected:
  // The lambdas keep the fixture's address, and each call adds to the same two lists. What they
  // are told comes as a string_view, so it is copied into a string to be read later.
  AjustesStore open() {
    StoreListener l;
    l.on_error = [this](std::string_view file, std::string_view reason) {
      EXPECT_EQ(file, kFile);
      errors.emplace_back(reason);
    };
    l.on_notice = [this](std::string_view line) { notices.emplace_back(line); };
    return AjustesStore(files, l);
  }

  // Declared before `files`, which is built from its path: members are made in this order.
  testing::TempFolder tmp;
  DirectoryFiles files{tmp.path()};
  std::vector<std::string> errors;
  std::vector<std::string> notices;
};

TEST_F(AjustesStoreTest, AMissingFileGivesTheDefaultsAndIsMadeByTheFirstChange) {
  AjustesStore store = open();
  EXPECT_EQ(store.ajustes().desfase_ms, 0);
  EXPECT_FALSE(store.ajustes().reducir_destellos);
  EXPECT_TRUE(store.ajustes().fluido);
  EXPECT_EQ(tmp.get(kFile), std::nullopt) << "reading makes no file";

  store.set_desfase_ms(35);
  store.set_reducir_destellos(true);
  store.set_fluido(false);
  EXPECT_EQ(tmp.get(kFile), std::nullopt) << "nothing written while the player changes things";
  store.save();
  EXPECT_EQ(tmp.get(kFile), "[ajustes]\ndesfase_ms=35\nreducir_destellos=1\nfluido=0\n");
  // A second store reads the file afresh, so these values come from the disk and not from the
  // first store's memory.
  const AjustesStore again = open();
  EXPECT_EQ(again.ajustes().desfase_ms, 35);
  EXPECT_TRUE(again.ajustes().reducir_destellos);
  EXPECT_FALSE(again.ajustes().fluido);
  EXPECT_TRUE(errors.empty());
}

// Each value as a hand edit may leave it, and what the game reads of it.
TEST_F(AjustesStoreTest, DamagedValuesReadAsDefaultsAndNumbersOutOfRangeAreClamped) {
  // The switches' defaults differ: only 1 turns "reducir_destellos" on, only 0 turns "fluido" off.
  const struct {
    // Rounded to a whole number and held to -300..500: "12.6" gives 13, "-301" gives -300, and
    // "1e-999", too small for a double, gives 0.
    const char* desfase;
    // Written for both switches, so one row shows both defaults: "2" gives false for
    // reducir_destellos and true for fluido. The text is read as a number, so "1.0" and "+1" count
    // as 1.
    const char* switches;
    int desfase_ms;
    bool reducir;
    bool fluido;
  } cases[] = {
      {"120", "1", 120, true, true},
      {"-300", "0", -300, false, false},
      {"500", "1", 500, true, true},
      {"-301", "2", -300, false, true},
      {"9000", "-1", 500, false, true},
      {"abc", "yes", 0, false, true},
      {"", "", 0, false, true},
      {"12.6", "1.0", 13, true, true},
      {"inf", "0.5", 500, false, true},
      {"1e3", " 1 ", 500, true, true},
      {"-0", " 0.0 ", 0, false, false},
      // However far out of range, a number is brought to the nearer end; a switch keeps its
      // default for anything but 0 or 1.
      {"1e309", "1e309", 500, false, true},
      {"-1e309", "-inf", -300, false, true},
      {"-Infinity", "2147483648", -300, false, true},
      {"2147483648", "1e-999", 500, false, true},
      {"1e-999", "nan", 0, false, true},
      {"0.5e1000000000000", "+1", 500, true, true},
      {"-0.0000001e-400", "-0", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.desfase) + " / " + c.switches);
    tmp.put(kFile, std::string("[ajustes]\ndesfase_ms=") + c.desfase +
                       "\nreducir_destellos=" + c.switches + "\nfluido=" + c.switches + "\n");
    const AjustesStore store = open();
    EXPECT_EQ(store.ajustes().desfase_ms, c.desfase_ms);
    EXPECT_EQ(store.ajustes().reducir_destellos, c.reducir);
    EXPECT_EQ(store.ajustes().fluido, c.fluido);
  }

  // 400 nines are beyond the largest double, about 1.8e308, yet the sign alone must still choose
  // the end of the range.
  const std::string digits(400, '9');
  for (const std::string sign : {"", "-"}) {
    tmp.put(kFile, "[ajustes]\ndesfase_ms=" + sign + digits + "." + digits + "\n");
    EXPECT_EQ(open().ajustes().desfase_ms, sign.empty() ? 500 : -300) << "400 digits, " << sign;
  }

  // Out of place, "fluido" is not read: before its section, or under another one.
  for (const char* text : {"fluido=0\n[ajustes]\n", "[ajustes]\n[otros]\nfluido=0\n"}) {
    SCOPED_TRACE(text);
    tmp.put(kFile, text);
    // On is the default, so false here would mean that the misplaced fluido=0 had been read.
    EXPECT_TRUE(open().ajustes().fluido);
  }
}

TEST_F(AjustesStoreTest, AChangeRewritesOnlyItsOwnValueAndKeepsEveryOtherLine) {
  // The 7 stands under another section and the 99 in a second [ajustes], so only the 40 may be
  // read or changed. The spaces around it, the junk line and the CRLF ends must all survive.
  const std::string before =
      "; los ajustes\r\n[otros]\r\ndesfase_ms=7\r\n[ajustes]\r\nfluido=0\r\n"
      "desfase_ms = 40 \r\njunk line\r\n[ajustes]\r\ndesfase_ms=99\r\n";
  tmp.put(kFile, before);
  AjustesStore store = open();
  EXPECT_EQ(store.ajustes().desfase_ms, 40) << "the first section and entry count";
  EXPECT_FALSE(store.ajustes().fluido);

  store.set_desfase_ms(-45);
  store.save();
  std::string expected = before;
  // The + 2 skips "= " so that only the two digits go: the line becomes "desfase_ms = -45 ", with
  // its trailing space kept.
  expected.replace(expected.find("= 40") + 2, 2, "-45");
  EXPECT_EQ(tmp.get(kFile), expected);

  store.set_reducir_destellos(true);
  store.save();
  // The junk line is no entry, so the section's last entry is desfase_ms and the new key goes
  // between the two.
  expected.insert(expected.find("junk line"), "reducir_destellos=1\r\n");
  EXPECT_EQ(tmp.get(kFile), expected) << "a new key follows its section's last entry, in the "
                                         "file's line ends";

  store.set_fluido(true);
  store.save();
  expected.replace(expected.find("fluido=0"), 8, "fluido=1");
  EXPECT_EQ(tmp.get(kFile), expected);

  // Out of range on purpose: the setter's value is clamped like one read from the file, and the
  // file gets the clamped 500.
  store.set_desfase_ms(800);
  store.save();
  EXPECT_EQ(store.ajustes().desfase_ms, 500);
  EXPECT_NE(tmp.get(kFile)->find("desfase_ms = 500 \r\n"), std::string::npos);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AjustesStoreTest, AWriteReplacesTheFileWholeAndOnlyTheLockStaysBeside) {
  tmp.put(kFile, "[ajustes]\ndesfase_ms=10\n");
  struct stat before {};
  ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &before), 0);
  AjustesStore store = open();
  store.set_desfase_ms(15);
  store.save();
  struct stat after {};
  ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &after), 0);
  // The new file exists before the rename drops the old one, so the two cannot share an inode
  // number; a write in place would have kept it.
  EXPECT_NE(before.st_ino, after.st_ino) << "a new file renamed over the old one";
  EXPECT_EQ(tmp.entries(), (std::set<std::string>{kFile, ".Ajustes.ini.lock"}));
}

TEST_F(AjustesStoreTest, AFileThatCannotBeReadGivesTheDefaultsAndIsNeverWrittenOver) {
  // The length is given because the text holds zero bytes, at which a plain C string would end.
  const std::string utf16("\xff\xfe[\0a\0j\0", 8);
  tmp.put(kFile, utf16);
  AjustesStore store = open();
  EXPECT_EQ(store.ajustes().desfase_ms, 0);
  // Told on opening, before any change is made.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("Ajustes.ini cannot be read"), std::string::npos) << notices[0];

  store.set_desfase_ms(20);
  store.save();
  EXPECT_EQ(store.ajustes().desfase_ms, 20) << "the change holds for the run";
  EXPECT_EQ(tmp.get(kFile), utf16);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AjustesStoreTest, AReadOnlyFileIsLeftAsItIsAndSaidOnce) {
  const std::string before = "[ajustes]\ndesfase_ms=10\n";
  tmp.put(kFile, before);
  struct stat st {};
  ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &st), 0);
  testing::give_to_unprivileged(tmp.path());
  ASSERT_EQ(::chmod((tmp.path() / kFile).c_str(), 0444), 0);
  // Mode 0444 does not stop root from writing, so the steps run unprivileged. They return what
  // went wrong as text, which is checked outside.
  const std::string problems = testing::as_unprivileged([this]() -> std::string {
    AjustesStore store = open();
    store.set_desfase_ms(20);
    store.set_fluido(false);
    store.save();
    std::string wrong;
    if (store.ajustes().desfase_ms != 20 || store.ajustes().fluido) wrong += "not in force; ";
    // Two values were changed, and one save() gives two errors with the same reason but a single
    // notice.
    if (errors != std::vector<std::string>(2, "it is read-only")) {
      wrong += "errors: " + ::testing::PrintToString(errors) + "; ";
    }
    if (notices != std::vector<std::string>{
                       "the settings could not be saved to Ajustes.ini: it is read-only"}) {
      wrong += "notices: " + ::testing::PrintToString(notices) + "; ";
    }
    return wrong;
  });
  EXPECT_EQ(problems, "");
  EXPECT_EQ(tmp.get(kFile), before);
  struct stat after {};
  ASSERT_EQ(::stat((tmp.path() / kFile).c_str(), &after), 0);
  // Equal bytes alone would not show a replacement by an identical copy; the inode does.
  EXPECT_EQ(after.st_ino, st.st_ino) << "never renamed over";
}

TEST_F(AjustesStoreTest, AChangeThatMeetsAHeldLockIsInForceAtOnceAndSavedOnceItIsFree) {
  tmp.put(kFile, "[ajustes]\ndesfase_ms=10\n");
  AjustesStore store = open();
  {
    testing::LockHolder other(tmp.path(), kFile);
    store.set_desfase_ms(20);
    store.set_desfase_ms(25);
    store.save();
    EXPECT_EQ(store.ajustes().desfase_ms, 25);
    // The last try is at 999,990 us, still short of the 2 s after which a held lock is told, so
    // `errors` stays empty.
    for (std::int64_t now = 0; now < 1'000'000; now += 33'333) store.retry(now);
    EXPECT_EQ(tmp.get(kFile), "[ajustes]\ndesfase_ms=10\n");
  }
  store.retry(1'000'000);
  EXPECT_EQ(tmp.get(kFile), "[ajustes]\ndesfase_ms=25\n") << "the latest change, by a frame";
  EXPECT_TRUE(errors.empty());

  {
    testing::LockHolder other(tmp.path(), kFile);
    store.set_fluido(false);
    store.save();
    // These tries span just under 2.1 s, so a few come after the 2 s mark, and still the error is
    // told once.
    for (std::int64_t now = 2'000'000; now <= 4'100'000; now += 33'333) store.retry(now);
    EXPECT_EQ(errors,
              std::vector<std::string>{"its lock, .Ajustes.ini.lock, is held by another program"});
  }
  // The holder let go at the end of the block. The error told earlier did not drop the change,
  // which this last try writes.
  store.close();
  EXPECT_EQ(tmp.get(kFile), "[ajustes]\ndesfase_ms=25\nfluido=0\n") << "saved as it closes";
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace trastes
