// The level generator: word layouts, walls, candidates judged by the checks and the solver.
#include "game/level_generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "app/base/app_state.h"
#include "app/base/wide_string.h"
#include "game/board_rules.h"
#include "game/level_check.h"

const int GeneratedWordCounts[GameLevels] = {2, 2, 3, 3, 4, 5};
const int MinimumPar[GameLevels] = {4, 5, 7, 8, 9, 10};
const int MaximumPar[GameLevels] = {7, 9, 11, 12, 13, 18};
const int StartLeeway = 2;

namespace {

// The longest word at each place: short words early keep the first boards small, and short
// words late keep the blocks of four and five words few enough for a start to be proven.
const int MaxWordLengthAt[GameLevels] = {4, 5, 5, 5, 4, 4};

// Passes over the layouts of a place, the floor of moves let down by one after each that
// found nothing.
const int FloorPasses = 3;

// The solver's budget at each place for the starts after the first, as a multiple of the
// settings' budget.
const int BudgetScale[GameLevels] = {2, 2, 2, 2, 3, 4};

// How often a letter of a word becomes a fixed letter at each place.
const double FixedLetterChance[GameLevels] = {0, 0, 0.4, 0.45, 0.65, 0.7};

// Moves a level at each place should need at Normal, the curve the score aims at.
const double TargetPar[GameLevels] = {5, 7, 8, 9, 11, 15};

// A small reproducible generator (splitmix64), independent of the C library's rand().
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1 (n > 0).
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(double p) { return (next() >> 11) * (1.0 / 9007199254740992.0) < p; }

private:
    uint64_t state_;
};

template <class T>
void shuffle(std::vector<T>& v, Rng& rng) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(rng.below(static_cast<int>(i)))]);
}

struct PlacedWord {
    std::u16string text;
    int x, y, direction;  // direction 1 across, 0 down
};

// Words laid out on an unbounded plane before the grid is cut around them.
struct Layout {
    std::map<std::pair<int, int>, char16_t> letters;
    std::vector<PlacedWord> words;
    char16_t at(int x, int y) const {
        auto it = letters.find({x, y});
        return it == letters.end() ? 0 : it->second;
    }
};

int stepX(int direction) { return direction == 1 ? 1 : 0; }
int stepY(int direction) { return direction == 1 ? 0 : 1; }

// Positions where a word may cross another: the letter must read the same from both ends,
// since mirroring the board rewrites each word to read forwards again.
std::vector<int> crossingPositions(const std::u16string& w) {
    std::vector<int> out;
    for (size_t i = 0; i < w.size(); ++i)
        if (w[i] == w[w.size() - 1 - i]) out.push_back(static_cast<int>(i));
    return out;
}

// True when `w` fits at (x, y): every cell empty or the same letter (a crossing, allowed only
// when `crossings` is set), no letter touching its cells from the sides except at crossings,
// the cells before and after it empty, and at most one crossing.
bool fits(const Layout& layout, const PlacedWord& w, bool crossings) {
    int dx = stepX(w.direction), dy = stepY(w.direction), n = static_cast<int>(w.text.size()), crossed = 0;
    if (layout.at(w.x - dx, w.y - dy) || layout.at(w.x + dx * n, w.y + dy * n)) return false;
    for (int i = 0; i < n; ++i) {
        int x = w.x + dx * i, y = w.y + dy * i;
        char16_t there = layout.at(x, y);
        if (there) {
            if (!crossings || there != w.text[static_cast<size_t>(i)]) return false;
            ++crossed;
            continue;
        }
        if (layout.at(x + dy, y + dx) || layout.at(x - dy, y - dx)) return false;
    }
    return crossed <= 1;
}

void place(Layout& layout, const PlacedWord& w) {
    for (size_t i = 0; i < w.text.size(); ++i)
        layout.letters[{w.x + stepX(w.direction) * static_cast<int>(i), w.y + stepY(w.direction) * static_cast<int>(i)}] = w.text[i];
    layout.words.push_back(w);
}

// Every way `word` can cross a word already placed.
std::vector<PlacedWord> crossings(const Layout& layout, const std::u16string& word) {
    std::vector<PlacedWord> out;
    for (const PlacedWord& a : layout.words)
        for (int i : crossingPositions(a.text))
            for (int j : crossingPositions(word)) {
                if (a.text[static_cast<size_t>(i)] != word[static_cast<size_t>(j)]) continue;
                int d = 1 - a.direction, cx = a.x + stepX(a.direction) * i, cy = a.y + stepY(a.direction) * i;
                PlacedWord w{word, cx - stepX(d) * j, cy - stepY(d) * j, d};
                if (fits(layout, w, true)) out.push_back(w);
            }
    return out;
}

