// The settings files: config.ini line rules, the INI reader, settings defaults and write-back.
#include <gtest/gtest.h>

#include "app/base/config_file.h"
#include "app/base/ini_file.h"
#include "app/base/logging.h"
#include "app/base/settings.h"
#include "temp_dir.h"

namespace {

// One row of the line-rule table: the text of config.ini, the key asked for and the value get must
// return.
struct LineCase {
    const char* name;
    const char* file;
    const char* key;
    const char* expected;  // null: key absent
};

// Each row isolates one rule. For example, "A=" at the very end of the file with no line end gives
// no key, while "A=\n" gives the key A with an empty value.
const LineCase LineCases[] = {
    {"plain", "Width=800\n", "Width", "800"},
    {"name compared ignoring case", "width=800\n", "WIDTH", "800"},
    {"later line wins", "Speed=4\nSpeed=12\n", "Speed", "12"},
    {"space before equals is part of the name", "Width =800\n", "Width", nullptr},
    {"space after equals stays in the value", "Width= 800\n", "Width", " 800"},
    {"trailing blanks and controls removed", "Lang=fr \t\n", "Lang", "fr"},
    {"value keeps later equals signs", "Code=a=b\n", "Code", "a=b"},
    {"CR LF line ends", "Width=800\r\nHeight=600\r\n", "Height", "600"},
    {"line of two characters ignored", "Width=1\nA=", "A", nullptr},
    {"empty value kept", "A=\n", "A", ""},
    {"three characters make a key", "A=1\n", "A", "1"},
    {"section headers and comments ignored", "[Video]\n; note\nWidth=1024\n", "[Video]", nullptr},
    {"last line without line end", "Music=0", "Music", "0"},
};

class ConfigLines : public ::testing::TestWithParam<LineCase> {};

// Every row writes its own config.ini while its TempDir lives, so no row reads another row's file.
TEST_P(ConfigLines, ReadsKeysByTheLineRules) {
    TempDir dir;
    const LineCase& c = GetParam();
    TempDir::write("config.ini", c.file);
    ZevConfigFile config;
    ASSERT_TRUE(config.load("config.ini"));
    std::string value;
    if (c.expected) {
        ASSERT_TRUE(config.get(c.key, value));
        EXPECT_EQ(value, c.expected);
    } else {
        EXPECT_FALSE(config.get(c.key, value));
    }
}

// gtest names may hold only letters, digits and underscores, so each other character of the row's
// name becomes '_'; "later line wins" becomes later_line_wins.
INSTANTIATE_TEST_SUITE_P(Table, ConfigLines, ::testing::ValuesIn(LineCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(ConfigFile, NulInsideTheFileEndsOnlyThatLine) {
    TempDir dir;
    // The explicit length 9 keeps the NUL inside the string; without it the constructor would stop
    // at "A=1". Both A and B must be found, so the NUL ends only line A.
    TempDir::write("config.ini", std::string("A=1\0B=22\n", 9));
    ZevConfigFile config;
    ASSERT_TRUE(config.load("config.ini"));
    std::string value;
    EXPECT_TRUE(config.get("A", value));
    EXPECT_TRUE(config.get("B", value));
    EXPECT_EQ(value, "22");
}

// Written back as read: the keys in their order (it used to flip on every run) and the comment
// and section lines where they stood; short lines, which are no keys, are dropped.
TEST(ConfigFile, SaveKeepsTheOrderReadAndTheCommentLines) {
    TempDir dir;
    // Holds a comment, a key, an empty line, the one-character line "x", a header, a key and a
    // final "A=" with no line end. The expected output drops the empty line, the "x" line and
    // "A=".
    TempDir::write("config.ini", "; comment\nWidth=800\n\nx\n[Screen]\nheight=600\nA=");
    ZevConfigFile config;
    ASSERT_TRUE(config.load("config.ini"));
    // set matches the name ignoring case but keeps the name as written, which is why the output
    // still says "height=768".
    EXPECT_TRUE(config.set("HEIGHT", "768"));
    // A key that is not in the file is refused and adds no line, so Music is absent from the
    // output.
    EXPECT_FALSE(config.set("Music", "1"));
    ASSERT_TRUE(config.save("out.ini"));
    const char* expected = "; comment\nWidth=800\n[Screen]\nheight=768\n";
    EXPECT_EQ(TempDir::read("out.ini"), expected);
    // Loading the written file and saving it again must give the same bytes.
    ASSERT_TRUE(config.load("out.ini"));
    ASSERT_TRUE(config.save("again.ini"));
    EXPECT_EQ(TempDir::read("again.ini"), expected) << "the same from run to run";
}

// A key written twice keeps its last line's value, run after run: the file is written back
// with the key once.
TEST(ConfigFile, KeyWrittenTwiceKeepsItsValueFromRunToRun) {
    TempDir dir;
    // "Speed" and "speed" are one key when case is ignored, so keyCount counts two keys: that one
    // and Width.
    TempDir::write("config.ini", "Speed=4\nWidth=800\nspeed=8\n");
    for (int run = 0; run < 3; ++run) {
        ZevConfigFile config;
        ASSERT_TRUE(config.load("config.ini"));
        std::string value;
        ASSERT_TRUE(config.get("Speed", value));
        EXPECT_EQ(value, "8") << "run " << run;
        EXPECT_EQ(config.keyCount(), 2u);
        // Saves over the file it read, so each later run reads the written-back file.
        ASSERT_TRUE(config.save("config.ini"));
    }
    // "peed=4" matches either spelling of the name, so no line still holding the value 4 may
    // survive.
    EXPECT_EQ(TempDir::read("config.ini").find("peed=4"), std::string::npos);
}

TEST(ConfigFile, MissingFileGoesToTheErrorReporter) {
    TempDir dir;
    // With the error mode off, the failed load must show up through errorReported. The mode is set
    // back to true at the end so later tests run under the usual mode.
    setErrorMode(false);
    ZevConfigFile config;
    EXPECT_FALSE(config.load("config.ini"));
    EXPECT_TRUE(errorReported());
    setErrorMode(true);
}

TEST(ConfigFile, UnwritablePathFailsWithoutTouchingKeys) {
    TempDir dir;
    TempDir::write("config.ini", "Width=800\n");
    ZevConfigFile config;
    ASSERT_TRUE(config.load("config.ini"));
    // The directory does not exist, so save fails, and the loaded keys must still answer get.
    EXPECT_FALSE(config.save("no/such/dir/config.ini"));
    std::string value;
    EXPECT_TRUE(config.get("Width", value));
}

struct IniCase {
    const char* name;
    const char* section;
    const char* key;
    size_t size;
    const char* expected;
};

// Covers spaces inside the brackets and around a key, a second spelling of a key, a second [path]
// section after another section, and a key commented out with ';'.
const char* const IniText =
    "; game settings\n"
    "[ Path ]\n"
    "  GamePath = /home/player/quorvane/  \n"
    "gamepath=second\n"
    "[Other]\n"
    "Key=other\n"
    "[path]\n"
    "Extra=from a second Path section\n"
    "[Colours]\n"
    "Top=1,0.5,0\n"
    ";Bottom=0,0,0\n";

// size is the buffer length passed to the reader: 4 leaves room for "1,0", three characters plus
// the terminator.
const IniCase IniCases[] = {
    {"trimmed and case-insensitive", "PATH", "GAMEPATH", 64, "/home/player/quorvane/"},
    {"first key of the section wins", "Path", "gamepath", 64, "/home/player/quorvane/"},
    {"only the first matching section counts", "Path", "Extra", 64, "fallback"},
    {"other section", "other", "key", 64, "other"},
    {"commented key absent", "Colours", "Bottom", 64, "fallback"},
    {"missing section", "Nowhere", "Top", 64, "fallback"},
    {"value cut to the buffer", "Colours", "Top", 4, "1,0"},
};

class IniLookup : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniLookup, FindsValuesLikeTheProfileApi) {
    TempDir dir;
    TempDir::write("game.ini", IniText);
    const IniCase& c = GetParam();
    char out[64];
    // The buffer always has 64 bytes; c.size tells readIniString how many of them it may use.
    readIniString("game.ini", c.section, c.key, "fallback", out, c.size);
    EXPECT_STREQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IniLookup, ::testing::ValuesIn(IniCases));

TEST(IniFile, MissingFileGivesTheDefault) {
    TempDir dir;
    char out[16];
    readIniString("absent.ini", "Path", "GamePath", "./", out, sizeof out);
    EXPECT_STREQ(out, "./");
}

TEST(Settings, OptionValuesSetTheirSettings) {
    // Each case pairs an option value with a pointer to the Settings member it must change and the
    // value expected in that member.
    struct Case {
        int value;
        int Settings::*field;
        int expected;
    } cases[] = {{33, &Settings::difficulty, 2}, {50, &Settings::reflect, 1},   {71, &Settings::mipmapping, 0},
                 {84, &Settings::speed, 2},      {91, &Settings::music, 0},     {93, &Settings::sound, 0},
                 {105, &Settings::langLevel, 5}, {212, &Settings::shadow, 2},   {220, &Settings::cartoon, 1},
                 {233, &Settings::detailLetter, 3}};
    for (const Case& c : cases) {
        // Config goes back to its defaults before each value, so only that value's change is
        // checked.
        Config = Settings{};
        int w = 0, h = 0;
        EXPECT_TRUE(applyOptionValue(c.value, w, h)) << c.value;
        EXPECT_EQ(Config.*(c.field), c.expected) << c.value;
    }
    int w = 0, h = 0;
    // Value 42 sets the screen size through w and h instead of a Settings field. Value 99 is not
    // an option, so the call returns false.
    EXPECT_TRUE(applyOptionValue(42, w, h));
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_FALSE(applyOptionValue(99, w, h));
}

TEST(Settings, ParseColourKeepsOldValuesOnBadText) {
    float c[3] = {0.1f, 0.2f, 0.3f};
    // "oops" does not parse, so all three components keep their values; "1,0.5,0.25" then replaces
    // them.
    parseColour("oops", c);
    EXPECT_FLOAT_EQ(c[1], 0.2f);
    parseColour("1,0.5,0.25", c);
    EXPECT_FLOAT_EQ(c[1], 0.5f);
}

}  // namespace
