// The statistics page of the high-score screen.
#include "ui/statistics_page.h"

#include <cstdio>

#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "ui/style_fonts.h"

namespace {

// The column heads are set smaller than the figures, so that the longest word of any language
// stays within its column on a 640-pixel screen.
const float HeadScale = 0.75f;
// The level numbers take the first tenth of the width, the seven figures share the rest.
const float LevelColumn = 0.1f;
// With the level column at 0.1, figure column c starts at 0.1 + 0.125 × (c − 1) of the width, so
// the seventh ends at 0.975 and a thin strip stays free at the right.
const float FigureColumn = 0.125f;
// A level with no attempts, no solves and no time played is drawn at this opacity.
const float UnplayedAlpha = 0.45f;

std::string number(uint32_t value) { return std::to_string(value); }

// Whole seconds, truncated: 3725000 ms gives "1:02:05", while 125000 ms gives "2:05" with the
// minutes unpadded below an hour.
std::string playTime(uint64_t ms) {
    uint64_t seconds = ms / 1000;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60), static_cast<unsigned>(seconds % 60));
    return text;
}

// An unsolved level, or a par of zero, shows "-"; a par not yet proven gets a "≤" in front, so an
// unproven 12 reads "≤12".
std::string parText(const LevelStats& s) {
    if (s.solves == 0 || s.par == 0) return "-";
    return (s.parProven ? "" : "\u2264") + number(s.par);
}

// On a 640-pixel screen, column 3 starts at (0.1 + 0.25) × 640 = 224.
int columnX(int column, int width) {
    if (column == 0) return 0;
    return static_cast<int>((LevelColumn + FigureColumn * (column - 1)) * width);
}

int columnWidth(int column, int width) {
    return static_cast<int>((column == 0 ? LevelColumn : FigureColumn) * width);
}

int rowY(int row, int height, int line) { return (height - 12 * line) / 2 + 2 * line + 2 * line * row; }

}  // namespace

// Column 0 shows the level counted from 1; null stats read as a default LevelStats; move counts
// show "-" until solved, time shows "-" under one second, and unknown columns are empty.
std::string statisticsCell(int level, const LevelStats* stats, int column) {
    if (column == 0) return number(static_cast<uint32_t>(level + 1));
    LevelStats none;
    const LevelStats& s = stats ? *stats : none;
    bool solved = s.solves > 0;
    switch (column) {
    case 1: return number(s.attempts);
    case 2: return number(s.solves);
    case 3: return solved ? number(s.bestMoves) : "-";
    case 4: return solved ? number(s.lastMoves) : "-";
    case 5: return parText(s);
    case 6: return number(s.hintsUsed);
    case 7: return s.msPlayed >= 1000 ? playTime(s.msPlayed) : "-";
    default: return std::string();
    }
}

// A set outside 0..count−1 gets no name text (-1) and empty figures for every level, all dimmed;
// the figures font takes the colours of FontGameSmallNumber.
void openStatisticsPage(StatisticsPage& page, int set) {
    // The page grows with the screen, as the record table it belongs to.
    applyScaledStyle(page.big, FontMenuBig);
    applyScaledStyle(page.small, FontMenuSmall);
    applyScaledStyle(page.headFont, FontMenuSmall, HeadScale);
    applyScaledStyle(page.figures, FontMenuSmall);
    for (int i = 0; i < 3; ++i) {
        page.figures.topColour[i] = FontStyles[FontGameSmallNumber].colorTop[i];
        page.figures.bottomColour[i] = FontStyles[FontGameSmallNumber].colorBottom[i];
    }
    page.title = addText(page.big, gameText(TextStatistics));
    bool known = set >= 0 && set < LevelSets.count;
    page.setName = known ? addText(page.small, LevelSets.names[set]) : -1;
    const TextId heads[StatColumns] = {TextLevel,   TextStatAttempts, TextStatSolves, TextStatBest,
                                       TextStatLast, TextStatPar,      TextStatHints,  TextStatTime};
    for (int c = 0; c < StatColumns; ++c) page.heads[c] = addText(page.headFont, gameText(heads[c]));
    std::string name = known ? LevelSets.files[set].utf8() : std::string();
    for (int level = 0; level < StatsLevels; ++level) {
        const LevelStats* stats = known ? findLevelStats(Statistics, name, level) : nullptr;
        page.played[level] = stats && (stats->attempts > 0 || stats->solves > 0 || stats->msPlayed > 0);
        for (int c = 0; c < StatColumns; ++c)
            page.cells[level][c] = addTextUTF8(page.figures, statisticsCell(level, stats, c).c_str());
    }
    // Upload comes only after every text has been added to its font; closeStatisticsPage releases
    // all four fonts.
    for (GLFontTrueType* font : {&page.big, &page.small, &page.headFont, &page.figures}) uploadTexts(*font);
}

void closeStatisticsPage(StatisticsPage& page) {
    for (GLFontTrueType* font : {&page.big, &page.small, &page.headFont, &page.figures}) releaseFont(*font);
}

// Title, set name and column heads take three bands of scaledPixels(32) from the top, and the
// figure rows are spaced by the small font's line height.
void drawStatisticsPage(StatisticsPage& page, int width, int height) {
    int line = fontLineHeight(page.small);
    int band = scaledPixels(32);
    drawText(page.big, page.title, 0, 0, width, band, 1, 1);
    drawText(page.small, page.setName, 0, band, width, band, 1, 1);
    for (int c = 0; c < StatColumns; ++c)
        drawText(page.headFont, page.heads[c], columnX(c, width), 2 * band, columnWidth(c, width), band, 1, 1);
    for (int level = 0; level < StatsLevels; ++level) {
        page.figures.alpha = page.played[level] ? 1.0f : UnplayedAlpha;
        for (int c = 0; c < StatColumns; ++c)
            drawText(page.figures, page.cells[level][c], columnX(c, width), rowY(level, height, line),
                     columnWidth(c, width), line, 1, 1);
    }
    // Restores full opacity so later drawing with this font is not left dimmed by the last row.
    page.figures.alpha = 1.0f;
}