// Every way `word` can stand beside a word already placed, parallel to it, one or two lines
// away and overlapping it along its length; with `inLine`, also in line with it, one or two
// cells after or before it (four and five words then fill a squarer board than a stack).
std::vector<PlacedWord> besides(const Layout& layout, const std::u16string& word, bool inLine) {
    std::vector<PlacedWord> out;
    int n = static_cast<int>(word.size());
    for (const PlacedWord& a : layout.words) {
        int la = static_cast<int>(a.text.size());
        for (int gap : {-3, -2, 2, 3})
            for (int shift = std::min(0, la - n) - 1; shift <= std::max(0, la - n) + 1; ++shift) {
                PlacedWord w{word, a.x + stepX(a.direction) * shift + stepY(a.direction) * gap,
                             a.y + stepY(a.direction) * shift + stepX(a.direction) * gap, a.direction};
                if (fits(layout, w, false)) out.push_back(w);
            }
        for (int gap : {2, 3}) {
            if (!inLine) break;
            for (int along : {la + gap, -n - gap}) {
                PlacedWord w{word, a.x + stepX(a.direction) * along, a.y + stepY(a.direction) * along, a.direction};
                if (fits(layout, w, false)) out.push_back(w);
            }
        }
    }
    return out;
}

bool containsWord(const std::vector<std::u16string>& list, const std::u16string& w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// Lays out `count` words of `theme`: the first across, each next one crossing a placed word
// or standing beside one (or in line with one, with `inLine`). Words of `avoid` come last;
// a theme with none other is passed over, unless `usedToo`. False when no layout was found.
bool layWords(const WordTheme& theme, int count, size_t maxLength, bool inLine, bool usedToo,
              const std::vector<std::u16string>& avoid, Rng& rng, Layout& layout) {
    std::vector<std::u16string> fresh, old;
    for (const std::u16string& w : theme.words)
        if (w.size() <= maxLength) (containsWord(avoid, w) ? old : fresh).push_back(w);
    if (fresh.empty() && !(usedToo && !old.empty())) return false;
    shuffle(fresh, rng);
    shuffle(old, rng);
    fresh.insert(fresh.end(), old.begin(), old.end());
    layout = Layout{};
    place(layout, PlacedWord{fresh[0], 0, 0, 1});
    for (size_t k = 1; k < fresh.size() && static_cast<int>(layout.words.size()) < count; ++k) {
        const std::u16string& w = fresh[k];
        bool cross = rng.chance(0.6);
        std::vector<PlacedWord> ways = cross ? crossings(layout, w) : besides(layout, w, inLine);
        if (ways.empty()) ways = cross ? besides(layout, w, inLine) : crossings(layout, w);
        if (ways.empty()) continue;
        place(layout, ways[static_cast<size_t>(rng.below(static_cast<int>(ways.size())))]);
    }
    return static_cast<int>(layout.words.size()) == count;
}

// The grid around a layout: a margin of floor and a border of walls; '#' wall, '.' floor,
// a capital a block. Word positions are moved into grid coordinates.
struct Grid {
    int width = 0, height = 0;
    std::vector<std::u16string> rows;
    std::vector<PlacedWord> words;
};

Grid cutGrid(const Layout& layout, int margin) {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (const auto& cell : layout.letters) {
        x0 = std::min(x0, cell.first.first);
        y0 = std::min(y0, cell.first.second);
        x1 = std::max(x1, cell.first.first);
        y1 = std::max(y1, cell.first.second);
    }
    Grid g;
    g.width = x1 - x0 + 1 + 2 * (margin + 1);
    g.height = y1 - y0 + 1 + 2 * (margin + 1);
    int ox = margin + 1 - x0, oy = margin + 1 - y0;
    g.rows.assign(static_cast<size_t>(g.height), std::u16string(static_cast<size_t>(g.width), u'.'));
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) g.rows[y][x] = u'#';
    for (const auto& cell : layout.letters) g.rows[cell.first.second + oy][cell.first.first + ox] = cell.second;
    for (PlacedWord w : layout.words) {
        w.x += ox;
        w.y += oy;
        g.words.push_back(w);
    }
    return g;
}

