// A real level of the shipped level set on the board, with the shipped theme, in the test window.
#pragma once
#include <string>

// Works from the game directory with FreeType and the text renderer started (once).
bool startScene();
// Loads the theme once, puts level `level` of the French set on the board as stored (no
// scramble), builds the scene lists and selects block 0. false when something is missing.
bool setUpBoard(int level);
// Board camera: orbit at (yaw, pitch) and `distance`, as the play screen sets it.
void lookAtBoard(float yaw, float pitch, float distance);
// Culls, clears to black and draws one frame of the board.
void drawBoardFrame(int hoveredArrow = -1);
// Window pixel (top-left origin) of a board point given in cells (y up), seen through the
// camera set; false when it falls outside the window.
bool projectCell(float x, float y, float z, int& px, int& py);
// Writes the frame to `name` in the scratch directory (kept with QV_KEEP_TEST_OUTPUT).
void keepPicture(const std::string& name);
