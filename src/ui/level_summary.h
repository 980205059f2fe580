// What the waiting screens show besides their message: the won level's figures as a small
// table on a dark panel, the prompt that tells a player how to go on, and the demo's line.
#pragma once
#include <string>

#include "app/base/wide_string.h"

// Most lines the summary holds (moves, undos and time leave room for more).
const int MaxSummaryLines = 6;

// Makes the summary of the level just played: moves, undos and the time it took. Lines about
// the level that other screens want shown are added here, in the order they should read.
void buildLevelSummary();
// Adds one line: the label in the HUD's font, the value in its number font; with an empty
// value the label alone, centred. Ignored past MaxSummaryLines.
void addSummaryLine(const WideString& label, const std::string& value);
// Height in pixels of the summary as drawn (0 when it has no line).
int levelSummaryHeight();
// Draws the lines centred on the screen, label column to the left of the middle and value
// column to its right, on a dark panel whose top is at y.
void drawLevelSummary(int y);

// "Press a key or click to continue", made for one waiting screen.
void buildWaitPrompt();
// Draws the prompt near the bottom of the screen once `waited` ticks have passed, fading in.
void drawWaitPrompt(float waited);
// The demo's discreet line at the bottom of the screen.
void drawDemoLine();

// Frees the summary and prompt texts (the fonts stay open for the next screen).
void endWaitingTexts();
// Closes the fonts (at exit).
void closeWaitingFonts();
// "m:ss" for a number of seconds.
std::string formatPlayTime(float seconds);
