// A track damaged in its body passes the check at start-up (its header and length are whole)
// and is reported when decoding reaches the damage: once, naming the file and the time in the
// track. The damaged stretch is silent, and the track plays on from the next whole page exactly
// as the whole file would, so that it keeps its length and its place beside the notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/assets.h"
#include "platform/openal/vorbis_stream.h"
#include "songs/song_table.h"
#include "tests/assets/damaged_files.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = TRASTES_ASSETS_DIR;

// The song with the shortest tracks keeps the full decodes short.
const fs::path kTrack = "sounds/" + std::to_string(song_info(2)->backing_sound) + ".ogg";

struct Decoded {
  std::vector<std::int16_t> samples;  // interleaved
  int channels = 0;
  std::int64_t length = 0;  // as the stream gives it
  std::string said;         // on standard error
  std::int64_t frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
};

// Decodes `file` to its end as a voice does.
Decoded decode_all(const fs::path& file) {
  Decoded d;
  testing::internal::CaptureStderr();
  {
    VorbisStream stream(file);
    d.channels = stream.channels();
    d.length = stream.length_frames();
    std::vector<std::int16_t> buffer(2048 * static_cast<std::size_t>(d.channels));
    for (int got; (got = stream.read(buffer)) > 0;) {
      d.samples.insert(d.samples.end(), buffer.begin(), buffer.begin() + got * d.channels);
    }
    EXPECT_EQ(stream.read(buffer), 0) << "a stream stays ended";
  }
  d.said = testing::internal::GetCapturedStderr();
  return d;
}

const Decoded& whole_decode() {
  static const Decoded whole = decode_all(kAssets / kTrack);
  return whole;
}

// A page of the file: where it lies and the frames decoded once its last packet is.
struct Page {
  std::size_t offset, length;
  std::int64_t granule;
};
std::vector<Page> pages_of(const test::Bytes& ogg) {
  std::vector<Page> pages;
  for (std::size_t at = 0; at + 27 <= ogg.size();) {
    std::size_t length = 27 + ogg[at + 26];
    for (std::size_t i = 0; i < ogg[at + 26]; ++i) length += ogg[at + 27 + i];
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | ogg[at + 6 + static_cast<std::size_t>(i)];
    pages.push_back({at, length, static_cast<std::int64_t>(granule)});
    at += length;
  }
  return pages;
}

// The damaged file in a folder of its own, as asset_file_problem finds it.
struct DamagedTrack {
  test::TempFolder folder;
  fs::path file;
  explicit DamagedTrack(const test::Bytes& bytes) : file(folder.path() / kTrack) {
    fs::create_directories(file.parent_path());
    test::write_bytes(file, bytes);
  }
};

