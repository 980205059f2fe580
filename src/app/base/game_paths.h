// Where the game reads its data and where it keeps each player's own files.
//
// Two layouts, chosen once at start-up by setUpGamePaths:
//  - portable: the working directory holds a config.ini (a build's game directory, a copied
//    game folder). Everything stays relative to it: config.ini, game.ini, message.txt,
//    testlevel.txt and data/ there, save/, capture/ and score.zev under game.ini's GamePath.
//  - installed: the data comes from share/quorvane/ (found from the program's own place, bin/
//    beside share/, or at the prefix it was built for), which becomes the working directory
//    and is only ever read. Settings live in $XDG_CONFIG_HOME/quorvane/ (~/.config/quorvane/),
//    every other file the game writes in $XDG_DATA_HOME/quorvane/ (~/.local/share/quorvane/).
//
// Every file the game writes is named through the functions below, so that the installed
// layout never writes beside its data.
#pragma once
#include <string>

// Decides the layout from the working directory and the program's place on disk (the path of
// the running executable; empty: read from /proc/self/exe). Installed: makes the per-user
// directories (mode 0700), copies the shipped default settings on the first run and enters
// the data directory. XDG variables and HOME that are not absolute paths are ignored. False,
// with one line on standard error, when the per-user directories or settings cannot be made.
// When no installed data is found either, the portable layout stays (a missing config.ini is
// then reported where it is read, as ever).
bool setUpGamePaths(const std::string& executable = std::string());

// True once setUpGamePaths has chosen the installed layout.
bool installedLayout();
// The installed data directory (absolute, ends with '/'); empty in the portable layout.
const std::string& installedDataDirectory();
// The per-user directories of the installed layout (absolute, end with '/'); empty when portable.
const std::string& userConfigDirectory();
const std::string& userDataDirectory();

// The player's settings file: "config.ini" (portable), or config.ini in the user's config
// directory.
std::string settingsFilePath();
// The file holding GamePath and the supervisor code: "./game.ini" (portable); installed, the
// user's own game.ini in the config directory when there is one, else the shipped one.
std::string gameIniPath();
// A file the portable game keeps in its working directory: message.txt, testlevel.txt, the
// editor's screenshots. Installed: the same name in the user's data directory.
std::string userFilePath(const std::string& name);
// A file of the game directory, beside save/, capture/ and score.zev (GamePath + name):
// saved games, scores, screenshots and whatever else is kept per player with them. Installed,
// GamePath is the user's data directory whatever game.ini says.
std::string gameFilePath(const std::string& name);

// Level sets are named by the language file (a plain file name such as "english.lvl").
// Where the set `file` is read from: "data/level/<file>", or, installed, the user's edited
// copy in <user data>/level/ when there is one (it overrides the shipped set).
std::string levelSetReadPath(const std::string& file);
// Where the level editor writes the set `file`: "data/level/<file>" (portable); installed,
// <user data>/level/<file> (the directory is made when missing). Empty when the name is not a
// plain file name, so that nothing can be written outside that directory.
std::string levelSetWritePath(const std::string& file);

// The base directory an XDG variable names: its value when it is an absolute path, else
// `home` + "/" + `fallback` (".config", ".local/share"). Relative values are ignored, as the
// XDG rule says.
std::string xdgBaseDirectory(const char* value, const std::string& home, const char* fallback);
