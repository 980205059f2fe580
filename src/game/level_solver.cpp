// The level solver: best-first search over block positions with the game's own slides, and
// the per-level figures (solution lengths over seeded starts) that judge a level set.
#include "game/level_solver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <queue>
#include <set>

#include "app/base/app_state.h"
#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_hooks.h"
#include "sound/sound_manager.h"

namespace {

const uint16_t Far = 0x3FFF;  // a distance no block covers
const size_t MaxSearchLetters = 250;  // distinct block letters a search tells apart (one byte each)

// A place where a word could stand: the cells that need a block, each with the letter index
// it needs. Cells of fixed letters that already fit are left out.
struct Placement {
    int word;
    std::vector<uint16_t> cells;
    std::vector<uint16_t> letters;
};

// The board reduced to what the search needs: cells blocks can stand on, their neighbours,
// the blocks grouped by letter, the places each word could stand, and two distance tables.
struct SearchBoard {
    int n = 0;                          // cells a block can stand on
    std::vector<int> cellX, cellY;
    std::vector<int> next;              // next[c * 4 + d]: neighbour cell, -1 none
    std::vector<uint16_t> letterCodes;  // letter index -> UTF-16 letter
    std::vector<int> groupStart;        // blocks of letter k: [groupStart[k], groupStart[k + 1])
    std::vector<uint8_t> blockLetter;   // block -> letter index
    std::vector<uint16_t> start;        // cell of each block, sorted within each letter
    std::vector<uint64_t> zobrist;      // zobrist[k * n + c]
    std::vector<uint16_t> lowerDistance;  // fewest straight slides between two cells if blocks stopped anywhere
    std::vector<uint16_t> guideDistance;  // the same, but a stop away from a wall costs two
    std::vector<std::vector<Placement>> placements;  // per word, anywhere on the board
    std::vector<std::vector<int>> targetsOf;  // per letter: cells of the solved layout needing it
    std::vector<uint8_t> wordLetter;    // letter indices some word needs
    std::vector<uint32_t> wordUses;     // per letter index: bit i set when some place of word i needs it
    // Per word, per letter index: where its places need that letter (place, cell), in place order.
    std::vector<std::vector<std::vector<std::pair<int, uint16_t>>>> letterSpots;
    int wordCount = 0;
    // Words counted one after the other may stand on cells an earlier word already counted:
    // per word, at most how many of its cells can (shareCount) and which letters they carry.
    std::vector<int> shareCount;
    std::vector<std::vector<uint8_t>> shareLetter;  // per word, per letter index: 1 when shareable
};

int blockCount(const SearchBoard& s) { return static_cast<int>(s.blockLetter.size()); }

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Distances from every cell, by breadth-first search over straight slides through cells
// that are not walls. A stop where the next cell is a wall or the edge costs 1; any other
// stop costs `openStop` (1 for the lower bound, 2 for guidance: something must be put there).
void buildDistances(SearchBoard& s, int openStop, std::vector<uint16_t>& out) {
    int n = s.n;
    out.assign(static_cast<size_t>(n) * n, Far);
    std::vector<std::vector<int>> buckets(2 * static_cast<size_t>(n) + 4);
    for (int from = 0; from < n; ++from) {
        uint16_t* d = &out[static_cast<size_t>(from) * n];
        d[from] = 0;
        for (auto& b : buckets) b.clear();
        buckets[0].push_back(from);
        for (size_t dist = 0; dist < buckets.size(); ++dist)
            for (size_t i = 0; i < buckets[dist].size(); ++i) {
                int c = buckets[dist][i];
                if (d[c] != dist) continue;
                for (int dir = 0; dir < 4; ++dir)
                    for (int t = s.next[c * 4 + dir]; t >= 0; t = s.next[t * 4 + dir]) {
                        bool wallStop = s.next[t * 4 + dir] < 0;
                        size_t nd = dist + (wallStop ? 1 : openStop);
                        if (nd < d[t] && nd < buckets.size()) {
                            d[t] = static_cast<uint16_t>(nd);
                            buckets[nd].push_back(t);
                        }
                    }
            }
    }
}

int letterIndexOf(const SearchBoard& s, uint16_t letter) {
    for (size_t k = 0; k < s.letterCodes.size(); ++k)
        if (s.letterCodes[k] == letter) return static_cast<int>(k);
    return -1;
}

// Every place on the board where word i could stand: inside the board, each cell a block
// cell or floor (needing a block of its letter, which must exist) or a wall whose fixed
// letter fits; at least one block cell, as the game counts only words through a block.
void buildPlacements(SearchBoard& s, int i, const std::vector<int>& id) {
    const WordRecord& w = Board.words[i];
    int length = static_cast<int>(w.length);
    for (int across = 0; across < 2; ++across)
        for (int y = 0; y < static_cast<int>(Board.height); ++y)
            for (int x = 0; x < static_cast<int>(Board.width); ++x) {
                if ((across ? x : y) + length > static_cast<int>(across ? Board.width : Board.height)) continue;
                Placement p{i, {}, {}};
                bool ok = length > 0;
                for (int j = 0; j < length && ok; ++j) {
                    int cx = across ? x + j : x, cy = across ? y : y + j;
                    int c = id[cy * BoardStride + cx];
                    if (c < 0) {
                        ok = isWallCell(Board.cells[cy][cx]) && Board.letters[cy][cx] == w.text[j];
                        continue;
                    }
                    int k = letterIndexOf(s, w.text[j]);
                    ok = k >= 0;
                    p.cells.push_back(static_cast<uint16_t>(c));
                    p.letters.push_back(static_cast<uint16_t>(k));
                }
                if (!ok || p.cells.empty()) continue;
                s.placements[i].push_back(p);
                bool solvedPlace = static_cast<uint32_t>(x) == w.x && static_cast<uint32_t>(y) == w.y && (across == 1) == (w.direction == 1);
                for (size_t j = 0; solvedPlace && j < p.cells.size(); ++j) {
                    std::vector<int>& cells = s.targetsOf[p.letters[j]];
                    if (std::find(cells.begin(), cells.end(), p.cells[j]) == cells.end()) cells.push_back(p.cells[j]);
                }
            }
}

// The most cells two words can have in common wherever they stand: one where they cross at a
// common letter, or the longest stretch where one overlaps the other along the same line.
int mostSharedCells(const WordRecord& a, const WordRecord& b) {
    int la = static_cast<int>(a.length), lb = static_cast<int>(b.length), most = 0;
    for (int i = 0; i < la && !most; ++i)
        for (int j = 0; j < lb; ++j)
            if (a.text[i] == b.text[j]) most = 1;
    for (int offset = -(lb - 1); offset < la; ++offset) {  // b starts at cell `offset` of a
        int from = std::max(0, offset), to = std::min(la, offset + lb);
        bool same = true;
        for (int i = from; i < to && same; ++i) same = a.text[i] == b.text[i - offset];
        if (same) most = std::max(most, to - from);
    }
    return most;
}

// Which cells of each word may already be counted for an earlier word (see shareCount).
void buildSharing(SearchBoard& s) {
    s.shareCount.assign(s.wordCount, 0);
    s.shareLetter.assign(s.wordCount, std::vector<uint8_t>(s.letterCodes.size(), 0));
    for (int j = 0; j < s.wordCount; ++j)
        for (int i = 0; i < j; ++i) {
            int shared = mostSharedCells(Board.words[i], Board.words[j]);
            if (!shared) continue;
            s.shareCount[j] += shared;
            for (uint32_t a = 0; a < Board.words[i].length; ++a) {
                int k = letterIndexOf(s, Board.words[i].text[a]);
                if (k >= 0) s.shareLetter[j][k] = 1;
            }
        }
}

void buildSearchBoard(SearchBoard& s) {
    std::vector<int> id(MaxGridSize * BoardStride, -1);
    for (int y = 0; y < static_cast<int>(Board.height); ++y)
        for (int x = 0; x < static_cast<int>(Board.width); ++x) {
            uint8_t code = Board.cells[y][x];
            if (code != CellBlock && code != CellFloor && !(code >= CellArrow && code < CellArrow + 4)) continue;
            id[y * BoardStride + x] = s.n++;
            s.cellX.push_back(x);
            s.cellY.push_back(y);
        }
    s.next.assign(static_cast<size_t>(s.n) * 4, -1);
    for (int c = 0; c < s.n; ++c)
        for (int d = 0; d < 4; ++d) {
            int nx = s.cellX[c] + DirX[d], ny = s.cellY[c] + DirY[d];
            if (nx >= 0 && ny >= 0 && nx < static_cast<int>(Board.width) && ny < static_cast<int>(Board.height))
                s.next[c * 4 + d] = id[ny * BoardStride + nx];
        }
    std::vector<std::pair<uint16_t, uint16_t>> blocks;  // (letter, cell)
    for (int c = 0; c < s.n; ++c)
        if (Board.cells[s.cellY[c]][s.cellX[c]] == CellBlock)
            blocks.push_back({Board.letters[s.cellY[c]][s.cellX[c]], static_cast<uint16_t>(c)});
    std::sort(blocks.begin(), blocks.end());
    for (const auto& b : blocks) {
        if (s.letterCodes.empty() || s.letterCodes.back() != b.first) {
            s.letterCodes.push_back(b.first);
            s.groupStart.push_back(static_cast<int>(s.start.size()));
        }
        s.blockLetter.push_back(static_cast<uint8_t>(s.letterCodes.size() - 1));
        s.start.push_back(b.second);
    }
    s.groupStart.push_back(static_cast<int>(s.start.size()));
    uint64_t seed = 0x5155A17EC0DEull;
    s.zobrist.resize(s.letterCodes.size() * s.n);
    for (uint64_t& z : s.zobrist) z = splitMix(seed);
    buildDistances(s, 1, s.lowerDistance);
    buildDistances(s, 2, s.guideDistance);
    s.wordCount = static_cast<int>(std::min<uint32_t>(Board.wordCount, MaxWords));
    s.placements.resize(s.wordCount);
    s.targetsOf.resize(s.letterCodes.size());
    std::vector<uint8_t> used(s.letterCodes.size(), 0);
    s.wordUses.assign(s.letterCodes.size(), 0);
    for (int i = 0; i < s.wordCount; ++i) {
        buildPlacements(s, i, id);
        s.letterSpots.emplace_back(s.letterCodes.size());
        for (size_t p = 0; p < s.placements[i].size(); ++p) {
            const Placement& place = s.placements[i][p];
            for (size_t j = 0; j < place.cells.size(); ++j) {
                uint16_t k = place.letters[j];
                used[k] = 1, s.wordUses[k] |= 1u << i;
                s.letterSpots[i][k].push_back({static_cast<int>(p), place.cells[j]});
            }
        }
    }
    for (size_t k = 0; k < used.size(); ++k)
        if (used[k]) s.wordLetter.push_back(static_cast<uint8_t>(k));
    buildSharing(s);
}

// The two estimates of the moves still needed from a position.
struct Estimate {
    int lower;  // never more than the true number (the largest per-word bound), when asked for
    int guide;  // a closer but unsafe guess towards the solved layout
};

// One place of a word and its costs (see placementCost), as the joint bound visits them.
struct PlaceCost {
    int after, whole, place;
    bool operator<(const PlaceCost& o) const { return after != o.after ? after < o.after : place < o.place; }
};

// Scratch tables of the estimate: which letter stands on each cell (0 none, k + 1 letter k),
// per letter and cell the fewest straight slides a block of it needs to get there, and per
// block the cells it reaches in one and two slides as the board stands.
struct EstimateTables {
    std::vector<uint8_t> occupant;
    std::vector<uint16_t> lower;     // of the position being expanded
    std::vector<uint16_t> moved;     // one letter's row of `lower` after one of its blocks slid
    std::vector<std::vector<PlaceCost>> wordCosts;   // per word, of the position being expanded
    std::vector<std::vector<PlaceCost>> childCosts;  // per word, of a position one slide further
    std::vector<std::vector<PlaceCost>> jointCosts;  // per word, the places the joint bound may visit
    std::vector<PlaceCost> sortScratch;
    std::vector<int> wordWhole, wordAfter;  // per word, the cheapest costs of wordCosts
    std::vector<uint8_t> cellUses, cellLetter;  // the joint bound's cells taken so far
    std::vector<int> letterCells;
    std::vector<uint16_t> second;    // per letter and cell: the nearest distance but one's (see spareRows)
    std::vector<uint16_t> nearestBlocks;  // per letter and cell: how many blocks are at the nearest distance
    // The reach of the block on each cell (8 + 24 cells: one slide, then two slides) as the
    // position being expanded stands, the cells whose occupant that reach depends on (`seen`,
    // SeenWords words of bits per cell), and the expansion (`reachStamp`) it was worked out in.
    std::vector<uint16_t> reach;
    std::vector<uint8_t> reachCount;
    std::vector<uint64_t> seen;
    std::vector<long> reachStamp;
    long stamp = 0;
    std::vector<uint16_t> childReach;  // the reach of the blocks a slide changed, per block
    std::vector<uint8_t> childCount;
    std::vector<const uint16_t*> blockReach;  // per block: its reach in the position judged
    std::vector<const uint8_t*> blockCount;
};

const int Impossible = 1 << 20;
const int ReachSlots = 32;

// The cell a block leaving `from` towards d stops on, or -1 when it cannot move that way.
int slideStop(const SearchBoard& s, const std::vector<uint8_t>& occupant, int from, int d) {
    int to = s.next[from * 4 + d];
    if (to < 0 || occupant[to]) return -1;
    for (int beyond; (beyond = s.next[to * 4 + d]) >= 0 && !occupant[beyond];) to = beyond;
    return to;
}

int seenWords(const SearchBoard& s) { return (s.n + 63) / 64; }

// slideStop, also marking in `seen` every cell whose occupant it looked at.
int markedSlideStop(const SearchBoard& s, const std::vector<uint8_t>& occupant, int from, int d, uint64_t* seen) {
    int to = s.next[from * 4 + d];
    if (to < 0) return -1;
    seen[to >> 6] |= 1ull << (to & 63);
    if (occupant[to]) return -1;
    for (int beyond; (beyond = s.next[to * 4 + d]) >= 0; to = beyond) {
        seen[beyond >> 6] |= 1ull << (beyond & 63);
        if (occupant[beyond]) break;
    }
    return to;
}

// Fills the reach of the block on cell `at` into `out` / `count`: the cells of its first
// slides, then those of a second slide; `seen` (when given) receives the cells looked at.
void fillReach(const SearchBoard& s, std::vector<uint8_t>& occupant, int at, uint16_t* out, uint8_t* count, uint64_t* seen) {
    int n = 0, first = 0;
    uint8_t own = occupant[at];
    occupant[at] = 0;
    for (int d = 0; d < 4; ++d) {
        int to = seen ? markedSlideStop(s, occupant, at, d, seen) : slideStop(s, occupant, at, d);
        if (to >= 0) out[n++] = static_cast<uint16_t>(to);
    }
    first = n;
    for (int i = 0; i < first; ++i)
        for (int d = 0; d < 4; ++d) {
            int to = seen ? markedSlideStop(s, occupant, out[i], d, seen) : slideStop(s, occupant, out[i], d);
            if (to >= 0 && to != at) out[n++] = static_cast<uint16_t>(to);
        }
    occupant[at] = own;
    count[0] = static_cast<uint8_t>(first);
    count[1] = static_cast<uint8_t>(n);
}

// Works out the reach of every block some target cell needs in `pos` (as t.occupant
// stands), with the cells each reach depends on, for the positions one slide away to share.
void prepareGuide(const SearchBoard& s, const uint16_t* pos, EstimateTables& t) {
    size_t words = seenWords(s);
    t.reach.resize(static_cast<size_t>(s.n) * ReachSlots);
    t.reachCount.resize(static_cast<size_t>(s.n) * 2);
    t.seen.resize(static_cast<size_t>(s.n) * words);
    t.reachStamp.resize(s.n, 0);
    t.stamp += 1;
    for (size_t k = 0; k < s.targetsOf.size(); ++k)
        if (!s.targetsOf[k].empty())
            for (int b = s.groupStart[k]; b < s.groupStart[k + 1]; ++b) {
                int at = pos[b];
                uint64_t* seen = &t.seen[at * words];
                std::fill_n(seen, words, 0);
                fillReach(s, t.occupant, at, &t.reach[static_cast<size_t>(at) * ReachSlots], &t.reachCount[at * 2], seen);
                t.reachStamp[at] = t.stamp;
            }
}

// Points t.blockReach / t.blockCount at the reach of every judged block of `pos`: the one
// prepareGuide kept for its cell when the slide from `from` to `to` (-1 none) left every
// cell it depends on as it was, else one worked out again.
void findReach(const SearchBoard& s, const uint16_t* pos, EstimateTables& t, int from, int to) {
    size_t words = seenWords(s);
    int blocks = blockCount(s);
    t.blockReach.resize(blocks);
    t.blockCount.resize(blocks);
    t.childReach.resize(static_cast<size_t>(blocks) * ReachSlots);
    t.childCount.resize(static_cast<size_t>(blocks) * 2);
    for (size_t k = 0; k < s.targetsOf.size(); ++k)
        if (!s.targetsOf[k].empty())
            for (int b = s.groupStart[k]; b < s.groupStart[k + 1]; ++b) {
                int at = pos[b];
                const uint64_t* seen = &t.seen[at * words];
                bool kept = at != to && t.reachStamp[at] == t.stamp &&
                            (from < 0 || !(seen[from >> 6] >> (from & 63) & 1)) && (to < 0 || !(seen[to >> 6] >> (to & 63) & 1));
                if (kept) {
                    t.blockReach[b] = &t.reach[static_cast<size_t>(at) * ReachSlots];
                    t.blockCount[b] = &t.reachCount[at * 2];
                    continue;
                }
                uint16_t* out = &t.childReach[static_cast<size_t>(b) * ReachSlots];
                fillReach(s, t.occupant, at, out, &t.childCount[b * 2], nullptr);
                t.blockReach[b] = out;
                t.blockCount[b] = &t.childCount[b * 2];
            }
}

// Guessed moves for block b to reach cell c: 0, 1 or 2 when its own slides get there as the
// board stands, else at least 3 by the guidance table.
int guessMoves(const SearchBoard& s, const uint16_t* pos, const EstimateTables& t, int b, int c) {
    if (pos[b] == c) return 0;
    const uint16_t* r = t.blockReach[b];
    const uint8_t* count = t.blockCount[b];
    for (int i = 0; i < count[1]; ++i)
        if (r[i] == c) return i < count[0] ? 1 : 2;
    return std::max(3, static_cast<int>(s.guideDistance[static_cast<size_t>(pos[b]) * s.n + c]));
}

// Fewest guessed moves that put distinct blocks of one letter on its target cells
// (blocks [first, last), targets `cells`), by trying every assignment.
int assignBlocks(const std::vector<int>& cost, int blocks, int targets, int target, uint32_t used) {
    if (target == targets) return 0;
    int best = Impossible;
    for (int b = 0; b < blocks; ++b)
        if (!(used >> b & 1))
            best = std::min(best, cost[target * blocks + b] + assignBlocks(cost, blocks, targets, target + 1, used | 1u << b));
    return best;
}

// The guess of the moves still needed from `pos`, one slide (from `from` to `to`) away from
// the position prepareGuide saw last (from, to -1: that position itself). Only blocks of
// letters some target cell needs are judged.
int guideEstimate(const SearchBoard& s, const uint16_t* pos, EstimateTables& t, int from, int to) {
    findReach(s, pos, t, from, to);
    int guide = 0;
    std::vector<int> cost;
    for (size_t k = 0; k < s.targetsOf.size(); ++k) {
        const std::vector<int>& cells = s.targetsOf[k];
        if (cells.empty()) continue;
        int first = s.groupStart[k], blocks = s.groupStart[k + 1] - first, targets = static_cast<int>(cells.size());
        if (blocks < targets) return Impossible;
        cost.assign(static_cast<size_t>(targets) * blocks, 0);
        for (int j = 0; j < targets; ++j) {
            uint8_t on = t.occupant[cells[j]];
            guide += on && on != k + 1;  // a wrong block must leave first
            for (int b = 0; b < blocks; ++b) cost[j * blocks + b] = guessMoves(s, pos, t, first + b, cells[j]);
        }
        if (blocks <= 6) {
            guide += assignBlocks(cost, blocks, targets, 0, 0);
        } else {  // many alike blocks (decoys): each target takes its nearest
            for (int j = 0; j < targets; ++j) guide += *std::min_element(&cost[j * blocks], &cost[j * blocks] + blocks);
        }
    }
    return guide;
}

const int MostShared = 8;  // shareable cells a place's `after` keeps track of

// The cost of word i standing at p: `whole`, each missing letter costing the fewest straight
// slides of the nearest block of that letter (row `lower` of its letter, or `moved` for the
// letter `movedLetter`); `after`, the same less the dearest cells that an earlier word may
// already have counted (at most shareCount[i] of those carrying a shared letter, or all when
// more than MostShared may be).
void placementCost(const SearchBoard& s, const EstimateTables& t, int movedLetter, int i, const Placement& p, int& whole,
                   int& after) {
    int top[MostShared] = {0}, kept = std::min(s.shareCount[i], MostShared);
    bool sharesAll = s.shareCount[i] > MostShared;
    whole = 0;
    for (size_t j = 0; j < p.cells.size(); ++j) {
        int k = p.letters[j];
        int cost = k == movedLetter ? t.moved[p.cells[j]] : t.lower[static_cast<size_t>(k) * s.n + p.cells[j]];
        whole += cost;
        if (!kept || !s.shareLetter[i][k] || cost <= top[kept - 1]) continue;
        int at = kept - 1;
        for (; at > 0 && top[at - 1] < cost; --at) top[at] = top[at - 1];
        top[at] = cost;
    }
    after = sharesAll ? 0 : whole;
    for (int j = 0; j < kept && !sharesAll; ++j) after -= top[j];
}

// Per cell, the fewest straight slides of the nearest block of letter k to get there (into
// the letter's row of t.lower), how many of its blocks are that near, and the distance of the
// nearest block but one (Far when there is none), from which spareRow works out the row after
// one of the blocks slid.
void nearestRows(const SearchBoard& s, const uint16_t* pos, int k, EstimateTables& t) {
    int n = s.n;
    size_t row = static_cast<size_t>(k) * n;
    uint16_t *best = &t.lower[row], *second = &t.second[row], *count = &t.nearestBlocks[row];
    std::copy_n(&s.lowerDistance[static_cast<size_t>(pos[s.groupStart[k]]) * n], n, best);
    std::fill_n(second, n, Far);
    std::fill_n(count, n, 1);
    for (int b = s.groupStart[k] + 1; b < s.groupStart[k + 1]; ++b) {
        const uint16_t* dl = &s.lowerDistance[static_cast<size_t>(pos[b]) * n];
        for (int c = 0; c < n; ++c) {
            if (dl[c] < best[c]) second[c] = best[c], best[c] = dl[c], count[c] = 1;
            else if (dl[c] == best[c]) count[c] += 1;
            else if (dl[c] < second[c]) second[c] = dl[c];
        }
    }
}

// Into t.moved: the row of letter k (see nearestRows) after its block on `from` slid to `to`,
// from the rows of the position before: the nearest of the blocks that stayed, or `to`.
void spareRow(const SearchBoard& s, EstimateTables& t, int k, int from, int to) {
    int n = s.n;
    size_t row = static_cast<size_t>(k) * n;
    const uint16_t *best = &t.lower[row], *second = &t.second[row], *count = &t.nearestBlocks[row];
    const uint16_t* gone = &s.lowerDistance[static_cast<size_t>(from) * n];
    const uint16_t* come = &s.lowerDistance[static_cast<size_t>(to) * n];
    t.moved.resize(n);
    for (int c = 0; c < n; ++c) {
        uint16_t stayed = gone[c] > best[c] || count[c] > 1 ? best[c] : second[c];
        t.moved[c] = std::min(stayed, come[c]);
    }
}

// The places of word i with their costs, in the order of the places (the joint bound sorts
// them cheapest first only when it is needed).
void wordCosts(const SearchBoard& s, const EstimateTables& t, int movedLetter, int i, std::vector<PlaceCost>& out) {
    out.clear();
    const std::vector<Placement>& places = s.placements[i];
    for (size_t p = 0; p < places.size(); ++p) {
        PlaceCost c{0, 0, static_cast<int>(p)};
        placementCost(s, t, movedLetter, i, places[p], c.whole, c.after);
        out.push_back(c);
    }
}

// The places of word i with their costs after a block of letter k slid, from their costs
// before (t.wordCosts[i]): only the cells needing k change. When k is no letter an earlier
// word may share with word i, the dearest shareable cells stay as they were and `after` moves
// with `whole` (or stays 0 when all cells may be shared); otherwise wordCosts works the word
// out whole.
void shiftedWordCosts(const SearchBoard& s, const EstimateTables& t, int k, int i, std::vector<PlaceCost>& out) {
    bool sharesAll = s.shareCount[i] > MostShared;
    if (s.shareLetter[i][k] && !sharesAll) {
        wordCosts(s, t, k, i, out);
        return;
    }
    out = t.wordCosts[i];
    const uint16_t* before = &t.lower[static_cast<size_t>(k) * s.n];
    for (const auto& spot : s.letterSpots[i][k]) {
        PlaceCost& c = out[spot.first];
        int delta = t.moved[spot.second] - before[spot.second];
        c.whole += delta;
        c.after = sharesAll ? 0 : c.after + delta;
    }
}

// The cheapest `whole` and `after` among `places` (Impossible for none).
void cheapestPlace(const std::vector<PlaceCost>& places, int& whole, int& after) {
    whole = after = Impossible;
    for (const PlaceCost& c : places) whole = std::min(whole, c.whole), after = std::min(after, c.after);
}

// The words' costs added up, never less than the dearest single word; `least` receives each
// word's cheapest `after` (when the sum is not Impossible). The words' places as prepareBound
// left them have their cheapest costs at hand.
int combineWords(const SearchBoard& s, const EstimateTables& t, std::vector<PlaceCost>* const* costs, int* least) {
    int most = 0, total = 0;
    for (int i = 0; i < s.wordCount; ++i) {
        if (costs[i]->empty()) return Impossible;
        int best, after;
        if (costs[i] == &t.wordCosts[i]) best = t.wordWhole[i], after = t.wordAfter[i];
        else cheapestPlace(*costs[i], best, after);
        if (best >= Far) return Impossible;
        most = std::max(most, best);
        total += after;
        least[i] = after;
    }
    return std::max(most, total);
}

// The cheapest way to stand all the words at once: one place per word, the places agreeing
// on every cell they share and needing no more cells of a letter than it has blocks, each
// cell counted once at its nearest block. Each cell needs a block of its own, so this never
// overestimates either. Searched depth-first, a word's cheapest places first, cut off where
// the cost so far and the rest's least possible cost reach the best found (or `cap`, beyond
// which the caller does not care). Gives up after `work` places (aborted()).
class JointBound {
public:
    JointBound(const SearchBoard& s, EstimateTables& t, int movedLetter, std::vector<PlaceCost>* const* costs)
        : s_(s), t_(t), moved_(movedLetter), costs_(costs) {}