bool isFloor(const Grid& g, int x, int y) {
    return x > 0 && y > 0 && x < g.width - 1 && y < g.height - 1 && g.rows[y][x] == u'.';
}

// Walls inside the grid: shelves under or over part of a word and stops at its ends, where
// blocks need a place to halt, then a few stubs in the open; more of them in later levels.
void addWalls(Grid& g, int place, Rng& rng) {
    for (const PlacedWord& w : g.words) {
        int dx = stepX(w.direction), dy = stepY(w.direction), n = static_cast<int>(w.text.size());
        if (rng.chance(0.55)) {
            int side = rng.chance(0.5) ? 1 : -1, from = rng.below(2), to = n - rng.below(2);
            for (int i = from; i < to; ++i) {
                int x = w.x + dx * i + dy * side, y = w.y + dy * i + dx * side;
                if (isFloor(g, x, y)) g.rows[y][x] = u'#';
            }
        }
        for (int end : {-1, n})
            if (rng.chance(0.25)) {
                int x = w.x + dx * end, y = w.y + dy * end;
                if (isFloor(g, x, y)) g.rows[y][x] = u'#';
            }
    }
    int stubs = static_cast<int>(g.width * g.height * (0.04 + 0.02 * std::min(place, 3))) + rng.below(2);
    for (int k = 0; k < stubs; ++k) {
        int x = 1 + rng.below(g.width - 2), y = 1 + rng.below(g.height - 2);
        if (isFloor(g, x, y)) g.rows[y][x] = u'#';
    }
}

// How many words of `g` pass through cell (x, y).
int wordsThrough(const Grid& g, int x, int y) {
    int uses = 0;
    for (const PlacedWord& o : g.words)
        for (size_t j = 0; j < o.text.size(); ++j)
            uses += o.x + stepX(o.direction) * static_cast<int>(j) == x && o.y + stepY(o.direction) * static_cast<int>(j) == y;
    return uses;
}

// From the third level on, some letters of the words become fixed letters on walls: they
// anchor the words on a crowded board and leave fewer blocks to move, so that the solver can
// prove the fewest moves of its starts. A crossing letter stays a block, and every word keeps
// at least two blocks (a word of fixed letters alone would be no puzzle).
void addFixedLetters(Grid& g, int place, Rng& rng) {
    if (FixedLetterChance[place] <= 0) return;
    for (const PlacedWord& w : g.words) {
        int blocks = static_cast<int>(w.text.size());
        for (int i = 0; i < static_cast<int>(w.text.size()); ++i) {
            if (!rng.chance(FixedLetterChance[place])) continue;
            int x = w.x + stepX(w.direction) * i, y = w.y + stepY(w.direction) * i;
            if (blocks <= 2 || wordsThrough(g, x, y) != 1) continue;
            g.rows[y][x] = smallLetter(g.rows[y][x]);
            blocks -= 1;
        }
    }
}

void toLevel(const Grid& g, const char code[LevelCodeLength], LevelRecord& level) {
    std::memset(&level, 0, sizeof level);
    std::memcpy(level.code, code, LevelCodeLength);
    level.width = static_cast<uint32_t>(g.width);
    level.height = static_cast<uint32_t>(g.height);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            char16_t c = g.rows[y][x], capital = capitalLetter(c);
            level.cells[y][x] = c == u'#' || capital ? 0 : c == u'.' ? CellFloor : CellBlock;
            level.letters[y][x] = c == u'#' || c == u'.' ? 0 : capital ? capital : c;
        }
    for (const PlacedWord& p : g.words) {
        WordRecord& w = level.words[level.wordCount++];
        for (size_t i = 0; i < p.text.size(); ++i) w.text[i] = p.text[i];
        w.x = static_cast<uint32_t>(p.x);
        w.y = static_cast<uint32_t>(p.y);
        w.length = static_cast<uint32_t>(p.text.size());
        w.direction = static_cast<uint32_t>(p.direction);
    }
    retileLevel(level);
}

int countRestingLetters(const LevelRecord& level) {
    int n = 0;
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) {
            if (level.cells[y][x] != CellBlock) continue;
            bool wall = false;
            for (int d = 0; d < 4; ++d) {
                uint32_t nx = x + static_cast<uint32_t>(DirX[d]), ny = y + static_cast<uint32_t>(DirY[d]);
                wall = wall || (nx < level.width && ny < level.height && level.cells[ny][nx] < 16);
            }
            n += wall;
        }
    return n;
}

