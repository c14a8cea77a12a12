/*
 * Maps a song number to its chart and arrangement through one table of functions. Both lookups
 * share the same range check but differ in how they answer a number outside it.
 */
#include "songs/chart.h"

#include <array>
#include <stdexcept>
#include <string>

#include "songs/charts/charts.h"
#include "songs/song_table.h"

namespace trastes {
namespace {

struct SongCharts {
  std::span<const ChartEntry> (*chart)();
  const Arrangement& (*arrangement)();
};

// Position is the key: song n must stay at index n - 1, so song 10 is read from index 9.
constexpr std::array<SongCharts, kSongCount> kSongCharts{{
    {charts::song_01_chart, charts::song_01_arrangement},
    {charts::song_02_chart, charts::song_02_arrangement},
    {charts::song_03_chart, charts::song_03_arrangement},
    {charts::song_04_chart, charts::song_04_arrangement},
    {charts::song_05_chart, charts::song_05_arrangement},
    {charts::song_06_chart, charts::song_06_arrangement},
    {charts::song_07_chart, charts::song_07_arrangement},
    {charts::song_08_chart, charts::song_08_arrangement},
    {charts::song_09_chart, charts::song_09_arrangement},
    {charts::song_10_chart, charts::song_10_arrangement},
}};

bool is_song(int song) { return song >= 1 && song <= kSongCount; }

}  // namespace

std::span<const ChartEntry> chart_of(int song) {
  if (!is_song(song)) return {};
  return kSongCharts[static_cast<std::size_t>(song - 1)].chart();
}

// A reference cannot stand for nothing, so a bad number throws here, where chart_of can return an
// empty span.
const Arrangement& arrangement_of(int song) {
  if (!is_song(song)) throw std::out_of_range("no arrangement for song " + std::to_string(song));
  return kSongCharts[static_cast<std::size_t>(song - 1)].arrangement();
}

}  // namespace trastes
