// Level sets: the parser on its own, and a switch of the running level set to the
// fuzzed file (the options menu's "Langage" change). An accepted set must be well formed and
// survive a save/load round trip; a refused one must leave the running set and its slot as
// they were.
#include <algorithm>
#include <cstring>

#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "fuzz_support.h"
#include "game/level_file.h"

namespace {

// Builds a byte image of a set so two sets can be compared with ==: the output of
// serializeLevelFile, then letterCount as two bytes with the low byte first, then the letters as
// raw 16-bit values. For example, a letterCount of 300 adds 0x2C, 0x01.
std::vector<uint8_t> serialized(const LevelSetRecord& set) {
    std::vector<uint8_t> out;
    serializeLevelFile(set, out);
    out.push_back(static_cast<uint8_t>(set.letterCount & 0xFF));
    out.push_back(static_cast<uint8_t>(set.letterCount >> 8));
    const uint8_t* letters = reinterpret_cast<const uint8_t*>(set.letters);
    out.insert(out.end(), letters, letters + sizeof(uint16_t) * static_cast<size_t>(set.letterCount));
    return out;
}

// Checks the invariants that any set the parser or switchLevelSet accepts must keep. A failed
// QV_CHECK ends the run, so a malformed accepted set is reported and not returned.
void checkWellFormed(const LevelSetRecord& set) {
    QV_CHECK(set.count == set.levels.size(), "count and levels agree");
    QV_CHECK(set.letterCount >= 0 && set.letterCount <= MaxLetterSet, "letter count in range");
    // The binary_search further down depends on this sorted order.
    QV_CHECK(std::is_sorted(set.letters, set.letters + set.letterCount), "letter set sorted");
    for (const LevelRecord& level : set.levels) {
        QV_CHECK(level.width >= 1 && level.width <= static_cast<uint32_t>(MaxGridSize), "width");
        QV_CHECK(level.height >= 1 && level.height <= static_cast<uint32_t>(MaxGridSize), "height");
        QV_CHECK(level.wordCount <= static_cast<uint32_t>(MaxWords), "word count");
        for (uint32_t y = 0; y < level.height; ++y)
            for (uint32_t x = 0; x < level.width; ++x) {
                uint8_t c = level.cells[y][x];
                // Only these cell codes pass: any value below 16, plus 20 and 22.
                QV_CHECK(c < 16 || c == 20 || c == 22, "cell code");
            }
        for (uint32_t w = 0; w < level.wordCount; ++w) {
            const WordRecord& word = level.words[w];
            QV_CHECK(word.length <= static_cast<uint32_t>(MaxWordLength) && word.direction <= 1, "word fields");
            // Direction 1 runs along x; any other value runs along y. For example, a word at x=3
            // with length 5 ends at 8, which fits a width of 8 but not a width of 7.
            uint32_t end = (word.direction == 1 ? word.x : word.y) + word.length;
            QV_CHECK(word.x < level.width && word.y < level.height &&
                         end <= (word.direction == 1 ? level.width : level.height),
                     "word inside the grid");
            for (uint32_t k = 0; k < word.length; ++k)
                QV_CHECK(std::binary_search(set.letters, set.letters + set.letterCount, word.text[k]),
                         "every word letter is in the letter set");
        }
    }
}

}  // namespace

// Sets up two slots, the real English set in slot 0 and the fuzzed file in slot 1. Every input's
// switch is judged against the English set, so the run aborts if it cannot load.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("data/level");
    fuzz::copyGameFile("data/level/english.lvl", "data/level/english.lvl");
    LevelSets = LevelSetSlots{};
    LevelSets.names[0].assign(u"English");
    LevelSets.files[0].assign(u"english.lvl");
    LevelSets.names[1].assign(u"Fuzzed");
    LevelSets.files[1].assign(u"fuzzed.lvl");
    LevelSets.count = 2;
    Config.lang = "en";
    Config.langLevel = 0;
    if (!loadConfiguredLevelSet()) {
        std::printf("fuzz_level_set: the real english.lvl does not load\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The parser alone.
    LevelSetRecord parsed;
    std::string error;
    // An accepted parse must hold its invariants and survive one serialize-and-parse round with
    // the same bytes. This includes the letter set, which serialized() appends.
    if (parseLevelFile(data, size, parsed, error)) {
        checkWellFormed(parsed);
        std::vector<uint8_t> once;
        serializeLevelFile(parsed, once);
        LevelSetRecord again;
        QV_CHECK(parseLevelFile(once.data(), once.size(), again, error), "a saved set loads again: " + error);
        QV_CHECK(serialized(again) == serialized(parsed), "save/load round trip");
    } else {
        // A refused parse must leave the record empty and give a reason.
        QV_CHECK(parsed.levels.empty() && parsed.count == 0 && parsed.letterCount == 0, "a refused parse is empty");
        QV_CHECK(!error.empty(), "a refused parse says why");
    }

    // The running level set switched to the fuzzed file.
    std::vector<uint8_t> before = serialized(LevelSet);
    fuzz::writeFile("data/level/fuzzed.lvl", data, size);
    // An accepted switch must move the slot to 1 and give a playable, well-formed set. Switching
    // back to slot 0 must then reproduce the English set byte for byte, so the next input starts
    // from the same state.
    if (switchLevelSet(1)) {
        QV_CHECK(Config.langLevel == 1, "the switch took");
        QV_CHECK(LevelSet.count >= static_cast<uint32_t>(GameLevels), "a playable set has a game's levels");
        checkWellFormed(LevelSet);
        QV_CHECK(switchLevelSet(0), "the real set loads back");
        QV_CHECK(serialized(LevelSet) == before, "the real set loads back the same");
    } else {
        // A refused switch must leave both the configured slot and the running set untouched.
        QV_CHECK(Config.langLevel == 0, "a refused set leaves the slot");
        QV_CHECK(serialized(LevelSet) == before, "a refused set leaves the running set as it was");
    }
    return 0;
}