bool codeTaken(const std::string& code, const std::vector<std::string>& used, const LevelSetRecord& set) {
    if (std::find(used.begin(), used.end(), code) != used.end()) return true;
    for (const LevelRecord& l : set.levels)
        if (std::string(l.code, LevelCodeLength) == code) return true;
    return false;
}

// Five capitals from their own stream, so that the levels do not depend on the codes taken;
// the stream differs by language, so that sets of different languages made with the same seed
// (each avoiding only the sets of its own language) do not draw the same codes.
void drawCode(const std::string& language, uint64_t seed, int place, const std::vector<std::string>& used,
              const LevelSetRecord& set, char out[LevelCodeLength]) {
    uint64_t salt = 0;
    for (char c : language) salt = salt * 131u + static_cast<unsigned char>(c);
    Rng rng(seed * 1000003u + static_cast<uint64_t>(place) * 7919u + 17u + salt * 104729u);
    std::string code;
    do {
        code.clear();
        for (int i = 0; i < LevelCodeLength; ++i) code.push_back(static_cast<char>('A' + rng.below(26)));
    } while (codeTaken(code, used, set));
    std::memcpy(out, code.data(), LevelCodeLength);
}

// Themes with at least `count` words, in an order drawn by `rng`; themes already used in
// this set go last so that a set wanders through several.
std::vector<size_t> themeOrder(const WordSource& source, int count, const std::vector<std::string>& usedThemes, Rng& rng) {
    std::vector<size_t> fresh, old;
    for (size_t i = 0; i < source.themes.size(); ++i) {
        if (static_cast<int>(source.themes[i].words.size()) < count) continue;
        bool used = std::find(usedThemes.begin(), usedThemes.end(), source.themes[i].name) != usedThemes.end();
        (used ? old : fresh).push_back(i);
    }
    shuffle(fresh, rng);
    shuffle(old, rng);
    fresh.insert(fresh.end(), old.begin(), old.end());
    return fresh;
}

// Words of `theme` of at most `maxLength` letters.
int shortWords(const WordTheme& theme, size_t maxLength) {
    return static_cast<int>(std::count_if(theme.words.begin(), theme.words.end(),
                                          [&](const std::u16string& w) { return w.size() <= maxLength; }));
}

struct Candidate {
    LevelRecord level;
    std::string theme;
    LevelJudgement judgement;
};

// Tries up to `settings.layoutTries` layouts for place `index` until `settings.kept` of them
// were kept and keeps the best of those in `best`. False when none was kept.
bool findLevel(const WordSource& source, int index, Rng& rng, const std::vector<std::u16string>& avoid,
               const std::vector<std::string>& usedThemes, int minimumPar, const GeneratorSettings& settings,
               bool shortEnoughOnly, LevelSetRecord& work, Candidate& best, GeneratedLevel& report) {
    bool found = false;
    int count = GeneratedWordCounts[index];
    std::vector<size_t> themes = themeOrder(source, count, usedThemes, rng);
    if (shortEnoughOnly) themes.erase(std::remove_if(themes.begin(), themes.end(), [&](size_t t) {
        return shortWords(source.themes[t], static_cast<size_t>(MaxWordLengthAt[index])) < count;
    }), themes.end());
    if (themes.empty()) return false;
    for (int tries = 0; tries < settings.layoutTries && report.kept < settings.kept; ++tries) {
        const WordTheme& theme = source.themes[themes[static_cast<size_t>(tries) % std::min<size_t>(themes.size(), 3)]];
        Layout layout;
        if (!layWords(theme, count, static_cast<size_t>(MaxWordLengthAt[index]), index >= 4, shortEnoughOnly, avoid, rng, layout)) continue;
        report.layouts += 1;
        // A wider margin only on the fourth level: four and five words on a wide floor give
        // starts too far from their solution to be proven.
        Grid grid = cutGrid(layout, 1 + (index == 3 && rng.chance(0.5)));
        if (grid.width > MaxGridSize || grid.height > MaxGridSize) continue;
        addWalls(grid, index, rng);
        addFixedLetters(grid, index, rng);
        if (settings.verbose)
            for (const std::u16string& row : grid.rows) std::fprintf(stderr, "    %s\n", utf16ToUtf8(row).c_str());
        Candidate c;
        toLevel(grid, work.levels[static_cast<size_t>(index)].code, c.level);
        c.theme = theme.name;
        work.levels[static_cast<size_t>(index)] = c.level;
        buildLetterSet(work);
        std::string why;
        auto started = std::chrono::steady_clock::now();  // for the verbose line only
        CandidateVerdict verdict = judgeCandidate(work, index, minimumPar, settings, c.judgement, why);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (verdict != CandidateBroken) report.measured += 1;
        report.rejected[verdict] += verdict != CandidateKept;
        if (settings.verbose)
            std::fprintf(stderr, "  level %d, %s, %ux%u: %s (score %.2f, Normal median %d, %ld positions, %.1f s)\n",
                         index, theme.name.c_str(), c.level.width, c.level.height,
                         verdict == CandidateKept ? "kept" : why.c_str(), c.judgement.score, c.judgement.normal.medianMoves,
                         c.judgement.normal.maxPositions, seconds);
        if (verdict != CandidateKept) continue;
        report.kept += 1;
        if (found && c.judgement.score <= best.judgement.score) continue;
        best = c;
        found = true;
    }
    return found;
}

