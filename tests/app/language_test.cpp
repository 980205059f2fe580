// The UTF-16 language table and the start-up step that reads settings, texts and styles.
#include <gtest/gtest.h>

#include "app/base/game_texts.h"
#include "app/base/language_table.h"
#include "app/base/settings.h"
#include "temp_dir.h"

// Defined outside the anonymous namespace so it matches the global declaration in temp_dir.h. It
// writes the FF FE mark, then each UTF-16 code unit low byte first. For example "A" (0x0041)
// becomes 41 00, so "Ok" gives FF FE 4F 00 6B 00.
std::string utf16File(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t unit : utf8ToUtf16(utf8)) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    }
    return out;
}

namespace {

// A language file holding every key the interface reads, plus `extra` lines.
std::string completeLanguage(const std::string& extra) {
    std::string text;
    // Key i gets the value "T" followed by i, so a test can predict every text: gameText of id i
    // must read "T<i>". TextGame is id 0, which is why "T0" stands for it further down.
    for (int i = 0; i < TextCount; ++i) text += std::string(textKey(static_cast<TextId>(i))) + "=T" + std::to_string(i) + "\n";
    return text + extra;
}

// The file is written as lang.txt in the current directory, which is the test's TempDir. A failed
// load is recorded but the lookup still goes on. "<absent>" is returned when findText finds no
// such key.
std::string lookup(const std::string& file, const char* key) {
    TempDir::write("lang.txt", file);
    LanguageTable table;
    EXPECT_TRUE(loadLanguageTable(table, "lang.txt"));
    WideString value;
    if (!findText(table, key, value)) return "<absent>";
    return value.utf8();
}

// The cases pin the line rules. The key is everything before the first '=', spaces included, so
// "Game " matches and "Game" does not. Further '=' signs belong to the value, and a CR before the
// LF is dropped. The first of two equal keys wins, and keys are case-sensitive. A line with no '='
// is skipped, and non-ASCII text survives. A tab ends the value, and a last line with no line end
// is still read.
TEST(LanguageTable, LinesFollowTheKeyValueRules) {
    TempDir dir;
    struct Case {
        const char* text;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Game=Partie\n", "Game", "Partie"},
        {"Game =Partie\n", "Game", "<absent>"},
        {"Game =Partie\n", "Game ", "Partie"},
        {"Code=a=b\n", "Code", "a=b"},
        {"Back=Retour\r\n", "Back", "Retour"},
        {"Quit=First\nQuit=Second\n", "Quit", "First"},
        {"quit=lower\n", "Quit", "<absent>"},
        {"Title\nOk=fine\n", "Ok", "fine"},
        {"Crédits=Été\n", "Crédits", "Été"},
        {"Tab=a\tb\n", "Tab", "a"},
        {"Last=no line end", "Last", "no line end"},
    };
    // Each case is written as a UTF-16LE file, and its text labels any failure.
    for (const Case& c : cases) EXPECT_EQ(lookup(utf16File(c.text), c.key), c.expected) << c.text;
}

// A file with no UTF-16 mark is refused with the one stderr line. A missing file is refused too,
// as is a one-byte file that is too short to hold a mark.
TEST(LanguageTable, MarkIsChecked) {
    TempDir dir;
    LanguageTable table;
    TempDir::write("utf8.txt", "Game=Partie\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadLanguageTable(table, "utf8.txt"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "utf8.txt : Not a Unicode UTF16 File\n");
    EXPECT_FALSE(loadLanguageTable(table, "absent.txt"));
    TempDir::write("one.txt", "\xFF");
    EXPECT_FALSE(loadLanguageTable(table, "one.txt"));
}

// The same text is built big-endian: the FE FF mark, then the two bytes of each unit swapped.
TEST(LanguageTable, BigEndianFilesAreReadAsWritten) {
    TempDir dir;
    std::string le = utf16File("Ok=Sure\n");
    std::string be = "\xFE\xFF";
    // The loop starts at 2 to skip the little-endian mark. The i + 1 bound keeps both bytes of a
    // pair in range, so 4F 00 becomes 00 4F.
    for (size_t i = 2; i + 1 < le.size(); i += 2) {
        be.push_back(le[i + 1]);
        be.push_back(le[i]);
    }
    EXPECT_EQ(lookup(be, "Ok"), "Sure");
}

TEST(LanguageTable, TruncatedFileEndsCleanly) {
    TempDir dir;
    std::string file = utf16File("Ok=Sure\nNext=Suiv");
    // The byte removed is the high byte of 'v', so only "Sui" survives.
    file.pop_back();  // an odd byte count: the half unit at the end is dropped
    EXPECT_EQ(lookup(file, "Next"), "Sui");
}

// The TempDir member is built with the fixture, before SetUp runs. SetUp's writes therefore land
// in the scratch directory, which is removed after TearDown.
class StartupTexts : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir("data", 0755);
        // Speed=0 is expected back as 1. With no Height line the height comes out as 480.
        TempDir::write("config.ini", "Speed=0\nwidth=800\nLang=en\n");
        TempDir::write("data/font.ini", "[FontMenuBig]\nFont=data/menu.ttf\nSize=22\nColorTop=1,0.5,0\nShadowOffset=2,3\n");
    }
    TempDir dir;
};

