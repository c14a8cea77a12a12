#pragma once

#include <sys/stat.h>

#include <string>

namespace trastes {

/// What stands under a name that is not a regular file, from its `mode` as stat() gives it, in
/// a player's words: "a folder", "a FIFO", "a socket", "a device".
inline std::string file_kind(mode_t mode) {
  return S_ISDIR(mode)                    ? "a folder"
         : S_ISFIFO(mode)                 ? "a FIFO"
         : S_ISSOCK(mode)                 ? "a socket"
         : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                          : "something else";
}

/// Why a file of `mode` is not read: "it is a FIFO, not a regular file".
inline std::string not_a_file(mode_t mode) {
  return "it is " + file_kind(mode) + ", not a regular file";
}

}  // namespace trastes