std::vector<std::u16string> wordsOf(const LevelRecord& level) {
    std::vector<std::u16string> out;
    for (uint32_t i = 0; i < level.wordCount; ++i) {
        std::u16string w;
        for (uint32_t j = 0; j < level.words[i].length; ++j) w.push_back(level.words[i].text[j]);
        out.push_back(w);
    }
    return out;
}

const int MaxMoves = 1 << 20;

const char* difficultyName(int difficulty) { return difficulty == 2 ? "Hard" : "Normal"; }

// Solves the starts of level `index` from seeds 1..settings.seeds at `difficulty` into
// `figures`, stopping at the first start that is not solved, whose fewest moves are not
// proven, or that strays more than StartLeeway outside [low, high]. The first start gets the
// settings' budget and the others `scale` times as much: most candidates that can be proven at
// all prove their first start cheaply, and the others are dropped before they cost much.
// Kept when every start passed; `why` says which start failed and how.
CandidateVerdict measureStarts(int index, int difficulty, int low, int high, const GeneratorSettings& settings,
                               int scale, LevelFigures& figures, std::string& why) {
    std::vector<int> lengths;
    SolverBudget later = settings.budget;
    later.positions *= scale;
    later.provePositions *= scale;
    for (int seed = 1; seed <= settings.seeds; ++seed) {
        SolveResult r;
        figures.attempted += 1;
        bool solved = solveLevelStart(index, static_cast<unsigned>(seed), difficulty, seed == 1 ? settings.budget : later, r);
        figures.maxPositions = std::max(figures.maxPositions, r.positions);
        std::string start = std::string(difficultyName(difficulty)) + " start " + std::to_string(seed);
        if (!solved) {
            why = start + " not solved";
            return CandidateUnsolved;
        }
        figures.solved += 1;
        if (!r.fewest && settings.budget.improve) {
            why = start + " solved in " + std::to_string(r.moves) + " moves, not proven fewest";
            return CandidateUnproven;
        }
        figures.proven += r.fewest;
        if (r.moves < low - StartLeeway) {
            why = start + " solved in " + std::to_string(r.moves) + " moves, fewer than " + std::to_string(low) +
                  " for its place";
            return CandidateTooShort;
        }
        if (r.moves > high + StartLeeway) {
            why = start + " solved in " + std::to_string(r.moves) + " moves, more than " + std::to_string(high) +
                  " for its place";
            return CandidateTooLong;
        }
        lengths.push_back(r.moves);
    }
    std::sort(lengths.begin(), lengths.end());
    figures.minMoves = lengths.front();
    figures.medianMoves = lengths[(lengths.size() - 1) / 2];
    figures.maxMoves = lengths.back();
    return CandidateKept;
}

}  // namespace

void retileLevel(LevelRecord& level) {
    Board.width = level.width;
    Board.height = level.height;
    std::memset(Board.cells, 0, sizeof Board.cells);
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) Board.cells[y][x] = level.cells[y][x];
    retileWalls();
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) level.cells[y][x] = Board.cells[y][x];
}

