// make_phone_assets ASSETS_DIR TRACKS_DIR OUT_DIR: writes the phone's copy of the game's assets
// (those of make_assets in ASSETS_DIR) into OUT_DIR, as the browser build packages them, and
// OUT_DIR/stages.txt, one line per file: the stage a page loads it in, then its path, in the
// order of the stages (app/asset_stages.h). For a phone's link:
//   images and textures without transparency become N.jpg where the JPEG looks the same
//   the font keeps only the glyphs the game draws
//   the tracks are those make_assets encoded at the phone's quality into TRACKS_DIR
// The mipmap levels stay out: a phone's GPU makes them.
// Exits 0 when every file was written, 1 (with the reason) otherwise, 2 on bad usage.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/asset_stages.h"
#include "content/font_subset.h"
#include "content/phone_image.h"
#include "platform/gles/font_tables.h"
#include "platform/gles/texture.h"

namespace trastes {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct StagedFile {
  std::size_t stage;  // index in asset_stages()
  fs::path file;      // relative to the assets folder
};

std::vector<StagedFile> staged_files(const fs::path& assets) {
  const std::vector<std::string> stages = asset_stages();
  std::vector<StagedFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    if (!entry.is_regular_file()) continue;
    const fs::path file = fs::relative(entry.path(), assets);
    const std::string stage = asset_stage(file);
    if (stage.empty()) continue;
    const auto at = std::find(stages.begin(), stages.end(), stage);
    files.push_back({static_cast<std::size_t>(at - stages.begin()), file});
  }
  std::sort(files.begin(), files.end(), [](const StagedFile& a, const StagedFile& b) {
    return std::pair(a.stage, a.file) < std::pair(b.stage, b.file);
  });
  return files;
}

Bytes read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && !in) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void write_file(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Writes the phone's form of `file` into `out`; returns its name there.
fs::path write_phone_file(const fs::path& assets, const fs::path& tracks, const fs::path& file,
                          const fs::path& out) {
  const fs::path kind = file.parent_path();
  if (kind == "sounds") {
    fs::copy_file(tracks / file.filename(), out / file, fs::copy_options::overwrite_existing);
    return file;
  }
  if (kind == "fonts") {
    std::vector<int> drawn;
    for (int code = kFirstDrawnCharacter; code < kFirstDrawnCharacter + kDrawnCharacters; ++code) {
      drawn.push_back(code);
    }
    write_file(out / file, subset_font(read_file(assets / file), drawn));
    return file;
  }
  if ((kind == "images" || kind == "textures") && file.extension() == ".png") {
    if (const auto jpeg = phone_jpeg(decode_png(assets / file))) {
      fs::path named = file;
      named.replace_extension(".jpg");
      write_file(out / named, *jpeg);
      return named;
    }
  }
  fs::create_directories((out / file).parent_path());
  fs::copy_file(assets / file, out / file, fs::copy_options::overwrite_existing);
  return file;
}

void write_phone_assets(const fs::path& assets, const fs::path& tracks, const fs::path& out) {
  if (!fs::is_directory(assets)) throw std::runtime_error(assets.string() + " is not a folder");
  const std::vector<std::string> stages = asset_stages();
  std::vector<StagedFile> files = staged_files(assets);
  // A file of an earlier run (a PNG now written as JPEG) must not linger beside its new form.
  for (const char* kind : {"fonts", "images", "sounds", "textures"}) {
    fs::remove_all(out / kind);
    fs::create_directories(out / kind);
  }
  std::ofstream listing(out / "stages.txt", std::ios::binary);
  // Each file on a core of its own: the images' encoding takes most of the time.
  std::vector<std::future<fs::path>> written;
  for (const StagedFile& f : files) {
    written.push_back(
        std::async(std::launch::async, write_phone_file, assets, tracks, f.file, out));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    listing << stages[files[i].stage] << ' ' << written[i].get().generic_string() << '\n';
  }
  if (!listing.flush()) throw std::runtime_error("cannot write " + (out / "stages.txt").string());
}

}  // namespace
}  // namespace trastes

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_phone_assets ASSETS_DIR TRACKS_DIR OUT_DIR\n");
    return 2;
  }
  try {
    std::filesystem::create_directories(argv[3]);
    trastes::write_phone_assets(argv[1], argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_phone_assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