TEST_F(StartupTexts, ReadsSettingsTextsLevelSetsAndStyles) {
    // There is no third pair, yet the scan goes on to the fourth. Three sets are counted, stored
    // from index 0 in file order.
    TempDir::write("data/text_en.txt",
                   utf16File(completeLanguage("PravelLevelName1=French\nPravelLevel1=french.lvl\n"
                                              "PravelLevelName2=English\nPravelLevel2=english.lvl\n"
                                              "PravelLevelName4=Gap\nPravelLevel4=gap.lvl\n")));
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(Config.speed, 1);
    EXPECT_EQ(Config.width, 800);
    EXPECT_EQ(Config.height, 480);
    EXPECT_EQ(Config.detailLetter, 2);
    EXPECT_EQ(gameText(TextCopyright).utf8(), "T" + std::to_string(TextCopyright));
    EXPECT_EQ(LevelSets.count, 3);
    EXPECT_EQ(LevelSets.files[1].utf8(), "english.lvl");
    const FontStyle& menu = FontStyles[FontMenuBig];
    EXPECT_EQ(menu.font, "data/menu.ttf");
    EXPECT_EQ(menu.size, 22);
    EXPECT_FLOAT_EQ(menu.colorTop[1], 0.5f);
    // The font file has no ColorBottom line, yet the first channel of colorBottom reads 1.0.
    EXPECT_FLOAT_EQ(menu.colorBottom[0], 1.0f);
    EXPECT_EQ(menu.shadowOffset[1], 3);
    // FontGameBig has no section in font.ini and still comes out with size 8.
    EXPECT_EQ(FontStyles[FontGameBig].size, 8);
}

// The frame cap: 60 when the key is absent, none when 0 or negative, held within 15..1000.
TEST_F(StartupTexts, FrameLimitKeyIsKeptWithinReason) {
    TempDir::write("data/text_en.txt", utf16File(completeLanguage("")));
    // From the cases: an absent key gives 60, zero or below gives 0, and other values are clamped
    // to 15..1000. For example 5 becomes 15 and 100000 becomes 1000.
    const struct {
        const char* line;
        int fps;
    } cases[] = {{"", 60}, {"FrameLimit=0\n", 0}, {"FrameLimit=-5\n", 0}, {"FrameLimit=5\n", 15},
                 {"FrameLimit=75\n", 75}, {"FrameLimit=100000\n", 1000}};
    for (const auto& c : cases) {
        // Each case overwrites SetUp's config.ini. Lang=en keeps data/text_en.txt as the language
        // file.
        TempDir::write("config.ini", std::string("Lang=en\n") + c.line);
        ASSERT_TRUE(readSettings());
        EXPECT_EQ(Config.frameLimit, c.fps) << c.line;
    }
}

// Keys are read in id order and reading stops at the first one missing. Game and Options are
// present, so the message names HighScores alone.
TEST_F(StartupTexts, MissingKeyStopsAtTheFirstOne) {
    TempDir::write("data/text_en.txt", utf16File("Game=Game\nOptions=Options\n"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readSettings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't read Key 'HighScores' in langage File data/text_en.txt\n");
}

TEST_F(StartupTexts, MissingLanguageFile) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readSettings());
    // Unlike the missing-key message, this one ends with no newline.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Langage File data/text_en.txt not found");
}

// Only keys already in config.ini are written, in their order. The changed music setting has no
// line there, so it is not added. Speed comes back as its corrected value, 1.
TEST_F(StartupTexts, WriteBackKeepsOnlyThePresentKeys) {
    TempDir::write("data/text_en.txt", utf16File(completeLanguage("")));
    ASSERT_TRUE(readSettings());
    Config.music = 0;
    Config.width = 1280;
    ASSERT_TRUE(writeSettings());
    EXPECT_EQ(TempDir::read("config.ini"), "Speed=1\nwidth=1280\nLang=en\n");
}

// Loading texts is all or nothing. A language file refused for one missing key must not touch the
// texts or level sets of the earlier good load.
TEST_F(StartupTexts, ARefusedLanguageFileLeavesTheTextsAndLevelSetsAsTheyWere) {
    TempDir::write("data/text_en.txt", utf16File(completeLanguage("PravelLevelName1=French\nPravelLevel1=french.lvl\n")));
    ASSERT_TRUE(readSettings());
    ASSERT_EQ(gameText(TextGame).utf8(), "T0");
    // Every key but the last, with other texts and another level set.
    std::string text;
    // The i + 1 bound leaves out the last key, so the file fails only at its very end, after every
    // other text has been parsed.
    for (int i = 0; i + 1 < TextCount; ++i) text += std::string(textKey(static_cast<TextId>(i))) + "=U" + std::to_string(i) + "\n";
    TempDir::write("data/text_en.txt", utf16File(text + "PravelLevelName1=Other\nPravelLevel1=o.lvl\nPravelLevelName2=X\n"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readSettings());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("Couldn't read Key '") + textKey(static_cast<TextId>(TextCount - 1)) +
                                                          "' in langage File data/text_en.txt\n");
    for (int i = 0; i < TextCount; ++i)
        EXPECT_EQ(gameText(static_cast<TextId>(i)).utf8(), "T" + std::to_string(i)) << textKey(static_cast<TextId>(i));
    // The second file's level set entries, French replaced by Other and a second name, are not
    // taken.
    EXPECT_EQ(LevelSets.count, 1);
    EXPECT_EQ(LevelSets.names[0].utf8(), "French");
    EXPECT_EQ(LevelSets.files[0].utf8(), "french.lvl");
}

