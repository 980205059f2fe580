// The block and arrow records of the board: plain data that the board rules move and the
// board scene reads and draws.
#include "game/board_items.h"

#include <algorithm>
#include <cmath>

#include "game/board.h"
#include "game/level_file.h"

std::vector<BoardItem> LetterList;
std::vector<BoardItem> ArrowList;
BlockTrail Trail;

void clearBoardLists() {
    LetterList.clear();
    ArrowList.clear();
    // The selection goes back to letter 0 even though the list is now empty.
    Trail.selectedLetter = 0;
}

// Appends without clearing, so clearBoardLists must come first or blocks appear twice; only cells
// within Board.width × Board.height are scanned.
void buildLetterList() {
    for (uint32_t r = 0; r < Board.height; ++r)
        for (uint32_t c = 0; c < Board.width; ++c) {
            if (Board.cells[r][c] != CellBlock) continue;
            BoardItem item;
            item.kind = letterIndex(Board.letters[r][c]);
            item.present = 1;
            item.column = static_cast<int32_t>(c);
            item.row = static_cast<int32_t>(r);
            item.x = static_cast<float>(c);
            item.z = static_cast<float>(r);
            LetterList.push_back(item);
        }
    Trail.selectedLetter = 0;
}

int addArrow(int column, int row, int direction) {
    // Indexed by direction & 3, so direction 5 takes the angle of direction 1.
    static const float angles[4] = {-90.0f, 180.0f, 90.0f, 0.0f};
    BoardItem item;
    item.kind = direction;
    item.present = 1;
    item.column = column;
    item.row = row;
    item.x = static_cast<float>(column);
    item.z = static_cast<float>(row);
    item.angle = angles[direction & 3];
    ArrowList.push_back(item);
    // The count equals the new arrow's index plus one.
    return static_cast<int>(ArrowList.size());
}

void startTrail(int letterIndex) {
    // Stopping keeps movingLetter and length, so the trail can shrink from where it stands.
    if (letterIndex < 0) {
        Trail.growing = 0;
        return;
    }
    Trail.movingLetter = letterIndex;
    Trail.length = 0;
    Trail.growing = 1;
    // For an index past the list, fromX and fromZ keep their previous values.
    if (letterIndex < static_cast<int>(LetterList.size())) {
        Trail.fromX = LetterList[letterIndex].x;
        Trail.fromZ = LetterList[letterIndex].z;
    }
}

int trailGhosts(const BoardItem& item, const BlockTrail& trail, float at[MaxTrailGhosts][2]) {
    // The slide runs along one axis: the cells crossed are the distance from its start.
    float crossed = std::fabs(item.x - trail.fromX) + std::fabs(item.z - trail.fromZ);
    // A block at x = 7 that started at 4, with length 6, has crossed 3 cells, so 3 ghosts stand at
    // 6, 5 and 4 when dx is 1; the 0.001 turns 2.9999 into 3.
    int count = std::min({trail.length, MaxTrailGhosts, static_cast<int>(crossed + 0.001f)});
    for (int k = 1; k <= count; ++k) {
        at[k - 1][0] = item.x - item.dx * k;
        at[k - 1][1] = item.z - item.dz * k;
    }
    // A negative trail length yields no ghosts and returns 0.
    return std::max(count, 0);
}

void clearTrail() {
    Trail.growing = 0;
    Trail.movingLetter = -1;
    Trail.length = 0;
}

// Items that are not present are ignored, and the lowest matching index wins.
int blockAtCell(int column, int row) {
    for (size_t i = 0; i < LetterList.size(); ++i)
        if (LetterList[i].present && LetterList[i].column == column && LetterList[i].row == row) return static_cast<int>(i);
    return -1;
}
