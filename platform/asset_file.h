#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace trastes {

/// The kinds of asset files, each with its own most bytes (max_asset_bytes).
enum class AssetKind { kFont, kTrack, kImage, kMipmaps };

/// The most bytes any file of `kind` could hold: a font 32 MiB, a track 64 MiB, an image
/// (no side above 2048 pixels) 32 MiB, the mipmap levels of one 16 MiB. A larger file is no
/// asset of the game's (a disk image or a sparse file given by mistake) and is never read.
std::uint64_t max_asset_bytes(AssetKind kind);

/// The whole of the asset file `path` of `kind`, or why it cannot be read, in a player's words
/// and without the file's name. Only a regular file within max_asset_bytes(kind) is read: a
/// FIFO, a device (a link to /dev/zero), a folder or a larger file is refused at once, without
/// waiting for a writer or reading a byte of it, and what was checked is what is read.
std::variant<std::vector<unsigned char>, std::string> read_asset(const std::filesystem::path& path,
                                                                 AssetKind kind);

/// The asset file `path` of `kind`, checked as read_asset() checks it, as a stdio stream at its
/// start for a decoder that reads as it goes (the caller closes it); or why it cannot be.
std::variant<std::FILE*, std::string> open_asset_stream(const std::filesystem::path& path,
                                                        AssetKind kind);

}  // namespace trastes
