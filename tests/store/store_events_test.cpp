// What a scripted run says of the store: a write only when it reached the disk, a store_error
// with the reason when it did not, and valid JSON whatever names the file holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>

#include "engine/json.h"
#include "platform/directory_files.h"
#include "tests/store/lock_holder.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_folder.h"

namespace trastes {
namespace {

using testing::GameFixture;
using testing::JsonValue;

// Files on a disk that has filled up: reads work, every replacement fails.
class FullDisk final : public Files {
 public:
  FileRead read_chunks(const std::string& name, const ChunkVisitor& visit) override {
    return inner_.read_chunks(name, visit);
  }
  FileStamp stamp(const std::string& name) override { return inner_.stamp(name); }
  // The plan still sees the real contents and may decide that nothing needs writing, which is no
  // failure. Only a wanted write fails, and it leaves inner_ untouched.
  FileWrite update(const std::string& name, const ChunkVisitor& visit,
                   const Planner& plan) override {
    if (!plan(read_chunks(name, visit))) return {};
    return {FileWrite::Status::kFailed, "writing: No space left on device"};
  }

 private:
  // Never written to, so every read finds an empty store.
  MemoryFiles inner_;
};

TEST(StoreEvents, AWriteIsReportedOnlyWhenItReachedTheDiskAndTheGamePlaysOnEitherWay) {
  testing::TempFolder tmp;
  // A plain open of a FIFO for reading waits until some writer opens it, so a store that did not
  // look at the file's type first could hang here.
  ASSERT_EQ(::mkfifo((tmp.path() / "Canciones.ini").c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::unique_ptr<Files> files;
    const char* reason;  // nullptr: the best is saved
  };
  // Not const, because each case owns its files and the loop moves them into the fixture.
  Case cases[] = {
      {"a working disk", std::make_unique<MemoryFiles>(), nullptr},
      {"a full disk", std::make_unique<FullDisk>(), "writing: No space left on device"},
      {"a FIFO for a store", std::make_unique<DirectoryFiles>(tmp.path()),
       "it is a FIFO, not a regular file"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFixture f(0, std::move(c.files));
    // Autoplay plays song 3 through to the results, the tap goes back to the menu, and `store`
    // logs what the store holds by then.
    ASSERT_EQ(f.run_script("frames 2\nselect 3\nautoplay on\nuntil RoomResumen\nautoplay off\n"
                           "tap 0 330 600\nframes 3\nstore\n"),
              RunEnd::kScript);
    EXPECT_EQ(f.game.runtime().screen(), "room1") << "the game went on to the menu";
    const auto writes = f.events("store_write");
    const auto errors = f.events("store_error");
    const auto store = f.events("store");
    ASSERT_EQ(store.size(), 1u);
    const JsonValue& sections = store[0]["sections"];
    if (c.reason == nullptr) {
      ASSERT_EQ(writes.size(), 1u);
      // 174 is the number of notes declared for song 3, so autoplay hit every one.
      EXPECT_EQ(writes[0]["aciertos"].integer(), 174);
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(sections["3"]["aciertos"].integer(), 174);
      continue;
    }
    EXPECT_TRUE(writes.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].keys(), (std::vector<std::string>{"frame", "event", "file", "reason"}));
    EXPECT_EQ(errors[0]["file"].string(), "Canciones.ini");
    EXPECT_EQ(errors[0]["reason"].string(), c.reason);
    // Ties the error to the frame in which the results screen came up, not to the later tap that
    // leaves it.
    for (const JsonValue& screen : f.events("screen")) {
      if (screen["screen"].string() != "RoomResumen") continue;
      EXPECT_EQ(errors[0]["frame"].integer(), screen["frame"].integer())
          << "said as the game screen ends";
    }
    // A best that could not be saved is not listed as if it were stored.
    EXPECT_EQ(sections.size(), 0u);
  }
}

TEST(StoreEvents, ABestThatMeetsAHeldLockIsToldOnceAndSavedOnceItIsFreeAndNoFrameWaits) {
  const struct {
    const char* what;
    // At 30 frames a second, 30 is 1 s, inside the 2 s of tries, and 75 is 2.5 s, after they have
    // ended.
    int freed_after;      // menu frames after the song's end (30 a second)
    std::size_t errors;   // store_error, for the held lock
    bool saved_by_frame;  // else saved as the game closes
  } cases[] = {
      {"freed within 2 s", 30, 0, true},
      {"freed after 2 s", 75, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder tmp;
    GameFixture f(0, std::make_unique<DirectoryFiles>(tmp.path()));
    ASSERT_EQ(f.run_script("frames 2\nselect 2\nautoplay on\nseconds 10\nautoplay off\n"),
              RunEnd::kScript);
    // Read before the back key ends the song, to be compared later with the event and the file.
    const auto hits = static_cast<std::int64_t>(f.g().ContadorAciertos);
    ASSERT_GT(hits, 0);
    // The constructor returns only once the other process has the lock, so the save in the next
    // frame is sure to meet it.
    testing::LockHolder other(tmp.path(), "Canciones.ini");

    // The back key ends the song, and the store saves its best in that frame.
    InputFrame back;
    back.back_key = true;
    std::int64_t slowest_us = 0;
    // Measures real time, since the game runs on a virtual clock on which a blocked frame would
    // not show.
    const auto timed_frame = [&](const InputFrame& input) {
      const auto start = std::chrono::steady_clock::now();
      f.frame(input);
      slowest_us =
          std::max<std::int64_t>(slowest_us, std::chrono::duration_cast<std::chrono::microseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count());
    };
    timed_frame(back);
    ASSERT_EQ(f.game.runtime().screen(), "room1");
    // 90 frames are 3 s, enough for both releases and for the end of the 2 s of tries.
    for (int frame = 1; frame <= 90; ++frame) {
      // release() returns once the lock is free and stands outside the timed part, so its own wait
      // is not counted as a frame's.
      if (frame == c.freed_after) other.release();
      timed_frame({});
    }
    // A frame that waited would keep this thread from ever calling release(), and would last until
    // the holder gives up after 5 s, far above these 100 ms.
    EXPECT_LT(slowest_us, 100'000) << "no frame waits for the lock";
    ASSERT_EQ(f.run_script("quit\n"), RunEnd::kQuit);

    // Taken after the quit, because in the second case the write comes only as the game closes.
    // Positions in the whole log are kept so that the order of events can be compared.
    const auto all = f.all_events();
    std::vector<std::size_t> writes;
    std::vector<std::size_t> errors;
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]["event"].string() == "store_write") writes.push_back(i);
      if (all[i]["event"].string() == "store_error") errors.push_back(i);
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(all[writes[0]]["section"].string(), "2");
    EXPECT_EQ(all[writes[0]]["aciertos"].integer(), hits);
    ASSERT_EQ(errors.size(), c.errors);
    for (const std::size_t e : errors) {
      EXPECT_EQ(all[e]["file"].string(), "Canciones.ini");
      EXPECT_EQ(all[e]["reason"].string(),
                "its lock, .Canciones.ini.lock, is held by another program");
      EXPECT_LT(e, writes[0]);
    }
    // The last event is "end", so a write made at closing is the one before it: in a log of 50
    // events, "end" is at 49 and the write at 48. A write made by a frame must not stand there.
    EXPECT_EQ(writes[0] + 1 == all.size() - 1, !c.saved_by_frame)
        << "saved as the game closes: just before its end";
    EXPECT_EQ(all.back()["event"].string(), "end");
    EXPECT_EQ(tmp.get("Canciones.ini"), "[2]\naciertos=" + std::to_string(hits) + "\n");
  }
}

TEST(StoreEvents, NamesThatAreNotUTF8StillGiveValidJSON) {
  auto files = std::make_unique<MemoryFiles>();
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and the 3 would become part of it.
  files->write_atomic("Canciones.ini",
                      "[\xff"
                      "3]\n\xc3(=1\n[ok\xe2\x82\xac]\naciertos=2\n[\xed\xa0\x80]\nx=\xc0\xaf\n");
  GameFixture f(0, std::move(files));
  ASSERT_EQ(f.run_script("store\n"), RunEnd::kScript);
  ASSERT_EQ(f.events("store").size(), 1u);
  // The raw line is searched, not the parsed event, in which the escapes are already decoded.
  const auto line = std::find_if(f.lines.begin(), f.lines.end(), [](const std::string& l) {
    return l.find("\"event\":\"store\"") != std::string::npos;
  });
  ASSERT_NE(line, f.lines.end());
  for (const char* raw : {"\xff", "\xc3(", "\xed\xa0", "\xc0"}) {
    EXPECT_EQ(line->find(raw), std::string::npos) << "a byte that is not UTF-8 left raw";
  }
  // Each stray byte stands for the code point of its value; well-formed text stays as it is.
  const auto store = f.events("store");
  const JsonValue& sections = store[0]["sections"];
  // Listed in byte order, not in the file's. The byte ff becomes U+00FF, which is c3 bf in UTF-8,
  // and ed a0 80, an encoded surrogate, becomes the three code points U+00ED, U+00A0 and U+0080.
  EXPECT_EQ(sections.keys(), (std::vector<std::string>{"ok\xe2\x82\xac", "\xc3\xad\xc2\xa0\xc2\x80",
                                                       "\xc3\xbf"
                                                       "3"}));
  // c3 opens a two-byte sequence that "(" cannot continue, so c3 alone becomes U+00C3 and the "("
  // stays.
  EXPECT_EQ(sections["\xc3\xbf"
                     "3"]
                .keys(),
            std::vector<std::string>{"\xc3\x83("});
  EXPECT_EQ(sections["\xc3\xad\xc2\xa0\xc2\x80"]["x"].string(), "\xc3\x80\xc2\xaf");
}

// Calls append_json_string directly, to reach the edges of UTF-8 that the store's file above does
// not hold. For example, c0 af would decode to "/", which has a one-byte form, so both bytes are
// escaped.
TEST(StoreEvents, EveryByteThatIsNotWellFormedUTF8IsEscapedOnItsOwn) {
  const struct {
    const char* what;
    std::string text;
    // Includes the enclosing quotes, which the function adds itself.
    std::string json;
  } cases[] = {
      {"two, three and four bytes", "\xc3\xb1\xe2\x82\xac\xf0\x9f\x8e\xb8",
       "\"\xc3\xb1\xe2\x82\xac\xf0\x9f\x8e\xb8\""},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
      {"past the last code point", "\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
      {"overlong", "\xc0\xaf\xe0\x9f\xbf", "\"\\u00c0\\u00af\\u00e0\\u009f\\u00bf\""},
      {"a surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
      {"cut short at the end", "a\xe2\x82", "\"a\\u00e2\\u0082\""},
      {"a lone continuation byte", "\x80z", "\"\\u0080z\""},
      {"control bytes and quotes", "\x01\"\\\n", "\"\\u0001\\\"\\\\\\n\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty for each case, since the function appends to what is already there.
    std::string out;
    append_json_string(out, c.text);
    EXPECT_EQ(out, c.json);
  }
}

}  // namespace
}  // namespace trastes