    int least(int cap, long work) {
        work_ = work;
        best_ = cap;
        rest_[s_.wordCount] = 0;
        for (int i = s_.wordCount - 1; i >= 0; --i) rest_[i] = rest_[i + 1] + costs_[i]->front().after;
        t_.cellUses.assign(s_.n, 0);
        t_.cellLetter.assign(s_.n, 0);
        t_.letterCells.assign(s_.letterCodes.size(), 0);
        visit(0, 0);
        return best_;
    }
    bool aborted() const { return work_ < 0; }

private:
    int cellCost(int k, int c) const { return k == moved_ ? t_.moved[c] : t_.lower[static_cast<size_t>(k) * s_.n + c]; }
    void visit(int i, int cost) {
        if (i == s_.wordCount) {
            best_ = std::min(best_, cost);
            return;
        }
        for (const PlaceCost& pc : *costs_[i]) {
            if (cost + pc.after + rest_[i + 1] >= best_ || work_ < 0) return;
            --work_;
            const Placement& p = s_.placements[i][pc.place];
            int add = 0;
            size_t j = 0;
            for (; j < p.cells.size(); ++j) {
                int c = p.cells[j], k = p.letters[j];
                if (t_.cellUses[c] && t_.cellLetter[c] != k) break;
                if (!t_.cellUses[c]) {
                    if (t_.letterCells[k] == s_.groupStart[k + 1] - s_.groupStart[k]) break;
                    t_.cellLetter[c] = static_cast<uint8_t>(k);
                    t_.letterCells[k] += 1;
                    add += cellCost(k, c);
                }
                t_.cellUses[c] += 1;
            }
            if (j == p.cells.size() && cost + add + rest_[i + 1] < best_) visit(i + 1, cost + add);
            while (j-- > 0)
                if (--t_.cellUses[p.cells[j]] == 0) t_.letterCells[p.letters[j]] -= 1;
        }
    }

