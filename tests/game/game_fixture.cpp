// Helpers of the puzzle tests: boards and levels written as small text pictures, a fresh
// game state per test, and a private game directory.
#include "game_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "app/base/wide_string.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "game/score_table.h"
#include "game/statistics.h"
#include "level_source.h"

namespace {
// Splits at '|', newline or the end of the string. Two separators in a row give an empty row, and
// an empty picture gives one empty row.
std::vector<std::u16string> splitRows(const char* picture) {
    std::vector<std::u16string> rows;
    std::string row;
    for (const char* p = picture;; ++p) {
        if (*p == '|' || *p == '\n' || *p == 0) {
            rows.push_back(utf8ToUtf16(row));
            row.clear();
            if (*p == 0) break;
        } else {
            row.push_back(*p);
        }
    }
    return rows;
}
}  // namespace

LevelRecord levelFromPicture(const char* picture, const std::vector<WordPlacement>& words, const char* code) {
    LevelRecord level;
    // Zeroing first leaves unused cells, letters and word slots at 0.
    std::memset(&level, 0, sizeof level);
    std::string error;
    // A picture that fails to parse is reported as a test failure, but the level is still
    // returned.
    EXPECT_TRUE(parseGridRows(splitRows(picture), level, error)) << error;
    // Exactly LevelCodeLength bytes are copied, so `code` must be at least that long, as the
    // default "AAAAA" is.
    std::memcpy(level.code, code, LevelCodeLength);
    for (const WordPlacement& placed : words) {
        WordRecord& w = level.words[level.wordCount++];
        std::u16string text = utf8ToUtf16(placed.text);
        // Copied as UTF-16 code units, so "ÉTÉ" has length 3 and compares unit by unit.
        for (size_t i = 0; i < text.size(); ++i) w.text[i] = text[i];
        w.x = placed.x;
        w.y = placed.y;
        w.length = static_cast<uint32_t>(text.size());
        // Across is stored as direction 1 and down as 0.
        w.direction = placed.across ? 1 : 0;
    }
    return level;
}

void setBoardPicture(const char* picture, const std::vector<WordPlacement>& words) {
    LevelRecord level = levelFromPicture(picture, words);
    Board.width = level.width;
    Board.height = level.height;
    // The whole arrays are cleared, so cells beyond the new size keep nothing from an earlier
    // picture.
    std::memset(Board.cells, 0, sizeof Board.cells);
    std::memset(Board.letters, 0, sizeof Board.letters);
    for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x) {
            Board.cells[y][x] = level.cells[y][x];
            Board.letters[y][x] = level.letters[y][x];
        }
    Board.wordCount = level.wordCount;
    std::memcpy(Board.words, level.words, sizeof Board.words);
}

std::string boardPicture() {
    std::u16string out;
    for (uint32_t y = 0; y < Board.height; ++y) {
        if (y) out.push_back(u'|');
        for (uint32_t x = 0; x < Board.width; ++x) {
            uint8_t code = Board.cells[y][x];
            uint16_t letter = Board.letters[y][x];
            // Codes below 16 are wall pieces. A fixed letter shows as letter + 32, so 'A' (65)
            // becomes 'a' (97); without a letter it shows as '#'.
            if (code < 16) out.push_back(letter ? static_cast<char16_t>(letter + 32) : u'#');
            else if (code >= 16 && code < 20) out.push_back(u"^>v<"[code - 16]);
            else if (code == 20) out.push_back(letter);
            else out.push_back(code == 22 ? u'.' : u'?');
        }
    }
    return utf16ToUtf8(out);
}

std::string wallPieces() {
    std::string out;
    for (uint32_t y = 0; y < Board.height; ++y) {
        if (y) out.push_back('|');
        for (uint32_t x = 0; x < Board.width; ++x)
            out.push_back(Board.cells[y][x] < 16 ? "0123456789abcdef"[Board.cells[y][x]] : '.');
    }
    return out;
}

void useLevels(const std::vector<LevelRecord>& levels) {
    LevelSet.levels = levels;
    LevelSet.count = static_cast<uint32_t>(levels.size());
    // The letter set is rebuilt from the levels just stored.
    buildLetterSet(LevelSet);
}

void useSixSelLevels() {
    std::vector<LevelRecord> levels;
    for (int i = 0; i < 6; ++i)
        levels.push_back(levelFromPicture("########|#......#|#.SEL..#|#.###..#|#......#|########", {{"SEL", 2, 2, true}}));
    useLevels(levels);
}

// Made once per process: mkdtemp fills in the XXXXXX. If it fails, plain /tmp is used. A "save"
// subdirectory is created inside.
const std::string& testDirectory() {
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quorvane-game-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir = std::string(made ? made : "/tmp") + "/";
        mkdir((dir + "save").c_str(), 0755);
    }
    return dir;
}

// The Board, undo and scramble records, lists, cameras and settings go back to their defaults.
// Speed 1 and seed 1 keep slides and scrambles the same from test to test.
void GameTest::SetUp() {
    Board = BoardRecord();
    UndoStack.count = 0;
    ScrambleLog.moveCount = ScrambleLog.ReplayIndex = 0;
    clearLevelSet();
    clearBoardLists();
    clearTrail();
    AppState = AppStateRecord();
    PlayCamera = PlayCameraDefault;
    FreeCamera = FreeCameraDefault;
    LevelCamera = PlayCameraDefault;
    Config = Settings();
    Config.speed = 1;
    setPlayHooks(PlayHooks{});
    // GamePath is set to the test directory before the score and statistics files are removed.
    GamePath = testDirectory();
    freeScores();
    // Records and statistics are written as soon as they are made: a test starts without the
    // last one's.
    std::remove(scoreFilePath().c_str());
    std::remove(statsFilePath().c_str());
    clearStatistics();
    std::srand(1);
}

// Frees what SetUp and the test allocated, so no levels or scores carry over.
void GameTest::TearDown() {
    freeScores();
    clearLevelSet();
}
