// The block and arrow records of the board: plain data that the board rules move and the
// board scene reads and draws.
#include "game/board_items.h"

#include "game/board.h"
#include "game/level_file.h"

std::vector<BoardItem> LetterList;
std::vector<BoardItem> ArrowList;
BlockTrail Trail;

void clearBoardLists() {
    LetterList.clear();
    ArrowList.clear();
    Trail.selectedLetter = 0;
}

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
    return static_cast<int>(ArrowList.size());
}

void startTrail(int letterIndex) {
    if (letterIndex < 0) {
        Trail.growing = 0;
        return;
    }
    Trail.movingLetter = letterIndex;
    Trail.length = 0;
    Trail.growing = 1;
}

void clearTrail() {
    Trail.growing = 0;
    Trail.movingLetter = -1;
    Trail.length = 0;
}

int blockAtCell(int column, int row) {
    for (size_t i = 0; i < LetterList.size(); ++i)
        if (LetterList[i].present && LetterList[i].column == column && LetterList[i].row == row) return static_cast<int>(i);
    return -1;
}
