// A line of news at the foot of the screen for a few seconds: a game saved, a save or a
// screenshot that failed. Play, the menus and the slot screens show it over whatever they draw.
#pragma once
#include <string>

class GLFontTrueType;
struct FittedText;

// How long a notice stays, in ticks (1/60 s), before it fades out over NoticeFadeTicks.
const float NoticeTicks = 240;
const float NoticeFadeTicks = 30;

// Shows `text` (UTF-8) from the next frame on, in place of any notice shown; `trouble` draws it
// in the warning red instead of the interface's blue.
void showNotice(const std::string& text, bool trouble);
// The notice shown now, or "" once it has faded.
const std::string& noticeText();
// Takes the notice away at once.
void clearNotice();
// Draws the notice in the 2D layer, its last line ending at `bottom` (-1: a little above the
// screen's foot, clear of the prompts and the copyright line) and counts its time down by the
// frame's step; nothing when there is none.
void drawNotice(int bottom = -1);
// Draws `lines` centred on a dark panel, their last line ending at `bottom`, at `alpha`;
// returns the panel's top, so that another text can stand above it.
int drawFootLines(GLFontTrueType& font, const FittedText& lines, int bottom, float alpha);
// Where the last line of a text at the foot of the screen ends: clear of the prompts and the
// copyright line.
int footLine();
// Frees the notice's font (at exit, and after a change of screen size).
void closeNoticeFont();