// A time in the track as the report gives it: 1:23.4, the tenths cut.
std::string track_time(std::int64_t frames) {
  const std::int64_t tenths = frames * 10 / 48000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The frame after the last one where `d` differs from the whole decode; 0 when none does.
std::int64_t end_of_difference(const Decoded& d) {
  const auto& whole = whole_decode().samples;
  for (std::size_t i = std::min(d.samples.size(), whole.size()); i-- > 0;) {
    if (d.samples[i] != whole[i]) return static_cast<std::int64_t>(i) / d.channels + 1;
  }
  return 0;
}

bool silent(const Decoded& d, std::int64_t from, std::int64_t to) {
  return std::all_of(d.samples.begin() + from * d.channels, d.samples.begin() + to * d.channels,
                     [](std::int16_t s) { return s == 0; });
}

TEST(TrackDecode, AWholeTrackDecodesToItsLengthSilently) {
  const Decoded& whole = whole_decode();
  EXPECT_EQ(whole.frames(), whole.length);
  EXPECT_GT(whole.length, 48000 * 60);
  EXPECT_EQ(whole.said, "");
}

TEST(TrackDecode, APageDamagedMidTrackIsSilentForItsStretchAndReportedOnceAtItsTime) {
  const test::Bytes ogg = test::read_bytes(kAssets / kTrack);
  const std::vector<Page> pages = pages_of(ogg);
  ASSERT_GT(pages.size(), 20u);
  const std::size_t k = pages.size() / 3;
  const Page& page = pages[k];
  // Page k holds the frames from the page before's granule position to its own; losing it also
  // costs the first packet of the page after, which has nothing to overlap with.
  const std::int64_t from = pages[k - 1].granule, to = pages[k].granule,
                     at_most = pages[k + 1].granule;
  ASSERT_TRUE(from > 0 && from < to && to < at_most);
  struct Case {
    const char* damage;
    std::function<void(test::Bytes&)> apply;
  };
  const auto at = [&](std::size_t offset) { return static_cast<std::ptrdiff_t>(offset); };
  const std::vector<Case> cases = {
      {"a byte of its body changed",
       [&](test::Bytes& b) { b[page.offset + page.length / 2] ^= 0x40; }},
      {"its capture pattern broken", [&](test::Bytes& b) { b[page.offset] = 'X'; }},
      {"a length in its segment table changed",
       [&](test::Bytes& b) { b[page.offset + 27] ^= 0x01; }},
      {"left out",
       [&](test::Bytes& b) {
         b.erase(b.begin() + at(page.offset), b.begin() + at(page.offset + page.length));
       }},
  };
  for (const Case& c : cases) {
    test::Bytes bad = ogg;
    c.apply(bad);
    const DamagedTrack track(bad);
    EXPECT_EQ(asset_file_problem(track.folder.path(), kTrack), std::nullopt)
        << c.damage << ": header and length are whole, nothing to refuse at start-up";
    const Decoded d = decode_all(track.file);
    EXPECT_EQ(d.length, whole_decode().length) << c.damage;
    EXPECT_EQ(d.frames(), d.length) << c.damage << ": the track keeps its length";
    EXPECT_EQ(lines(d.said), 1u) << c.damage << ": " << d.said;
    EXPECT_NE(d.said.find(track.file.string() + " is damaged at " + track_time(from) + "\n"),
              std::string::npos)
        << c.damage << ": " << d.said;
    const std::int64_t end = end_of_difference(d);
    EXPECT_TRUE(std::equal(d.samples.begin(), d.samples.begin() + from * d.channels,
                           whole_decode().samples.begin()))
        << c.damage << ": the frames before the page are as in the whole file";
    EXPECT_TRUE(silent(d, from, std::max(end, to))) << c.damage;
    EXPECT_LE(end, at_most) << c.damage << ": from the page after, as in the whole file";
  }
}

TEST(TrackDecode, BodyBytesChangedAtSeededPlacesAreSilentWhereTheyLieAndPlayOn) {
  const test::Bytes ogg = test::read_bytes(kAssets / kTrack);
  const std::vector<Page> pages = pages_of(ogg);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    const test::Bytes bad = test::corrupted(ogg, seed, 40, 4000, ogg.size() - 8000);
    // The stretch of the track each changed page and the packet after it hold.
    std::vector<std::pair<std::int64_t, std::int64_t>> stretches;
    for (std::size_t k = 1; k + 1 < pages.size(); ++k) {
      const auto first = bad.begin() + static_cast<std::ptrdiff_t>(pages[k].offset);
      if (!std::equal(first, first + static_cast<std::ptrdiff_t>(pages[k].length),
                      ogg.begin() + static_cast<std::ptrdiff_t>(pages[k].offset))) {
        stretches.emplace_back(pages[k - 1].granule, pages[k + 1].granule);
      }
    }
    ASSERT_FALSE(stretches.empty());
    const DamagedTrack track(bad);
    const Decoded d = decode_all(track.file);
    EXPECT_EQ(d.frames(), whole_decode().length) << "seed " << seed;
    EXPECT_EQ(lines(d.said), 1u) << "seed " << seed << ": " << d.said;
    // Said at a time inside the first changed page's stretch.
    const std::size_t at = d.said.find(track.file.string() + " is damaged at ");
    ASSERT_NE(at, std::string::npos) << "seed " << seed << ": " << d.said;
    int minutes = 0, seconds = 0, tenth = 0;
    ASSERT_EQ(std::sscanf(d.said.c_str() + at + track.file.string().size(),
                          " is damaged at %d:%d.%d", &minutes, &seconds, &tenth),
              3)
        << d.said;
    const std::int64_t tenths = (minutes * 60 + seconds) * 10 + tenth;
    EXPECT_LT(tenths * 4800, stretches.front().second) << d.said;
    EXPECT_GT((tenths + 1) * 4800, stretches.front().first) << d.said;
    // Every frame unlike the whole file's is silent, and lies in a changed page's stretch.
    const auto& whole = whole_decode().samples;
    for (std::size_t i = 0; i < std::min(d.samples.size(), whole.size()); ++i) {
      if (d.samples[i] == whole[i]) continue;
      const auto frame = static_cast<std::int64_t>(i) / d.channels;
      ASSERT_EQ(d.samples[i], 0) << "seed " << seed << ", frame " << frame;
      ASSERT_TRUE(
          std::any_of(stretches.begin(), stretches.end(),
                      [frame](const auto& s) { return frame >= s.first && frame < s.second; }))
          << "seed " << seed << ", frame " << frame;
    }
  }
}

}  // namespace
}  // namespace trastes