CandidateVerdict judgeCandidate(const LevelSetRecord& set, int index, int minimumPar, const GeneratorSettings& settings,
                                LevelJudgement& judgement, std::string& why) {
    judgement = LevelJudgement{};
    LevelSet = set;
    if (!checkLevel(LevelSet, index, why)) return CandidateBroken;
    // At most one above the floor or the place's target, whichever is higher: the set then
    // rises by one or two moves a level instead of leaping ahead of what later levels can reach.
    int maximumPar = std::min(MaximumPar[index], std::max(minimumPar + 1, static_cast<int>(TargetPar[index])));
    // Four and five words need more room to be solved and proven: the starts after the first
    // get BudgetScale times the budget.
    CandidateVerdict verdict = measureStarts(index, 1, minimumPar, maximumPar, settings, BudgetScale[index], judgement.normal, why);
    if (verdict != CandidateKept) return verdict;
    if (judgement.normal.medianMoves < minimumPar) {
        why = "solved in " + std::to_string(judgement.normal.medianMoves) + " moves, fewer than " +
              std::to_string(minimumPar) + " for its place";
        return CandidateTooShort;
    }
    if (judgement.normal.medianMoves > maximumPar) {
        why = "solved in " + std::to_string(judgement.normal.medianMoves) + " moves, more than " +
              std::to_string(maximumPar) + " for its place";
        return CandidateTooLong;
    }
    // Hard starts only need a solution: proving them, with the decoys in the way, costs far more
    // than it tells, so their moves count for nothing in the score.
    GeneratorSettings any = settings;
    any.budget.improve = false;
    verdict = measureStarts(index, 2, 0, MaxMoves, any, BudgetScale[index], judgement.hard, why);
    if (verdict != CandidateKept) return verdict;
    judgement.restingLetters = countRestingLetters(set.levels[static_cast<size_t>(index)]);
    judgement.score = scoreCandidate(index, judgement);
    return CandidateKept;
}

double scoreCandidate(int index, const LevelJudgement& j) {
    double closeness = -std::fabs(j.normal.medianMoves - TargetPar[index]);
    double spread = -0.25 * (j.normal.maxMoves - j.normal.minMoves);
    double resting = 0.1 * std::min(10, j.restingLetters);
    return closeness + spread + resting;
}

bool generateLevelSet(const WordSource& source, uint64_t seed, const std::vector<std::string>& usedCodes,
                      const std::vector<std::u16string>& usedWords, const GeneratorSettings& settings, GeneratedSet& out,
                      std::string& error, void (*progress)(int, const GeneratedLevel&)) {
    out = GeneratedSet{};
    Rng rng(seed);
    LevelSetRecord work;
    int levels = std::max(1, std::min(settings.levels, GameLevels));
    work.count = static_cast<uint32_t>(levels);
    work.levels.resize(static_cast<size_t>(levels));
    std::vector<std::u16string> avoid = usedWords;
    std::vector<std::string> themes;
    int previousMedian = 0;
    for (int index = 0; index < levels; ++index) {
        std::memset(&work.levels[static_cast<size_t>(index)], 0, sizeof(LevelRecord));
        drawCode(source.language, seed, index, usedCodes, work, work.levels[static_cast<size_t>(index)].code);
        Candidate best;
        GeneratedLevel report;
        // The floor rises above the level before; when no candidate reaches it within the
        // layouts of a pass, it is let down by one (never below the level before), so a set is
        // made with a level as hard as the one before rather than not at all.
        bool found = false;
        for (int pass = 0; pass < FloorPasses && !found; ++pass) {
            report.floor = std::max(std::max(MinimumPar[index], previousMedian + 1) - pass, previousMedian);
            found = findLevel(source, index, rng, avoid, themes, report.floor, settings, false, work, best, report);
        }
        // A pass tries the first three themes of its order, and those may hold too few words
        // short enough for the place, or only words the sets before took (French has few of
        // four letters): one last pass among the themes that have enough of them, used or not.
        if (!found) found = findLevel(source, index, rng, avoid, themes, report.floor, settings, true, work, best, report);
        if (!found) {
            error = "level " + std::to_string(index) + ": no candidate passed (" + std::to_string(report.layouts) + " layouts)";
            out.set = work;  // the levels made so far, for a look at what went wrong
            return false;
        }
        work.levels[static_cast<size_t>(index)] = best.level;
        report.theme = best.theme;
        report.judgement = best.judgement;
        themes.push_back(best.theme);
        for (const std::u16string& w : wordsOf(best.level)) avoid.push_back(w);
        previousMedian = best.judgement.normal.medianMoves;
        out.levels.push_back(report);
        if (progress) progress(index, report);
    }
    buildLetterSet(work);
    out.set = work;
    return true;
}
