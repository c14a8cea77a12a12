// A track damaged in its body passes the check at start-up (its header and length are whole)
// and is reported when decoding reaches the damage: once, naming the file and the place; the
// track then ends there, which ends its song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Decodes `file` to its end as a voice does; returns the frames and what was said on stderr.
std::pair<std::int64_t, std::string> decode_all(const fs::path& file, std::int64_t* length) {
  testing::internal::CaptureStderr();
  std::int64_t frames = 0;
  {
    VorbisStream stream(file);
    *length = stream.length_frames();
    std::vector<std::int16_t> buffer(2048 * static_cast<std::size_t>(stream.channels()));
    for (int got; (got = stream.read(buffer)) > 0;) frames += got;
    EXPECT_EQ(stream.read(buffer), 0) << "a stream stays ended";
  }
  return {frames, testing::internal::GetCapturedStderr()};
}

std::vector<std::size_t> page_offsets(const test::Bytes& ogg) {
  std::vector<std::size_t> pages;
  for (std::size_t i = 0; i + 4 <= ogg.size(); ++i) {
    if (std::equal(ogg.begin() + std::ptrdiff_t(i), ogg.begin() + std::ptrdiff_t(i + 4), "OggS")) {
      pages.push_back(i);
    }
  }
  return pages;
}

std::size_t lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST(TrackDecode, AWholeTrackDecodesToItsLengthSilently) {
  std::int64_t length = 0;
  const auto [frames, said] = decode_all(kAssets / kTrack, &length);
  EXPECT_EQ(frames, length);
  EXPECT_GT(length, 48000 * 60);
  EXPECT_EQ(said, "");
}

TEST(TrackDecode, ABrokenPageInTheBodyIsReportedOnceWhereDecodingStops) {
  const test::Bytes ogg = test::read_bytes(kAssets / kTrack);
  const std::vector<std::size_t> pages = page_offsets(ogg);
  ASSERT_GT(pages.size(), 20u);
  test::Bytes bad = ogg;
  const std::size_t broken = pages[pages.size() / 3];
  bad[broken] = 'X';  // the page's capture pattern
  test::TempFolder folder;
  fs::create_directories(folder.path() / "sounds");
  const fs::path file = folder.path() / kTrack;
  test::write_bytes(file, bad);

  EXPECT_EQ(asset_file_problem(folder.path(), kTrack), std::nullopt)
      << "header and length are whole: nothing to refuse at start-up";
  std::int64_t length = 0;
  const auto [frames, said] = decode_all(file, &length);
  EXPECT_LT(frames, length * 2 / 5);
  EXPECT_GT(frames, length / 5);
  EXPECT_EQ(lines(said), 1u) << said;
  EXPECT_NE(said.find(file.string() + " stops at"), std::string::npos) << said;
  EXPECT_NE(said.find("near byte"), std::string::npos) << said;
}

TEST(TrackDecode, BodyBytesChangedAtSeededPlacesEndTheTrackOrPlayOn) {
  const test::Bytes ogg = test::read_bytes(kAssets / kTrack);
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    test::TempFolder folder;
    fs::create_directories(folder.path() / "sounds");
    const fs::path file = folder.path() / kTrack;
    test::write_bytes(file, test::corrupted(ogg, seed, 40, 4000, ogg.size() - 8000));
    std::int64_t length = 0;
    const auto [frames, said] = decode_all(file, &length);
    EXPECT_LE(frames, length) << "seed " << seed;
    // Damage that stops the decoder is said once; damage it decodes through is only heard.
    EXPECT_EQ(lines(said), frames < length ? 1u : 0u) << "seed " << seed << ": " << said;
    if (frames < length) {
      EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    }
  }
}

}  // namespace
}  // namespace trastes
