// Reading and writing the settings, the language texts, the text styles and the game directory.
#include "app/base/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/base/file_access.h"
#include "app/base/game_paths.h"
#include "app/base/game_texts.h"
#include "app/base/ini_file.h"
#include "app/base/language_table.h"

Settings Config;
ZevConfigFile ConfigFile;
FontStyle FontStyles[FontStyleCount];
float LogoColours[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
std::string GamePath = "./";
std::string SupervisorCode;
bool SettingsCorrected = false;

namespace {

const char* const DefaultLanguage = "en";

// The access code used when game.ini does not set one.
const char* const DefaultSupervisorCode = "QVRN-EDIT7";

const char* const FontSections[FontStyleCount] = {
    "FontGameBig", "FontGameSmall", "FontGameSmallNumber", "FontGameSmallWordFound", "FontCreditBig",
    "FontCreditSmall", "FontCopyright", "FontMenuBig", "FontMenuSmall"};

struct IntSetting {
    const char* key;
    int Settings::*field;
    int fallback;
};
// Reading order of the integer settings.
const IntSetting ReadOrder[] = {
    {"Width", &Settings::width, 640},       {"Height", &Settings::height, 480},
    {"Speed", &Settings::speed, 8},         {"Difficulty", &Settings::difficulty, 0},
    {"Sound", &Settings::sound, 1},         {"Music", &Settings::music, 1},
    {"Reflect", &Settings::reflect, 0},     {"Shadow", &Settings::shadow, 0},
    {"Cartoon", &Settings::cartoon, 0},     {"DetailLetter", &Settings::detailLetter, 2},
    {"LangLevel", &Settings::langLevel, 0}, {"FrameLimit", &Settings::frameLimit, 60}};
// Writing order (LangLevel before DetailLetter).
const IntSetting WriteOrder[] = {
    {"Width", &Settings::width, 0},     {"Height", &Settings::height, 0},     {"Speed", &Settings::speed, 0},
    {"Difficulty", &Settings::difficulty, 0}, {"Sound", &Settings::sound, 0}, {"Music", &Settings::music, 0},
    {"Reflect", &Settings::reflect, 0}, {"Shadow", &Settings::shadow, 0},     {"Cartoon", &Settings::cartoon, 0},
    {"LangLevel", &Settings::langLevel, 0}, {"DetailLetter", &Settings::detailLetter, 0},
    {"FrameLimit", &Settings::frameLimit, 0}};

// A cap below 15 frames per second would make the game unplayable, one above 1000 means
// nothing; a negative one is no cap, like 0.
int clampFrameLimit(int fps) {
    if (fps <= 0) return 0;
    return fps < 15 ? 15 : fps > 1000 ? 1000 : fps;
}

// The values the options can give each setting; a value outside is brought to the nearest one
// the options allow (DetailLetter=100000 exhausted memory building the letters, Speed=1000 made a
// one-cell slide take ten seconds).
struct SettingRange {
    const char* key;
    int Settings::*field;
    int low, high;
};
const SettingRange Ranges[] = {
    {"Speed", &Settings::speed, 1, 16},       {"Difficulty", &Settings::difficulty, 0, 2},
    {"Sound", &Settings::sound, 0, 1},        {"Music", &Settings::music, 0, 1},
    {"Reflect", &Settings::reflect, 0, 1},    {"Shadow", &Settings::shadow, 0, 2},
    {"Cartoon", &Settings::cartoon, 0, 1},    {"DetailLetter", &Settings::detailLetter, 0, 3},
    {"Width", &Settings::width, 640, 1280},   {"Height", &Settings::height, 480, 1024}};

// Brings every setting into what the options offer, one line for each that was not.
void boundSettings() {
    for (const SettingRange& r : Ranges) {
        int& v = Config.*(r.field);
        if (v >= r.low && v <= r.high) continue;
        int used = v < r.low ? r.low : r.high;
        std::fprintf(stderr, "config.ini: %s=%d is outside %d..%d; using %d\n", r.key, v, r.low, r.high, used);
        v = used;
        SettingsCorrected = true;
    }
}

void readIntSettings() {
    std::string value;
    for (const IntSetting& s : ReadOrder)
        Config.*(s.field) = ConfigFile.get(s.key, value) ? std::atoi(value.c_str()) : s.fallback;
    Config.mipmapping = 1;
    if (Config.speed < 1) Config.speed = 1;
    boundSettings();
    Config.frameLimit = clampFrameLimit(Config.frameLimit);
    Config.lang = ConfigFile.get("Lang", value) ? value : "en";
}


// Copies every interface text and the level-set slots out of the table; false at the first
// missing key. The texts are gathered aside and replace the running ones only when every key
// was found: a refused file leaves the texts and level-set slots as they were.
bool copyLanguageTexts(const LanguageTable& table, const std::string& path) {
    std::vector<WideString> texts(TextCount);
    for (int i = 0; i < TextCount; ++i) {
        TextId id = static_cast<TextId>(i);
        if (!findText(table, textKey(id), texts[i])) {
            std::fprintf(stderr, "Couldn't read Key '%s' in langage File %s\n", textKey(id), path.c_str());
            return false;
        }
    }
    LevelSetSlots sets;
    for (int i = 1; i <= MaxLevelSets; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "PravelLevelName%d", i);
        if (!findText(table, key, sets.names[i - 1])) continue;
        std::snprintf(key, sizeof key, "PravelLevel%d", i);
        findText(table, key, sets.files[i - 1]);
        ++sets.count;
    }
    for (int i = 0; i < TextCount; ++i) gameTextSlot(static_cast<TextId>(i)) = texts[i];
    LevelSets = sets;
    return true;
}

// Reads the language file of `lang` into the interface texts. `quiet`: a missing file prints
// nothing (the caller falls back); a missing key always says which.
bool readLanguage(const std::string& lang, bool quiet) {
    std::string name = "data/text_" + lang + ".txt";
    std::string resolved;
    LanguageTable table;
    if (!resolveFilePath(name.c_str(), resolved) || !loadLanguageTable(table, resolved.c_str())) {
        if (!quiet) std::fprintf(stderr, "Langage File %s not found", name.c_str());
        return false;
    }
    bool ok = copyLanguageTexts(table, name);
    clearLanguageTable(table);
    return ok;
}

std::string resolvedFontIni() {
    std::string path;
    if (!resolveFilePath("data/font.ini", path)) path = "data/font.ini";
    return path;
}

}  // namespace