// A value the options cannot give is brought to the nearest one they allow, with one line each
// (DetailLetter=100000 exhausted memory at the theme load, Speed=1000 crawled).
TEST_F(StartupTexts, SettingsOutsideWhatTheOptionsOfferAreBroughtIntoRange) {
    TempDir::write("data/text_en.txt", utf16File(completeLanguage("")));
    struct Case {
        const char* line;
        // A pointer to member lets one loop check whichever setting the case changes.
        int Settings::*field;
        int expected;
        const char* message;
    } cases[] = {
        {"DetailLetter=100000", &Settings::detailLetter, 3, "config.ini: DetailLetter=100000 is outside 0..3; using 3\n"},
        {"DetailLetter=-2", &Settings::detailLetter, 0, "config.ini: DetailLetter=-2 is outside 0..3; using 0\n"},
        {"Speed=1000", &Settings::speed, 16, "config.ini: Speed=1000 is outside 1..16; using 16\n"},
        {"Speed=0", &Settings::speed, 1, ""},  // below 1 has always meant 1
        {"Difficulty=7", &Settings::difficulty, 2, "config.ini: Difficulty=7 is outside 0..2; using 2\n"},
        {"Width=100000", &Settings::width, 1280, "config.ini: Width=100000 is outside 640..1280; using 1280\n"},
        {"Height=12", &Settings::height, 480, "config.ini: Height=12 is outside 480..1024; using 480\n"},
        {"Shadow=2", &Settings::shadow, 2, ""},
    };
    for (const Case& c : cases) {
        TempDir::write("config.ini", std::string(c.line) + "\nLang=en\n");
        testing::internal::CaptureStderr();
        // Each case starts from a fresh config.ini that holds the one setting and Lang=en.
        ASSERT_TRUE(readSettings()) << c.line;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.line;
        EXPECT_EQ(Config.*(c.field), c.expected) << c.line;
        // SettingsCorrected must be true exactly when a message was expected. An empty message, as
        // for Speed=0 or Shadow=2, means no correction is flagged.
        EXPECT_EQ(SettingsCorrected, *c.message != 0) << c.line;
    }
}

// A language that cannot be used falls back to English instead of ending every start, and the
// working value goes back into config.ini.
TEST_F(StartupTexts, AnUnusableLanguageFallsBackToEnglish) {
    TempDir::write("data/text_en.txt", utf16File(completeLanguage("")));
    // "xx" has no language file at all, and "de" has one that lacks keys. Both must fall back.
    TempDir::write("data/text_de.txt", utf16File("Game=Spiel\n"));  // incomplete
    for (const char* lang : {"xx", "de"}) {
        TempDir::write("config.ini", std::string("Lang=") + lang + "\nWidth=800\n");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(readSettings()) << lang;
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(std::string("config.ini: Lang=") + lang + " cannot be used"), std::string::npos) << said;
        EXPECT_EQ(Config.lang, "en");
        EXPECT_EQ(gameText(TextGame).utf8(), "T0");
        EXPECT_TRUE(SettingsCorrected);
        ASSERT_TRUE(writeSettings());
        // The corrected Lang value replaces the old one in place, and Width keeps its line and
        // position.
        EXPECT_EQ(TempDir::read("config.ini"), "Lang=en\nWidth=800\n");
    }
}

TEST(LanguageTable, ARefusedFileLeavesTheTableAsItWas) {
    TempDir dir;
    TempDir::write("good.txt", utf16File("Game=Jeu\n"));
    TempDir::write("utf8.txt", "Game=Play\n");
    LanguageTable table;
    ASSERT_TRUE(loadLanguageTable(table, "good.txt"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadLanguageTable(table, "utf8.txt"));
    EXPECT_FALSE(loadLanguageTable(table, "absent.txt"));
    // The call only ends the capture. The refusal messages are not checked here.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(table.loaded);
    EXPECT_EQ(table.path, "good.txt");
    WideString value;
    ASSERT_TRUE(findText(table, "Game", value));
    EXPECT_EQ(value.utf8(), "Jeu");
    // Loading the same file again must leave one entry, not two.
    ASSERT_TRUE(loadLanguageTable(table, "good.txt"));
    EXPECT_EQ(table.entries.size(), 1u) << "a reload replaces, it does not append";
}

}  // namespace
