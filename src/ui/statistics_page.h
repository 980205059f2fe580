// The statistics page of the high-score screen: for one level set, each level's attempts,
// solves, best and last moves, par, hints taken and time played.
#pragma once
#include <string>

#include "engine/gl_font_truetype.h"
#include "game/statistics.h"

// The level number, then the seven figures of a level.
const int StatColumns = 8;

// The text of one cell of the row of `level` (0..5): column 0 the level number, then
// attempts, solves, best moves, moves of the last solve, par ("≤N" when it is only a bound),
// hints and time played ("m:ss", or "h:mm:ss" from an hour on). Best, last and par read "-"
// before the first solve, the time "-" before any play; null `stats` is a level never played.
std::string statisticsCell(int level, const LevelStats* stats, int column);

// The page's fonts and texts (figures in the colours of the HUD's numbers).
struct StatisticsPage {
    GLFontTrueType big, small, headFont, figures;
    int title = -1, setName = -1;
    int heads[StatColumns];
    int cells[StatsLevels][StatColumns];
    bool played[StatsLevels] = {};  // a level never played is drawn faint
};
// Opens the page's fonts and makes its texts for the level set in slot `set` from Statistics.
void openStatisticsPage(StatisticsPage& page, int set);
// Frees the page's texts and closes its fonts.
void closeStatisticsPage(StatisticsPage& page);
// Draws the title, the set's name, the column heads and the six rows in the 2D layer of a
// `width` x `height` screen; the rows stand where the high-score rows do.
void drawStatisticsPage(StatisticsPage& page, int width, int height);