const char* const InterfaceLanguages[InterfaceLanguageCount] = {"en", "fr", "es"};

int interfaceLanguageValue() {
    for (int i = 0; i < InterfaceLanguageCount; ++i)
        if (Config.lang == InterfaceLanguages[i]) return FirstLanguageValue + i;
    return -1;
}

const OptionValue OptionValues[] = {
    {31, &Settings::difficulty, 0}, {32, &Settings::difficulty, 1}, {33, &Settings::difficulty, 2},
    {40, nullptr, 0}, {41, nullptr, 1}, {42, nullptr, 2}, {43, nullptr, 3},
    {50, &Settings::reflect, 1}, {51, &Settings::reflect, 0},
    {70, &Settings::mipmapping, 1}, {71, &Settings::mipmapping, 0},
    {80, &Settings::speed, 16}, {81, &Settings::speed, 12}, {82, &Settings::speed, 8}, {83, &Settings::speed, 4},
    {84, &Settings::speed, 2},
    {90, &Settings::music, 1}, {91, &Settings::music, 0}, {92, &Settings::sound, 1}, {93, &Settings::sound, 0},
    {210, &Settings::shadow, 0}, {211, &Settings::shadow, 1}, {212, &Settings::shadow, 2},
    {220, &Settings::cartoon, 1}, {221, &Settings::cartoon, 0},
    {230, &Settings::detailLetter, 0}, {231, &Settings::detailLetter, 1}, {232, &Settings::detailLetter, 2},
    {233, &Settings::detailLetter, 3},
    {240, &Settings::frameLimit, 30}, {241, &Settings::frameLimit, 60}, {242, &Settings::frameLimit, 120},
    {243, &Settings::frameLimit, 0}};
const int OptionValueCount = sizeof OptionValues / sizeof OptionValues[0];