    const SearchBoard& s_;
    EstimateTables& t_;
    int moved_;
    std::vector<PlaceCost>* const* costs_;
    int rest_[MaxWords + 1];
    long work_ = 0;
    int best_ = 0;
};

// Sorts `places` (in place order) cheapest first, ties in place order: by counting when their
// costs span few values (`from` is the least), else by comparing.
void sortPlaces(std::vector<PlaceCost>& places, int from, int to, std::vector<PlaceCost>& scratch) {
    const int Span = 64;
    if (to - from > Span) {
        std::sort(places.begin(), places.end());
        return;
    }
    int start[Span + 1] = {0};
    for (const PlaceCost& c : places) start[c.after - from + 1] += 1;
    for (int v = 0; v < Span; ++v) start[v + 1] += start[v];
    scratch.resize(places.size());
    for (const PlaceCost& c : places) scratch[start[c.after - from]++] = c;
    places.swap(scratch);
}

// The joint bound visits a word's places cheapest first and stops at the first whose cost
// and the other words' least costs after it reach `limit`: only the places below that are
// copied and sorted (into t.jointCosts, `kept` pointing at them). A word keeps at least its
// cheapest place, where the joint bound then stops as it would in the whole list. `least`:
// each word's cheapest `after`; the places of `costs` are in place order.
void keepAffordablePlaces(const SearchBoard& s, EstimateTables& t, std::vector<PlaceCost>* const* costs, const int* least,
                          int limit, std::vector<PlaceCost>** kept) {
    int rest = 0;
    t.jointCosts.resize(s.wordCount);
    for (int i = s.wordCount - 1; i >= 0; --i) {
        std::vector<PlaceCost>& out = t.jointCosts[i];
        out.clear();
        for (const PlaceCost& c : *costs[i])
            if (c.after + rest < limit) out.push_back(c);
        if (out.empty()) {  // the first place of the least cost
            for (const PlaceCost& c : *costs[i])
                if (c.after == least[i]) {
                    out.push_back(c);
                    break;
                }
        }
        sortPlaces(out, least[i], std::max(least[i], limit - rest), t.sortScratch);
        kept[i] = &out;
        rest += least[i];
    }
}

const long JointWork = 4000;  // places the joint bound may visit for one position

// A lower bound on the moves still needed, from the costs of the words' places: the joint
// bound, or when it gives up, the words' costs added up (every move slides one block, and the
// words need distinct blocks on distinct cells, each word counted at its cheapest place less
// what an earlier word may share with it), never less than the dearest single word. Nothing
// at or beyond `cap` matters to the caller.
int boundFromCosts(const SearchBoard& s, EstimateTables& t, int movedLetter, std::vector<PlaceCost>* const* costs, int cap) {
    int least[MaxWords];
    int added = combineWords(s, t, costs, least);
    if (added >= Impossible || added >= cap) return added;
    int limit = std::min(cap, static_cast<int>(Far));
    std::vector<PlaceCost>* kept[MaxWords];
    keepAffordablePlaces(s, t, costs, least, limit, kept);
    JointBound joint(s, t, movedLetter, kept);
    int together = joint.least(limit, JointWork);
    if (joint.aborted()) return added;
    return together >= Far ? Impossible : std::max(added, together);
}

// Works out the distances and the words' place costs of `pos` into `t`, the parts the bound
// of pos and of every position one slide away start from.
void prepareBound(const SearchBoard& s, const uint16_t* pos, EstimateTables& t) {
    t.lower.resize(s.letterCodes.size() * s.n);
    t.second.resize(s.letterCodes.size() * s.n);
    t.nearestBlocks.resize(s.letterCodes.size() * s.n);
    for (uint8_t k : s.wordLetter) nearestRows(s, pos, k, t);
    t.wordCosts.resize(s.wordCount);
    t.childCosts.resize(s.wordCount);
    t.wordWhole.resize(s.wordCount);
    t.wordAfter.resize(s.wordCount);
    for (int i = 0; i < s.wordCount; ++i) {
        wordCosts(s, t, -1, i, t.wordCosts[i]);
        cheapestPlace(t.wordCosts[i], t.wordWhole[i], t.wordAfter[i]);
    }
}

int lowerEstimate(const SearchBoard& s, const uint16_t* pos, EstimateTables& t, int cap) {
    prepareBound(s, pos, t);
    std::vector<PlaceCost>* costs[MaxWords];
    for (int i = 0; i < s.wordCount; ++i) costs[i] = &t.wordCosts[i];
    return boundFromCosts(s, t, -1, costs, cap);
}

// The same bound for the position prepareBound saw last after its block of letter k on
// `from` slid to `to`: only that letter's distances and the words that use it are worked out
// again.
int childLowerEstimate(const SearchBoard& s, EstimateTables& t, int k, int from, int to, int cap) {
    bool used = s.wordUses[k];
    if (used) spareRow(s, t, k, from, to);
    std::vector<PlaceCost>* costs[MaxWords];
    for (int i = 0; i < s.wordCount; ++i) {
        costs[i] = &t.wordCosts[i];
        if (!used || !(s.wordUses[k] >> i & 1)) continue;
        shiftedWordCosts(s, t, k, i, t.childCosts[i]);
        costs[i] = &t.childCosts[i];
    }
    return boundFromCosts(s, t, used ? k : -1, costs, cap);
}

// The estimates of `pos`; `movedLetter` >= 0 when pos is the position prepareBound and
// prepareGuide saw last after its block of that letter on `from` slid to `to` (t.occupant
// standing as in pos). The lower bound need not be exact at or beyond `cap`.
Estimate estimate(const SearchBoard& s, const uint16_t* pos, EstimateTables& t, bool withLower, bool withGuide, int movedLetter,
                  int from, int to, int cap) {
    Estimate e{0, 0};
    if (withGuide) {
        if (movedLetter < 0) prepareGuide(s, pos, t);
        e.guide = guideEstimate(s, pos, t, movedLetter < 0 ? -1 : from, movedLetter < 0 ? -1 : to);
    }
    if (withLower)
        e.lower = movedLetter >= 0 ? childLowerEstimate(s, t, movedLetter, from, to, cap) : lowerEstimate(s, pos, t, cap);
    return e;
}

struct Node {
    uint64_t hash;
    int32_t parent;
    int32_t g;
    int32_t lower, guide;
    uint16_t from, to;  // the slide that led here
};

// The positions a search has met: states stored flat, found again by an open-addressing
// table on their hash.
struct PositionStore {
    int blocks = 0;
    std::vector<Node> nodes;
    std::vector<uint16_t> states;
    std::vector<int32_t> slots;

