#!/usr/bin/env python3
"""Writes the charts of the ten built-in songs: songs/charts/song_01.cpp ... song_10.cpp.

Each song is composed on a beat grid (its Arrangement): a form of sections (intro, verse,
build, chorus, breakdown, final chorus), each made of two-bar phrases that repeat. A phrase
is a fixed table of random numbers per grid step; a step holds a note when its number lies
below the step's metric weight times the section's density, so a denser repeat of a phrase
keeps every note of the sparser one and adds to it. One density knob is searched so that
the song holds its note count, the lane weights are tuned to the per-lane counts, and what
is left over is fitted by adding or removing notes in the final chorus. Each file also holds
the form its chart was composed on (kSections), so that the tracks change where the chart does.

The output is deterministic (fixed seeds, standard library only). Run from anywhere:
    python3 tools/make_charts.py [--check]
--check writes nothing and exits 1 when a generated file differs from what is committed.
"""

from __future__ import annotations

import argparse
import dataclasses
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT_DIR = ROOT / "songs" / "charts"
SEED = "trastes-charts-1"

HIT_LINE_Y = 720
BEATS_PER_BAR = 4
PHRASE_BARS = 2
ENTRIES_PER_LINE = 8


@dataclasses.dataclass(frozen=True)
class Song:
    number: int
    velocidad: int  # px per tick
    desired_fps: int  # ticks per second
    lane_counts: tuple[int, int, int]  # entries per lane
    first: int  # first tick over all lanes
    last: int  # last tick over all lanes
    gap: int  # closest same-lane gap, ticks
    steps_per_beat: int
    final_lanes: tuple[int, ...]  # the closing chord at the last tick
    step: int = 0  # grid step in ticks; 0 means the closest gap
    # Song 7 only: per lane (single, double, triple) counts of its repeated entries.
    repeats: tuple[tuple[int, int, int], ...] | None = None

    @property
    def ticks_per_step(self) -> int:
        return self.step or self.gap


SONGS = [
    Song(1, 16, 27, (51, 43, 28), 51, 3160, 10, 2, (1, 3)),
    Song(2, 20, 27, (79, 73, 33), 68, 2288, 5, 2, (1, 2)),
    Song(3, 20, 30, (50, 72, 52), 484, 3719, 11, 2, (1, 2, 3)),
    Song(4, 24, 30, (101, 106, 69), 325, 2607, 4, 4, (2, 3)),
    Song(5, 24, 30, (92, 118, 79), 81, 3886, 5, 4, (1, 2)),
    Song(6, 20, 30, (187, 231, 148), 76, 3155, 5, 4, (1, 2, 3)),
    Song(7, 20, 30, (115, 172, 97), 154, 4267, 1, 2, (1, 2), step=9,
         repeats=((19, 36, 8), (32, 58, 8), (15, 35, 4))),
    Song(8, 24, 30, (113, 131, 103), 75, 3791, 5, 2, (1, 2, 3)),
    Song(9, 24, 30, (86, 126, 94), 198, 3794, 6, 2, (2, 3)),
    Song(10, 20, 30, (58, 94, 56), 120, 2874, 7, 2, (1, 3)),
]

# Section kinds: (name, share of the song's bars, density, chord rate).
FORM = [
    ("intro", 0.10, 0.35, 0.05),
    ("verse", 0.18, 0.60, 0.10),
    ("build", 0.08, 0.80, 0.20),
    ("chorus", 0.16, 1.00, 0.35),
    ("verse", 0.12, 0.65, 0.10),
    ("chorus", 0.12, 1.05, 0.35),
    ("breakdown", 0.08, 0.30, 0.00),
    ("final", 0.16, 1.25, 0.45),
]


@dataclasses.dataclass
class Section:
    kind: str
    first_bar: int
    bars: int
    density: float
    chord_rate: float


