// Language files read by the start-up step (config.ini, the language file, font.ini)
// over texts already loaded from the real English file. A refused file leaves every interface
// text and the level-set slots as they were (the game then goes on in English); an accepted one
// gives each text the value the table finds for its key. A table loaded before keeps its entries when a later file is refused.
#include <cstring>

#include "app/base/game_texts.h"
#include "app/base/language_table.h"
#include "app/base/settings.h"
#include "fuzz_support.h"

namespace {

std::vector<std::u16string> texts() {
    std::vector<std::u16string> out;
    for (int i = 0; i < TextCount; ++i) out.push_back(gameText(static_cast<TextId>(i)).str());
    for (int i = 0; i < MaxLevelSets; ++i) {
        out.push_back(LevelSets.names[i].str());
        out.push_back(LevelSets.files[i].str());
    }
    out.push_back(std::u16string(1, static_cast<char16_t>(LevelSets.count)));
    return out;
}

LanguageTable English;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("data");
    fuzz::copyGameFile("data/text_en.txt", "data/text_en.txt");
    fuzz::copyGameFile("data/font.ini", "data/font.ini");
    fuzz::writeFile("config.ini", std::string("Width=800\nLang=en\n"));
    if (!readSettings() || !loadLanguageTable(English, "data/text_en.txt")) {
        std::printf("fuzz_language: the real English texts do not load\n");
        std::abort();
    }
    fuzz::writeFile("config.ini", std::string("Width=800\nLang=fz\n"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("data/text_fz.txt", data, size);
    std::vector<std::u16string> before = texts();
    bool started = readSettings();
    if (started && Config.lang != "fz") {
        // A language file that cannot be used falls back to English: the texts already shown.
        QV_CHECK(Config.lang == "en" && texts() == before, "a refused file falls back to the English texts");
    } else if (started) {
        LanguageTable table;
        QV_CHECK(loadLanguageTable(table, "data/text_fz.txt"), "the accepted file reads as a table");
        for (int i = 0; i < TextCount; ++i) {
            WideString value;
            QV_CHECK(findText(table, textKey(static_cast<TextId>(i)), value), "every key is in an accepted file");
            QV_CHECK(value.str() == gameText(static_cast<TextId>(i)).str(), "each text is its key's value");
        }
        QV_CHECK(LevelSets.count >= 0 && LevelSets.count <= MaxLevelSets, "level-set count");
        // Back to the real texts for the next input.
        fuzz::writeFile("config.ini", std::string("Width=800\nLang=en\n"));
        QV_CHECK(readSettings(), "the real texts load back");
        fuzz::writeFile("config.ini", std::string("Width=800\nLang=fz\n"));
    } else {
        QV_CHECK(texts() == before, "a refused file leaves the texts and level sets as they were");
    }

    size_t entries = English.entries.size();
    if (!loadLanguageTable(English, "data/text_fz.txt")) {
        QV_CHECK(English.loaded && English.entries.size() == entries && English.path == "data/text_en.txt",
                 "a refused file leaves the table as it was");
    } else {
        QV_CHECK(loadLanguageTable(English, "data/text_en.txt") && English.entries.size() == entries, "reload");
    }
    return 0;
}