    // Empties the store; its table starts small and grows with it, so a small search costs
    // little whatever its budget.
    void reset(int blockTotal) {
        blocks = blockTotal;
        nodes.clear();
        states.clear();
        slots.assign(1024, -1);
    }
    size_t bytes() const { return nodes.capacity() * sizeof(Node) + states.capacity() * sizeof(uint16_t) + slots.size() * sizeof(int32_t); }
    const uint16_t* state(int node) const { return &states[static_cast<size_t>(node) * blocks]; }
    // The node holding `pos`, or -1; `slot` receives where it is or would go.
    int find(uint64_t hash, const uint16_t* pos, size_t& slot) const {
        size_t mask = slots.size() - 1;
        for (slot = hash & mask; slots[slot] >= 0; slot = (slot + 1) & mask) {
            int k = slots[slot];
            if (nodes[k].hash == hash && std::equal(pos, pos + blocks, state(k))) return k;
        }
        return -1;
    }
    int add(const Node& node, const uint16_t* pos, size_t slot) {
        nodes.push_back(node);
        states.insert(states.end(), pos, pos + blocks);
        slots[slot] = static_cast<int32_t>(nodes.size() - 1);
        if (nodes.size() * 2 > slots.size()) grow();
        return static_cast<int32_t>(nodes.size() - 1);
    }
    // Doubles the table and puts every position back in it.
    void grow() {
        slots.assign(slots.size() * 2, -1);
        size_t mask = slots.size() - 1;
        for (size_t k = 0; k < nodes.size(); ++k) {
            size_t slot = nodes[k].hash & mask;
            while (slots[slot] >= 0) slot = (slot + 1) & mask;
            slots[slot] = static_cast<int32_t>(k);
        }
    }
};

struct QueueEntry {
    int f, h, g, node;
    bool operator>(const QueueEntry& o) const { return f != o.f ? f > o.f : h != o.h ? h > o.h : node < o.node; }
};

// Writes a position onto the Board (blocks on their cells, every other search cell floor).
void writePosition(const SearchBoard& s, const uint16_t* pos) {
    for (int c = 0; c < s.n; ++c) {
        Board.cells[s.cellY[c]][s.cellX[c]] = CellFloor;
        Board.letters[s.cellY[c]][s.cellX[c]] = 0;
    }
    for (int b = 0; b < blockCount(s); ++b) {
        Board.cells[s.cellY[pos[b]]][s.cellX[pos[b]]] = CellBlock;
        Board.letters[s.cellY[pos[b]]][s.cellX[pos[b]]] = s.letterCodes[s.blockLetter[b]];
    }
}

bool isSolved(const SearchBoard& s, const uint16_t* pos) {
    writePosition(s, pos);
    return countFoundWords() == s.wordCount;
}

// Moves block b to cell `to` and keeps its letter group sorted.
void placeBlock(const SearchBoard& s, uint16_t* pos, int b, uint16_t to) {
    pos[b] = to;
    int k = s.blockLetter[b];
    while (b > s.groupStart[k] && pos[b - 1] > pos[b]) std::swap(pos[b - 1], pos[b]), --b;
    while (b + 1 < s.groupStart[k + 1] && pos[b + 1] < pos[b]) std::swap(pos[b + 1], pos[b]), ++b;
}

// One best-first search. Weighted (`weight` > 0): ordered by g + weight / den x guide, each
// position kept with the first way found. A* (`weight` 0): ordered by g + lower, positions
// reopened when reached by fewer moves. Anything that cannot beat `bound` moves is cut off.
class Search {
public:
    Search(const SearchBoard& s, PositionStore& store, int weight, int den, int bound, long budget)
        : s_(s), store_(store), weight_(weight), den_(den), bound_(bound), budget_(budget), blocks_(blockCount(s)) {}

