// Which board items are in view each frame, and what lies under the pointer: an arrow or a
// block in play, a grid cell in the level editor.
#pragma once

// Captures the board view into the screen and marks every present wall and letter item
// visible (its cell in view) and shadowVisible (its wider box in view).
void cullBoard();
// Culls like cullBoard and finds the nearest arrow (kind 0) or block (kind 1) under the
// pointer, with its list index; 0 with kind and index -1 when nothing is hit. The shapes
// come first: a block wins over an arrow only when strictly nearer. Where no shape is hit,
// the block whose cell (up to its letter's height) the pointer's ray enters first is taken,
// so a block is found anywhere over its cell; and an arrow is seen through another block's
// cell (not the selected one's) only where no part of that cell stands in front of it.
int pickBoard(int mouseX, int mouseY, int& kind, int& index);
// The grid cell under the pointer (-1, -1 when none), with the view captured by the last
// cullBoard.
void pickCell(int mouseX, int mouseY, int& column, int& row);