@dataclasses.dataclass
class Grid:
    step: int
    steps_per_beat: int
    offset: int  # tick of grid position 0, a downbeat
    bar_steps: int
    first_pos: int
    last_pos: int  # grid position nearest to the last tick

    def tick(self, pos: int) -> int:
        return self.offset + pos * self.step


def make_grid(song: Song) -> Grid:
    step = song.ticks_per_step
    bar_ticks = step * song.steps_per_beat * BEATS_PER_BAR
    beat_ticks = step * song.steps_per_beat
    # Nearest grid tick to the last tick (ties go down: the closing chord then comes late).
    k = (song.last - song.first) // step
    if (song.last - song.first) - k * step > step / 2:
        k += 1
    last_grid = song.first + k * step
    # Put the closing chord on a downbeat if the first note can still be on the grid,
    # else on the latest beat of its bar that allows it.
    for beats_back in range(BEATS_PER_BAR):
        offset = (last_grid - beats_back * beat_ticks) % bar_ticks
        if offset <= song.first:
            break
    else:
        raise ValueError(f"song {song.number}: no grid offset fits")
    assert (song.first - offset) % step == 0
    return Grid(step, song.steps_per_beat, offset, bar_ticks // step,
                (song.first - offset) // step, (last_grid - offset) // step)


def metric_weight(grid: Grid, pos: int) -> float:
    beat, sub = divmod(pos % grid.bar_steps, grid.steps_per_beat)
    beat_w = (1.0, 0.75, 0.9, 0.75)[beat]
    sub_w = (1.0, 0.5) if grid.steps_per_beat == 2 else (1.0, 0.25, 0.6, 0.3)
    return beat_w * sub_w[sub]


def make_form(grid: Grid) -> list[Section]:
    first_bar = grid.first_pos // grid.bar_steps
    last_bar = grid.last_pos // grid.bar_steps
    bars = last_bar - first_bar + 1
    sections = []
    done = 0
    share = 0.0
    for i, (kind, part, density, chords) in enumerate(FORM):
        share += part
        end = bars if i == len(FORM) - 1 else max(done + 2, 2 * round(share * bars / 2))
        end = min(end, bars)
        if end > done:
            sections.append(Section(kind, first_bar + done, end - done, density, chords))
        done = end
    return sections


class PhraseTable:
    """Random numbers per (song, phrase kind, step of the phrase), the same at every repeat."""

    def __init__(self, song: int):
        self.song = song
        self.cache: dict[tuple[str, int], tuple[float, float, float, float]] = {}

    def at(self, kind: str, index: int) -> tuple[float, float, float, float]:
        key = (kind, index)
        if key not in self.cache:
            rng = random.Random(f"{SEED}/{self.song}/{kind}/{index}")
            self.cache[key] = (rng.random(), rng.random(), rng.random(), rng.random())
        return self.cache[key]


def pick(weights: dict[int, float], r: float) -> int:
    total = sum(weights.values())
    acc = 0.0
    for lane in sorted(weights):
        acc += weights[lane] / total
        if r < acc:
            return lane
    return max(weights)


class Composer:
    def __init__(self, song: Song):
        self.song = song
        self.grid = make_grid(song)
        self.form = make_form(self.grid)
        self.table = PhraseTable(song.number)
        # Notes after this tick would crowd the closing chord.
        self.limit_tick = song.last - 2 * self.grid.step

    def section_of(self, pos: int) -> Section:
        bar = pos // self.grid.bar_steps
        for section in self.form:
            if bar < section.first_bar + section.bars:
                return section
        return self.form[-1]

    def positions(self) -> range:
        return range(self.grid.first_pos, self.grid.last_pos + 1)

    def compose(self, lane_w: tuple[float, float, float], knob: float) -> set[tuple[int, int]]:
        """Notes as (lane, grid position); the closing chord is not among them."""
        grid = self.grid
        notes: set[tuple[int, int]] = set()
        prev_lane, prev_pos = 0, -10
        for pos in self.positions():
            if grid.tick(pos) > self.limit_tick:
                break
            sec = self.section_of(pos)
            bar_in_sec = pos // grid.bar_steps - sec.first_bar
            in_bar = pos % grid.bar_steps
            # The final chorus plays the chorus phrase, only denser.
            kind = "chorus" if sec.kind == "final" else sec.kind
            density = sec.density
            if sec.bars >= 4 and bar_in_sec == sec.bars - 1 and sec.kind != "breakdown":
                kind += "-fill"  # the last bar of a section leads into the next one
                density *= 1.15
            elif sec.kind == "build":
                density *= 0.85 + 0.4 * bar_in_sec / max(1, sec.bars - 1)
            else:
                density *= 1.0 + 0.12 * (bar_in_sec // PHRASE_BARS)  # later repeats add notes
            index = (bar_in_sec % PHRASE_BARS) * grid.bar_steps + in_bar
            u_fill, u_lane, u_chord, u_chord_lane = self.table.at(kind, index)
            w = metric_weight(grid, pos)
            if pos != grid.first_pos and u_fill >= min(1.0, w * density * knob):
                continue
            weights = {}
            for lane in (1, 2, 3):
                f = lane_w[lane - 1]
                if prev_lane:
                    if lane == prev_lane:
                        # One finger tapping the same lane twice in a row is hard at speed.
                        f *= 0.1 if pos - prev_pos == 1 else 0.45
                    elif abs(lane - prev_lane) == 2:
                        f *= 0.7
                weights[lane] = f
            lane = pick(weights, u_lane)
            notes.add((lane, pos))
            prev_lane, prev_pos = lane, pos
            chord_p = min(1.0, sec.chord_rate * w * knob)
            if pos != grid.first_pos and u_chord < chord_p:
                others = {x: lane_w[x - 1] * (0.1 if (x, pos - 1) in notes else 1.0)
                          for x in (1, 2, 3) if x != lane}
                second = pick(others, u_chord_lane)
                notes.add((second, pos))
                if u_chord < chord_p * 0.12 and w >= 0.9:
                    notes.add((6 - lane - second, pos))
        return notes


def lane_counts(notes: set[tuple[int, int]], extra: tuple[int, ...]) -> list[int]:
    counts = [0, 0, 0]
    for lane, _ in notes:
        counts[lane - 1] += 1
    for lane in extra:
        counts[lane - 1] += 1
    return counts


def fit(composer: Composer, targets: list[int], extra_lanes: tuple[int, ...]):
    """Tunes lane weights and density so the counts come near the targets."""
    total = sum(targets)
    lane_w = [t / total for t in targets]
    best = None
    for _ in range(60):
        lo, hi = 0.0, 8.0
        for _ in range(40):
            mid = (lo + hi) / 2
            n = len(composer.compose(tuple(lane_w), mid)) + len(extra_lanes)
            if n <= total:
                lo = mid
            else:
                hi = mid
        notes = composer.compose(tuple(lane_w), lo)
        counts = lane_counts(notes, extra_lanes)
        err = sum(abs(c - t) for c, t in zip(counts, targets))
        if best is None or err < best[0]:
            best = (err, notes)
        if err == 0:
            break
        lane_w = [w * (t / max(1, c)) ** 0.7 for w, t, c in zip(lane_w, targets, counts)]
    return set(best[1])


def ensure_closest_pair(composer: Composer, notes, protected, blocked):
    """Makes sure one lane holds two notes one grid step apart (the song's closest gap)."""
    grid = composer.grid
    pairs = sorted((lane, pos) for lane, pos in notes if (lane, pos + 1) in notes)
    if pairs:
        protected.update({pairs[-1], (pairs[-1][0], pairs[-1][1] + 1)})
        return
    final = composer.form[-1]
    for lane, pos in sorted(notes, key=lambda n: (-n[1], n[0])):
        nxt = (lane, pos + 1)
        if (pos // grid.bar_steps >= final.first_bar and nxt not in blocked
                and grid.tick(pos + 1) <= composer.limit_tick
                and (lane, pos + 2) not in notes):
            notes.add(nxt)
            protected.update({(lane, pos), nxt})
            return
    raise ValueError(f"song {composer.song.number}: no room for a closest pair")


def fix_counts(composer: Composer, notes, targets, extra_lanes, protected, blocked):
    """Adds or removes notes in the final chorus until every lane holds its count."""
    grid = composer.grid
    final_bar = composer.form[-1].first_bar
    counts = lane_counts(notes, extra_lanes)
    for lane in (1, 2, 3):
        diff = counts[lane - 1] - targets[lane - 1]
        region = [p for p in composer.positions()
                  if p // grid.bar_steps >= final_bar and grid.tick(p) <= composer.limit_tick]
        if diff > 0:
            cands = [p for p in region if (lane, p) in notes and (lane, p) not in protected
                     and p != grid.first_pos]
            cands.sort(key=lambda p: (metric_weight(grid, p), -p))
            for p in cands[:diff]:
                notes.discard((lane, p))
            diff -= min(diff, len(cands))
        elif diff < 0:
            cands = [p for p in region if (lane, p) not in notes and (lane, p) not in blocked]

            def key(p):
                crowded = (lane, p - 1) in notes or (lane, p + 1) in notes
                return (crowded, -round(metric_weight(grid, p), 1), -p)

            cands.sort(key=key)
            for p in cands[:-diff]:
                notes.add((lane, p))
            diff += min(-diff, len(cands))
        if diff:
            raise ValueError(f"song {composer.song.number}: cannot fit lane {lane}")


def add_flam(composer: Composer, notes, protected, blocked):
    """Song 7: lane 1 gets a grace note one tick after one of its notes, in the final chorus.

    Returns the (lane, tick) of the note that the grace note follows.
    """
    grid = composer.grid
    final_bar = composer.form[-1].first_bar
    for pos in composer.positions():
        if (pos // grid.bar_steps >= final_bar and (1, pos) in notes
                and (1, pos + 1) not in notes and metric_weight(grid, pos) >= 0.9):
            protected.add((1, pos))
            blocked.add((1, pos + 1))  # the grace note needs its lane clear for a step
            return grid.tick(pos)
    raise ValueError("no place for the grace note")


def assign_repeats(song: Song, grid: Grid, ticks_by_lane, flam_tick):
    """Song 7: how many entries each (lane, tick) gets; accents on strong beats get more."""
    mult: dict[tuple[int, int], int] = {}
    rng = random.Random(f"{SEED}/{song.number}/repeats")
    for lane in (1, 2, 3):
        singles, doubles, triples = song.repeats[lane - 1]
        ticks = list(ticks_by_lane[lane])
        assert len(ticks) == singles + doubles + triples, (lane, len(ticks))
        if lane == 1:
            mult[(1, flam_tick)] = 2
            mult[(1, flam_tick + 1)] = 1
            ticks = [t for t in ticks if t not in (flam_tick, flam_tick + 1)]
            singles -= 1
            doubles -= 1

        def accent(t):
            pos = (t - grid.offset) / grid.step
            w = metric_weight(grid, int(pos)) if pos == int(pos) else 0.0
            return w + rng.random() * 0.6

        ticks.sort(key=accent, reverse=True)
        for i, t in enumerate(ticks):
            mult[(lane, t)] = 3 if i < triples else 2 if i < triples + doubles else 1
    return mult


def order_entries(song: Song, lane_entries: dict[int, list[int]]) -> list[tuple[int, int]]:
    """Runs of one lane, each run's ticks shuffled; each lane's runs in time order."""
    rng = random.Random(f"{SEED}/{song.number}/order")
    chunks: dict[int, list[list[int]]] = {}
    for lane in (1, 2, 3):
        ticks = lane_entries[lane]
        out = []
        i = 0
        while i < len(ticks):
            size = rng.randint(6, 18)
            if len(ticks) - (i + size) < 4:
                size = len(ticks) - i
            chunk = ticks[i:i + size]
            rng.shuffle(chunk)
            out.append(chunk)
            i += size
        chunks[lane] = out
    entries = []
    prev = 0
    while any(chunks.values()):
        choices = [lane for lane in (1, 2, 3) if chunks[lane] and lane != prev]
        if not choices:
            choices = [prev]
        most = max(len(chunks[lane]) for lane in choices)
        lane = rng.choice([x for x in choices if len(chunks[x]) == most])
        entries.extend((lane, t) for t in chunks[lane].pop(0))
        prev = lane
    return entries


def heard_s(song: Song, tick: int) -> float:
    return (tick + HIT_LINE_Y / song.velocidad) / song.desired_fps


def track_length_us(song: Song, grid: Grid) -> int:
    """A bar boundary 3 to 4.5 s after the last note reaches the hit line, else a beat."""
    end = heard_s(song, song.last)
    bar, beat = grid.bar_steps * grid.step, grid.steps_per_beat * grid.step
    for unit, latest in ((bar, 4.5), (beat, 4.0)):
        best = None
        k = 0
        while heard_s(song, grid.offset + k * unit) < end + 6:
            t = heard_s(song, grid.offset + k * unit)
            near = best is None or abs(t - end - 3.5) < abs(best - end - 3.5)
            if 3.0 <= t - end <= latest and near:
                best = t
            k += 1
        if best is not None:
            return round(best * 1_000_000)
    raise ValueError(f"song {song.number}: no track end")


def build(song: Song):
    composer = Composer(song)
    grid = composer.grid
    distinct_targets = list(song.lane_counts)
    if song.repeats:
        distinct_targets = [sum(r) for r in song.repeats]
    grid_targets = list(distinct_targets)
    if song.repeats:
        grid_targets[0] -= 1  # the grace note of lane 1 lies off the grid
    notes = fit(composer, grid_targets, song.final_lanes)
    protected: set[tuple[int, int]] = {(lane, grid.first_pos) for lane in (1, 2, 3)}
    blocked: set[tuple[int, int]] = set()
    flam_tick = None
    if song.repeats:
        flam_tick = add_flam(composer, notes, protected, blocked)
    ensure_closest_pair(composer, notes, protected, blocked)
    fix_counts(composer, notes, grid_targets, song.final_lanes, protected, blocked)

    ticks_by_lane: dict[int, list[int]] = {1: [], 2: [], 3: []}
    for lane, pos in notes:
        ticks_by_lane[lane].append(grid.tick(pos))
    for lane in song.final_lanes:
        ticks_by_lane[lane].append(song.last)
    if flam_tick is not None:
        ticks_by_lane[1].append(flam_tick + 1)
    for lane in ticks_by_lane:
        ticks_by_lane[lane].sort()

    lane_entries: dict[int, list[int]] = {}
    if song.repeats:
        mult = assign_repeats(song, grid, ticks_by_lane, flam_tick)
        for lane in (1, 2, 3):
            # Copies come in later passes, so they stand in later runs than the first entry.
            passes = [[t for t in ticks_by_lane[lane] if mult[(lane, t)] > n] for n in range(3)]
            lane_entries[lane] = [t for p in passes for t in p]
    else:
        lane_entries = ticks_by_lane
    entries = order_entries(song, lane_entries)
    arrangement = (grid.step, grid.steps_per_beat, BEATS_PER_BAR, grid.offset,
                   track_length_us(song, grid))
    check(song, entries, arrangement)
    return entries, arrangement, composer.form


def check(song: Song, entries, arrangement):
    """The figures every chart has to meet; a failure here is a bug of this script."""
    counts = [sum(1 for lane, _ in entries if lane == x) for x in (1, 2, 3)]
    assert counts == list(song.lane_counts), (song.number, counts)
    ticks = [t for _, t in entries]
    assert min(ticks) == song.first and max(ticks) == song.last, song.number
    distinct = set(entries)
    gaps = []
    for lane in (1, 2, 3):
        lt = sorted({t for x, t in distinct if x == lane})
        gaps += [b - a for a, b in zip(lt, lt[1:])]
    assert min(gaps) == song.gap, (song.number, min(gaps))
    if song.repeats:
        assert gaps.count(1) == 1 and min(g for g in gaps if g != 1) == 9, song.number
    else:
        assert len(distinct) == len(entries), song.number
        assert gaps.count(song.gap) >= 1
    step, _, _, offset, _ = arrangement
    on_grid = sum(1 for t in ticks if (t - offset) % step == 0)
    assert on_grid >= 0.9 * len(ticks), song.number


# How the C++ side names each kind of section.
SECTION_KINDS = {
    "intro": "kIntro",
    "verse": "kVerse",
    "build": "kBuild",
    "chorus": "kChorus",
    "breakdown": "kBreakdown",
    "final": "kFinalChorus",
}


def render(song: Song, entries, arrangement, form) -> str:
    lines = [
        "// Generated by tools/make_charts.py; edit that script, not this file.",
        '#include "songs/charts/charts.h"',
        "",
        "#include <array>",
        "",
        "namespace trastes::charts {",
        "namespace {",
        "",
        f"constexpr std::array<ChartEntry, {len(entries)}> kChart{{{{",
    ]
    # Columns padded to their widest cell, as clang-format lays out such a list.
    cells = [f"{{{lane}, {tick}}}," for lane, tick in entries]
    rows = [cells[i:i + ENTRIES_PER_LINE] for i in range(0, len(cells), ENTRIES_PER_LINE)]
    widths = [max(len(row[c]) for row in rows if c < len(row)) for c in range(ENTRIES_PER_LINE)]
    for row in rows:
        padded = [cell.ljust(widths[c]) for c, cell in enumerate(row[:-1])] + [row[-1]]
        lines.append("    " + " ".join(padded))
    lines.append("}};")
    lines.append("")
    # The form the chart was composed on, so that the tracks change where the chart does.
    lines.append(f"constexpr std::array<SongSection, {len(form)}> kSections{{{{")
    for sec in form:
        lines.append(f"    {{SectionKind::{SECTION_KINDS[sec.kind]}, {sec.first_bar}, {sec.bars}}},")
    lines.append("}};")
    lines.append("")
    step, spb, bpb, offset, length = arrangement
    lines.append(f"constexpr Arrangement kArrangement{{{step}, {spb}, {bpb}, {offset}, {length}, "
                 "kSections};")
    lines += [
        "",
        "}  // namespace",
        "",
        f"std::span<const ChartEntry> song_{song.number:02d}_chart() {{ return kChart; }}",
        "",
        f"const Arrangement& song_{song.number:02d}_arrangement() {{ return kArrangement; }}",
        "",
        "}  // namespace trastes::charts",
        "",
    ]
    return "\n".join(lines)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the files on disk instead of writing them")
    args = parser.parse_args()
    stale = 0
    for song in SONGS:
        entries, arrangement, form = build(song)
        text = render(song, entries, arrangement, form)
        path = OUT_DIR / f"song_{song.number:02d}.cpp"
        step, spb, _, offset, length = arrangement
        bpm = 60 * song.desired_fps / (step * spb)
        print(f"song {song.number:2d}: step {step:2d} ticks, {spb} steps/beat, {bpm:7.3f} BPM, "
              f"offset {offset:3d}, track {length / 1e6:8.3f} s")
        if args.check:
            if not path.exists() or path.read_text() != text:
                print(f"  {path.relative_to(ROOT)} is out of date")
                stale += 1
        else:
            path.write_text(text)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
