#pragma once

#include <vector>

namespace trastes {

/// The two tracks of one song, mastered together as the game plays them.
struct SongTracks {
  std::vector<float> backing;
  std::vector<float> guitar;
};

/// Renders song `song` (1 to 10): its backing and guitar tracks, levelled and limited as one
/// mix (see master_song), both as long as the song's arrangement says.
SongTracks render_song_tracks(int song);

}  // namespace trastes