    // Starts the search at the position of `s`; false when it ends there (no start fits).
    bool start() {
        store_.reset(blocks_);
        tables_.occupant.assign(s_.n, 0);
        pos_ = s_.start;
        child_.resize(blocks_);
        markOccupants();
        Estimate e = estimate(s_, pos_.data(), tables_, withLower(), weight_ != 0, -1, -1, -1, bound_);
        goal_ = -1;
        exhausted_ = true;
        ended_ = true;
        if (e.lower >= Impossible || e.guide >= Impossible || e.lower >= bound_) return false;
        uint64_t hash = 0;
        for (int b = 0; b < blocks_; ++b) hash ^= s_.zobrist[s_.blockLetter[b] * s_.n + pos_[b]];
        size_t slot;
        store_.find(hash, pos_.data(), slot);
        push(store_.add(Node{hash, -1, 0, e.lower, e.guide, 0, 0}, pos_.data(), slot));
        ended_ = false;
        return true;
    }
    // Expands at most `limit` positions; true once the search has ended. Then goal() is the
    // goal node or -1, and exhausted() tells whether it ran out of positions (rather than out
    // of budget).
    bool advance(long limit) {
        for (long done = 0; !ended_ && done < limit; ++done) {
            if (open_.empty()) return ended_ = true;
            QueueEntry top = open_.top();
            open_.pop();
            const Node& node = store_.nodes[top.node];
            if (node.g != top.g) continue;  // reached by fewer moves since
            if (!weight_ && node.g + node.lower >= bound_) continue;
            std::copy(store_.state(top.node), store_.state(top.node) + blocks_, pos_.begin());
            if (isSolved(s_, pos_.data())) {
                goal_ = top.node;
                return ended_ = true;
            }
            if (!expand(top.node)) {
                exhausted_ = false;
                return ended_ = true;
            }
        }
        return ended_ || open_.empty() ? (ended_ = true) : false;
    }
    int goal() const { return goal_; }
    bool exhausted() const { return exhausted_; }

private:
    // Once a solution is known, the lower bound cuts off what cannot beat it.
    bool withLower() const { return weight_ == 0 || bound_ < Impossible; }
    void push(int node) {
        const Node& n = store_.nodes[node];
        int f = weight_ ? n.g * den_ + weight_ * n.guide : n.g + n.lower;
        open_.push({f, weight_ ? n.guide : n.lower, n.g, node});
    }
    void markOccupants() {
        std::fill(tables_.occupant.begin(), tables_.occupant.end(), 0);
        for (int b = 0; b < blocks_; ++b) tables_.occupant[pos_[b]] = static_cast<uint8_t>(s_.blockLetter[b] + 1);
    }
    // Adds the positions one slide away from node `at` (whose blocks are in pos_); false when
    // the budget is spent.
    bool expand(int at) {
        markOccupants();
        // The parts each child's estimates start from.
        if (withLower()) prepareBound(s_, pos_.data(), tables_);
        if (weight_) prepareGuide(s_, pos_.data(), tables_);
        for (int b = 0; b < blocks_; ++b)
            for (int d = 0; d < 4; ++d) {
                int to = slideStop(s_, tables_.occupant, pos_[b], d);
                if (to >= 0 && !addChild(at, b, to)) return false;
            }
        return true;
    }
    // The position after block b of node `at` slides to `to`: new, or reached by fewer moves.
    bool addChild(int at, int b, int to) {
        int from = pos_[b], k = s_.blockLetter[b], g = store_.nodes[at].g + 1;
        uint64_t hash = store_.nodes[at].hash ^ s_.zobrist[k * s_.n + from] ^ s_.zobrist[k * s_.n + to];
        std::copy(pos_.begin(), pos_.end(), child_.begin());
        placeBlock(s_, child_.data(), b, static_cast<uint16_t>(to));
        size_t slot;
        int known = store_.find(hash, child_.data(), slot);
        if (known >= 0) {
            Node& old = store_.nodes[known];
            if (weight_ || old.g <= g) return true;
            old = Node{old.hash, at, g, old.lower, old.guide, static_cast<uint16_t>(from), static_cast<uint16_t>(to)};
            if (g + old.lower < bound_) push(known);
            return true;
        }
        tables_.occupant[from] = 0;
        tables_.occupant[to] = static_cast<uint8_t>(k + 1);
        Estimate e = estimate(s_, child_.data(), tables_, withLower(), weight_ != 0, k, from, to, bound_ - g);
        tables_.occupant[to] = 0;
        tables_.occupant[from] = static_cast<uint8_t>(k + 1);
        if (e.lower >= Impossible || g + e.lower >= bound_) return true;
        if (static_cast<long>(store_.nodes.size()) >= budget_) return false;
        push(store_.add(Node{hash, at, g, e.lower, e.guide, static_cast<uint16_t>(from), static_cast<uint16_t>(to)}, child_.data(), slot));
        return true;
    }