bool applyOptionValue(int v, int& pendingWidth, int& pendingHeight) {
    static const int Resolutions[4][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    if (v >= 100 && v < 116) {
        Config.langLevel = v - 100;
        return true;
    }
    for (int i = 0; i < OptionValueCount; ++i) {
        const OptionValue& o = OptionValues[i];
        if (o.value != v) continue;
        if (o.field) {
            Config.*(o.field) = o.setting;
        } else {
            pendingWidth = Resolutions[o.setting][0];
            pendingHeight = Resolutions[o.setting][1];
        }
        return true;
    }
    return false;
}

const char* fontStyleSection(FontStyleId id) { return FontSections[id]; }

void parseColour(const char* text, float out[3]) {
    float c[3];
    if (std::sscanf(text, "%f,%f,%f", &c[0], &c[1], &c[2]) == 3)
        for (int i = 0; i < 3; ++i) out[i] = c[i];
}

void readGamePath() {
    // Installed, each player's files stay in their own data directory whatever game.ini says.
    if (installedLayout()) {
        GamePath = userDataDirectory();
        return;
    }
    char buffer[1024];
    readIniString(gameIniPath().c_str(), "Path", "GamePath", "./", buffer, sizeof buffer);
    GamePath = buffer;
    for (size_t i = 1; i < GamePath.size(); ++i)
        if (GamePath[i] == '/' || GamePath[i] == '\\') mkdir(GamePath.substr(0, i).c_str(), 0755);
}

void readSupervisorCode() {
    char code[64];
    readIniString(gameIniPath().c_str(), "Supervisor", "Code", DefaultSupervisorCode, code, sizeof code);
    SupervisorCode = code;
}

bool isSupervisorCode(const char* argument) {
    // An empty code would let an empty argument in: it switches supervisor mode off instead.
    return argument && !SupervisorCode.empty() && std::strncmp(argument, SupervisorCode.c_str(), 10) == 0;
}

void readFontStyles() {
    std::string path = resolvedFontIni();
    for (int i = 0; i < FontStyleCount; ++i) {
        FontStyle& style = FontStyles[i];
        style = FontStyle{};
        const char* section = FontSections[i];
        char value[256];
        readIniString(path.c_str(), section, "Font", "", value, sizeof value);
        style.font = value;
        readIniString(path.c_str(), section, "Size", "8", value, sizeof value);
        std::sscanf(value, "%d", &style.size);
        readIniString(path.c_str(), section, "ColorTop", "1,1,1", value, sizeof value);
        parseColour(value, style.colorTop);
        readIniString(path.c_str(), section, "ColorBottom", "1,1,1", value, sizeof value);
        parseColour(value, style.colorBottom);
        readIniString(path.c_str(), section, "ShadowOffset", "0,0", value, sizeof value);
        std::sscanf(value, "%d,%d", &style.shadowOffset[0], &style.shadowOffset[1]);
    }
}

void readLogoColours() {
    std::string path = resolvedFontIni();
    const char* keys[3] = {"Color1", "Color2", "Color3"};
    for (int i = 0; i < 3; ++i) {
        char value[256];
        readIniString(path.c_str(), "Logo", keys[i], "1,1,1", value, sizeof value);
        LogoColours[i][0] = LogoColours[i][1] = LogoColours[i][2] = 1;
        parseColour(value, LogoColours[i]);
    }
}

bool readSettings() {
    SettingsCorrected = false;
    if (!ConfigFile.load(settingsFilePath().c_str())) return false;
    readIntSettings();
    bool read = Config.lang != DefaultLanguage && readLanguage(Config.lang, true);
    if (!read && Config.lang != DefaultLanguage) {
        // A language that cannot be used must not lock the player out: English, written back.
        std::fprintf(stderr, "config.ini: Lang=%s cannot be used (data/text_%s.txt missing or incomplete); using %s\n",
                     Config.lang.c_str(), Config.lang.c_str(), DefaultLanguage);
        Config.lang = DefaultLanguage;
        ConfigFile.set("Lang", DefaultLanguage);
        SettingsCorrected = true;
    }
    if (!read && !readLanguage(Config.lang, false)) return false;
    readFontStyles();
    return true;
}

bool switchLanguage(const std::string& lang) {
    if (!readLanguage(lang, true)) {
        std::fprintf(stderr, "switchLanguage: data/text_%s.txt missing or incomplete; the language stays %s\n", lang.c_str(),
                     Config.lang.c_str());
        return false;
    }
    Config.lang = lang;
    return true;
}

bool loadLanguageTexts() { return readSettings(); }

bool writeSettings() {
    for (const IntSetting& s : WriteOrder) {
        char value[32];
        std::snprintf(value, sizeof value, "%d", Config.*(s.field));
        ConfigFile.set(s.key, value);
    }
    // The interface language chosen in the options is kept too (a file without the key
    // keeps its default, as for every setting).
    ConfigFile.set("Lang", Config.lang.c_str());
    errno = 0;
    if (ConfigFile.save(settingsFilePath().c_str())) return true;
    int why = errno;  // kept for the caller's message
    std::fprintf(stderr, "Couldn't save config.ini: %s\n", why ? std::strerror(why) : "cannot be written");
    errno = why;
    return false;
}
