// The screens the main loop switches between: starting a game, AttractMode (the game playing
// itself on an idle main menu), and the way back to the main menu.
#pragma once

// Fills the play hooks with the scene and screen functions.
void installPlayHooks();
// Starts a game at `level` as the menu's Play does (theme reloaded, level start screen);
// `withMusic` cross-fades to the play music. A theme that fails to load ends the program.
void startGame(int level, bool withMusic);
// Leaves play or AttractMode for the main menu (through the high-score screen after a game).
void returnToMenu();
// Starts AttractMode on one of the first five levels, scrambled as for play.
void startAttractMode();
// One AttractMode frame: its drawing, the camera by mouse, then the replay.
void runAttractFrame();
// The high-score screen that returnToMenu shows after a game; null shows none.
extern void (*HighScoreScreen)();
// Ends the program from inside a screen after an orderly shutdown.
[[noreturn]] void exitAfterShutdown(int code);