    const SearchBoard& s_;
    PositionStore& store_;
    int weight_, den_, bound_;
    long budget_;
    int blocks_;
    EstimateTables tables_;
    std::vector<uint16_t> pos_, child_;
    std::priority_queue<QueueEntry, std::vector<QueueEntry>, std::greater<QueueEntry>> open_;
    int goal_ = -1;
    bool exhausted_ = true, ended_ = true;
};

std::vector<SolverMove> pathTo(const SearchBoard& s, const PositionStore& store, int node) {
    std::vector<SolverMove> path;
    for (; store.nodes[node].parent >= 0; node = store.nodes[node].parent) {
        const Node& n = store.nodes[node];
        int fx = s.cellX[n.from], fy = s.cellY[n.from], tx = s.cellX[n.to], ty = s.cellY[n.to];
        int direction = tx > fx ? DirRight : tx < fx ? DirLeft : ty > fy ? DirDown : DirUp;
        path.push_back({fx, fy, direction});
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Plays `path` on the Board with the game's own moves; true when every move is allowed and
// all words stand at the end.
bool replayPath(const std::vector<SolverMove>& path) {
    for (const SolverMove& m : path) {
        Board.AnimState = AnimIdle;
        showArrows(m.x, m.y);  // as selecting the block does
        Board.selX = static_cast<uint8_t>(m.x);
        Board.selY = static_cast<uint8_t>(m.y);
        AppState.selected = -1;
        if (!moveSelected(m.direction)) return false;
        AppState.FrameStep = 1e6f;
        advanceSlide();
    }
    clearArrows();
    return countFoundWords() == static_cast<int>(Board.wordCount);
}

}  // namespace

// The searches one after the other: guided searches from the most hurried to the most careful,
// each cut off at the best length found so far (priority g x den + num x guide for the weight
// num / den; the hurried ones may take a share of the budget each, so a misled one does not
// starve the careful one, the last takes the rest), then the search for the fewest moves.
struct SolverRun::State {
    SolverBudget budget;
    std::unique_ptr<BoardRecord> startBoard{new BoardRecord};
    SearchBoard board;
    PositionStore store;
    std::unique_ptr<Search> search;
    SolveResult result;
    int phase = 0;  // 0..3 guided searches, 4 the fewest moves, 5 ended
    long left = 0, proveBudget = 0, memoryCap = 0;
    int bound = Impossible;
    bool impossible = false;
};

namespace {

const int GuidedPhases = 4;
const int GuideWeights[GuidedPhases][3] = {{5, 1, 40}, {3, 1, 15}, {2, 1, 15}, {3, 2, 100}};

}  // namespace

SolverRun::SolverRun() : state_(new State) {}
SolverRun::~SolverRun() = default;

void SolverRun::begin(const SolverBudget& budget) {
    State& st = *state_;
    st.search.reset();
    st.budget = budget;
    *st.startBoard = Board;
    st.board = SearchBoard();
    buildSearchBoard(st.board);
    st.result = SolveResult();
    st.phase = 0;
    st.bound = Impossible;
    st.impossible = false;
    // Positions of a crowded board take more memory: keep the store under budget.memory.
    st.memoryCap = budget.memory / (2L * blockCount(st.board) + 48);
    st.left = std::min(budget.positions, st.memoryCap);
    st.proveBudget = std::min(budget.provePositions, st.memoryCap);
    if (st.board.letterCodes.size() > MaxSearchLetters) st.left = st.proveBudget = 0;
}

namespace {

// Keeps the records a search or a replay writes into (the Board, the undo stack, the play
// state, the arrows and the trail) and puts them back when it goes out of scope. Meanwhile
// the game's own moves are silent and call no screen: the player may be watching the board.
class PlayRecordsKept {
public:
    PlayRecordsKept() : undo_(UndoStack), app_(AppState), arrows_(ArrowList), trail_(Trail), hooks_(Hooks), sound_(soundEnabled()) {
        *board_ = Board;
        setPlayHooks(PlayHooks{});
        setSoundEnabled(0);
    }
    ~PlayRecordsKept() {
        Board = *board_;
        UndoStack = undo_;
        AppState = app_;
        ArrowList = arrows_;
        Trail = trail_;
        Hooks = hooks_;
        setSoundEnabled(sound_);
    }

private:
    std::unique_ptr<BoardRecord> board_{new BoardRecord};
    UndoStackRecord undo_;
    AppStateRecord app_;
    std::vector<BoardItem> arrows_;
    BlockTrail trail_;
    PlayHooks hooks_;
    int sound_;
};

}  // namespace

bool SolverRun::step(long expansions) {
    State& st = *state_;
    if (st.phase >= 5) return true;
    // The search judges positions on the Board, which may hold anything between two slices.
    PlayRecordsKept kept;
    Board = *st.startBoard;
    // Phases that end as they start cost nothing; a slice ends with the first phase that searched.
    while (st.phase < 5 && !st.search) startPhase();
    if (st.phase >= 5) return true;
    if (!st.search->advance(expansions)) return false;
    endPhase();
    return st.phase >= 5;
}

bool SolverRun::startPhase() {
    State& st = *state_;
    if (st.phase < GuidedPhases) {
        if (st.left <= 0 || (!st.budget.improve && st.bound < Impossible)) {
            st.phase = GuidedPhases;
            return false;
        }
        const int* w = GuideWeights[st.phase];
        long share = std::min(st.left, std::min(st.budget.positions, st.memoryCap) * w[2] / 100);
        st.search.reset(new Search(st.board, st.store, w[0], w[1], st.bound, share));
    } else if (st.phase == GuidedPhases) {
        st.result.guidedMoves = st.bound < Impossible ? st.bound : -1;
        if (!st.budget.improve || st.proveBudget <= 0 || st.bound >= Impossible) {
            finish();
            return false;
        }
        st.search.reset(new Search(st.board, st.store, 0, 1, st.bound, st.proveBudget));
    }
    if (!st.search->start()) endPhase();
    return st.search != nullptr;
}

void SolverRun::endPhase() {
    State& st = *state_;
    int goal = st.search->goal();
    long kept = static_cast<long>(st.store.nodes.size());
    st.result.positions += kept;
    st.result.bytes = std::max(st.result.bytes, static_cast<long>(st.store.bytes()));
    if (st.phase < GuidedPhases) {
        st.left -= kept;
        if (goal >= 0 && st.store.nodes[goal].g < st.bound) {
            st.bound = st.store.nodes[goal].g;
            st.result.path = pathTo(st.board, st.store, goal);
        }
        // A guided search that met every reachable position without a bound proves there is
        // no solution at all.
        if (goal < 0 && st.search->exhausted() && st.bound >= Impossible) st.impossible = true;
        st.search.reset();
        st.phase = st.impossible ? GuidedPhases + 1 : st.phase + 1;
        if (st.impossible) finish();
    } else {
        if (goal >= 0) st.result.path = pathTo(st.board, st.store, goal);
        st.result.fewest = goal >= 0 || st.search->exhausted();
        st.search.reset();
        finish();
    }
}

// Replays the best path on the start position with the game's own moves; only a replayed
// solution counts. Every record the replay touches is put back.
void SolverRun::finish() {
    State& st = *state_;
    st.search.reset();
    st.phase = 5;
    PlayRecordsKept kept;
    Board = *st.startBoard;
    bool replayed = st.bound < Impossible && replayPath(st.result.path);
    if (replayed) st.result.moves = static_cast<int>(st.result.path.size());
    else st.result.fewest = false;
}

bool SolverRun::done() const { return state_->phase >= 5; }
const SolveResult& SolverRun::result() const { return state_->result; }
int SolverRun::bestSoFar() const { return state_->bound < Impossible ? state_->bound : -1; }
bool SolverRun::provenUnsolvable() const { return state_->impossible; }

bool solveBoard(const SolverBudget& budget, SolveResult& result) {
    SolverRun run;
    run.begin(budget);
    while (!run.step(1L << 40)) {
    }
    int scrambleMoves = result.scrambleMoves;
    result = run.result();
    result.scrambleMoves = scrambleMoves;
    return result.moves >= 0;
}

bool solveLevelStart(int index, unsigned seed, int difficulty, const SolverBudget& budget, SolveResult& result) {
    int savedDifficulty = AppState.difficulty;
    AppState.difficulty = difficulty;
    std::srand(seed);
    bool prepared = prepareLevel(index);
    AppState.difficulty = savedDifficulty;
    result = SolveResult();
    if (!prepared) return false;
    result.scrambleMoves = ScrambleLog.moveCount;
    return solveBoard(budget, result);
}

LevelFigures measureLevel(int index, int seedCount, int difficulty, const SolverBudget& budget) {
    LevelFigures f;
    std::vector<int> lengths;
    for (int seed = 1; seed <= seedCount; ++seed) {
        SolveResult r;
        f.attempted += 1;
        bool solved = solveLevelStart(index, static_cast<unsigned>(seed), difficulty, budget, r);
        f.maxPositions = std::max(f.maxPositions, r.positions);
        if (!solved) continue;
        f.solved += 1;
        f.proven += r.fewest;
        lengths.push_back(r.moves);
    }
    if (!lengths.empty()) {
        std::sort(lengths.begin(), lengths.end());
        f.minMoves = lengths.front();
        f.medianMoves = lengths[(lengths.size() - 1) / 2];
        f.maxMoves = lengths.back();
    }
    return f;
}

std::string formatFigures(int index, const LevelRecord& level, const LevelFigures& f) {
    char line[200];
    std::snprintf(line, sizeof line, "level %d %.5s %2ux%-2u %u words  solved %2d/%-2d  moves min %3d  median %3d  max %3d  shortest proven %2d/%d",
                  index, level.code, level.width, level.height, level.wordCount, f.solved, f.attempted, f.minMoves,
                  f.medianMoves, f.maxMoves, f.proven, f.solved);
    return line;
}

long childEstimateMismatches(long positions) {
    SearchBoard s;
    buildSearchBoard(s);
    int blocks = blockCount(s);
    if (blocks == 0 || s.letterCodes.size() > MaxSearchLetters) return 0;
    EstimateTables t, whole;
    std::vector<std::vector<uint16_t>> open{s.start};  // breadth first from the start
    std::set<std::vector<uint16_t>> seen{s.start};
    long mismatches = 0;
    for (size_t at = 0; at < open.size() && static_cast<long>(at) < positions; ++at) {
        const std::vector<uint16_t> pos = open[at];
        t.occupant.assign(s.n, 0);
        for (int b = 0; b < blocks; ++b) t.occupant[pos[b]] = static_cast<uint8_t>(s.blockLetter[b] + 1);
        prepareBound(s, pos.data(), t);
        prepareGuide(s, pos.data(), t);
        for (int b = 0; b < blocks; ++b)
            for (int d = 0; d < 4; ++d) {
                int to = slideStop(s, t.occupant, pos[b], d);
                if (to < 0) continue;
                std::vector<uint16_t> child = pos;
                placeBlock(s, child.data(), b, static_cast<uint16_t>(to));
                // Unbounded, then cut just above and at the bound (the joint bound stops early there).
                int full = lowerEstimate(s, child.data(), whole, Impossible);
                for (int cap : {Impossible, full + 1, full})
                    mismatches += childLowerEstimate(s, t, s.blockLetter[b], pos[b], to, cap) != lowerEstimate(s, child.data(), whole, cap);
                // The guess, from the reaches kept for the parent and worked out whole.
                whole.occupant = t.occupant;
                std::swap(whole.occupant[pos[b]], whole.occupant[to]);
                std::swap(t.occupant[pos[b]], t.occupant[to]);
                int guide = guideEstimate(s, child.data(), t, pos[b], to);
                std::swap(t.occupant[pos[b]], t.occupant[to]);
                prepareGuide(s, child.data(), whole);
                mismatches += guide != guideEstimate(s, child.data(), whole, -1, -1);
                if (seen.insert(child).second) open.push_back(child);
            }
    }
    return mismatches;
}
