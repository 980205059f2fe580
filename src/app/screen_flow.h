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
// The menu's result of this frame acted on: sounds, games, screens, options, quitting.
void handleMenuAction();
// The screens the menus open (null: the item only plays its sound). HighScoreScreen also runs
// after a game; CodeEntryScreen gives a level index or -1; SlotScreen loads (0) or saves (1);
// ResolutionChange opens the new video mode and rebuilds what the old one held.
extern void (*HighScoreScreen)();
extern void (*CreditsScreen)();
extern int (*CodeEntryScreen)();
extern void (*SlotScreen)(int save);
extern bool (*ResolutionChange)(int width, int height);
// The level editor, opened from the main page in supervisor mode.
extern void (*EditorScreen)();
// Applies the options-menu value `v`: the setting, and the music, sound and level-set
// changes that go with it.
void applyMenuOption(int v);
