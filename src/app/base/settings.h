// The player's settings (config.ini), the option values that change them, the text styles
// and logo colours (data/font.ini) and the game directory (game.ini).
#pragma once
#include <string>

#include "app/base/config_file.h"

struct Settings {
    int width = 640;
    int height = 480;
    int speed = 8;         // ticks a sliding block takes per cell, at least 1
    int difficulty = 0;    // 0 Easy, 1 Normal, 2 Hard
    int sound = 1;
    int music = 1;
    int reflect = 0;
    int shadow = 0;        // 0 none, 1 false, 2 real
    int cartoon = 0;
    int detailLetter = 2;  // 0 minimum .. 3 high
    int langLevel = 0;     // level set slot
    int mipmapping = 1;    // no key: on at every start
    int frameLimit = 60;   // frames per second at most, 0 for no cap
    std::string lang = "en";
};
extern Settings Config;
// The loaded config.ini, kept so that shutdown writes back only the keys it held.
extern ZevConfigFile ConfigFile;

// One change made by an option value of the options menu.
struct OptionValue {
    int value;
    int Settings::*field;  // null for the pending resolution
    int setting;           // the value the field takes
};
// Every option value the options menu can report, in menu order.
extern const OptionValue OptionValues[];
extern const int OptionValueCount;
// Applies option value `v` to `Config` (and the pending resolution); false when `v` is no
// option value. Side effects on sound and level sets are the dispatcher's.
bool applyOptionValue(int v, int& pendingWidth, int& pendingHeight);

// The interface languages the options menu offers: option value 250 + i selects
// InterfaceLanguages[i] (the language file "data/text_<code>.txt").
const int InterfaceLanguageCount = 3;
extern const char* const InterfaceLanguages[InterfaceLanguageCount];
const int FirstLanguageValue = 250;
// Option value of the configured interface language, or -1 when it is none of them.
int interfaceLanguageValue();
// Reads "data/text_<lang>.txt" and makes its texts and level-set names the running ones, with
// `lang` as Config.lang. When the file is missing or lacks a key (one line says which), the
// texts and Config.lang stay as they were, and false.
bool switchLanguage(const std::string& lang);

enum FontStyleId {
    FontGameBig, FontGameSmall, FontGameSmallNumber, FontGameSmallWordFound, FontCreditBig,
    FontCreditSmall, FontCopyright, FontMenuBig, FontMenuSmall, FontStyleCount
};
struct FontStyle {
    std::string font;  // file name, at most 255 characters
    int size = 8;
    float colorTop[3] = {1, 1, 1};
    float colorBottom[3] = {1, 1, 1};
    int shadowOffset[2] = {0, 0};
};
extern FontStyle FontStyles[FontStyleCount];
const char* fontStyleSection(FontStyleId id);
extern float LogoColours[3][3];

// The game directory (ends with '/'), where save/, capture/ and score.zev live.
extern std::string GamePath;
// Set by readSettings (and the level-set fallback at start-up) when a setting read had to be
// replaced by one that works; start-up then writes config.ini back at once.
extern bool SettingsCorrected;
// The supervisor access code (first 10 characters count).
extern std::string SupervisorCode;

// Reads GamePath from game.ini (default "./") and creates every directory on it; installed, it
// is the user's data directory instead (see game_paths.h).
void readGamePath();
// Reads the supervisor access code from game.ini (section Supervisor, key Code).
void readSupervisorCode();
// True when the first 10 characters of `argument` match the access code.
bool isSupervisorCode(const char* argument);
// Reads config.ini (settingsFilePath; fatal when missing), the language file and data/font.ini. Prints the
// language file's own messages and returns false when it is missing or lacks a key.
bool readSettings();
// Same operation, named for the language side.
bool loadLanguageTexts();
// Reads the nine text styles from data/font.ini (defaults for what is absent).
void readFontStyles();
// Reads Color1..Color3 of section Logo in data/font.ini.
void readLogoColours();
// Writes the settings back into the keys config.ini had, then saves it.
bool writeSettings();
// The three-way colour parser of the text files: "%f,%f,%f".
void parseColour(const char* text, float out[3]);
