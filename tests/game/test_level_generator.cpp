// The level generator: word sources and their dictionary check, the rejection rules on
// hand-made candidates, and a generated set made twice the same.
#include <gtest/gtest.h>

#include <cstring>

#include "app/base/wide_string.h"
#include "game/level_generator.h"
#include "game/word_source.h"
#include "level_source.h"

namespace {

const char* Words =
    "language en\n"
    "; a comment\n"
    "theme weather\nrain snow wind fog cloud\nhail mist\n"
    "theme animals\ncat dog cow pig owl\n"
    "never\nkill\n";

TEST(WordSource, ReadsThemesInCapitalsAndTheNeverList) {
    WordSource source;
    std::string error;
    ASSERT_TRUE(parseWordSource(Words, source, error)) << error;
    EXPECT_EQ(source.language, "en");
    ASSERT_EQ(source.themes.size(), 2u);
    EXPECT_EQ(source.themes[0].name, "weather");
    EXPECT_EQ(source.themes[0].words.size(), 7u);
    EXPECT_EQ(source.themes[0].words[4], u"CLOUD");
    ASSERT_EQ(source.never.size(), 1u);
    EXPECT_EQ(source.never[0], u"KILL");
}

TEST(WordSource, AccentedSmallLettersBecomeAccentedCapitals) {
    WordSource source;
    std::string error;
    ASSERT_TRUE(parseWordSource("language es\ntheme año\nniño piña año sol mar\n", source, error)) << error;
    EXPECT_EQ(source.themes[0].words[0], u"NIÑO");
}

TEST(WordSource, RefusesWhatTheGeneratorCannotUse) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"theme a\ncat dog cow pig owl\n", "no 'language' line"},
        {"language en\ncat\n", "line 2: a word before the first 'theme'"},
        {"language en\ntheme a\ncat dog cow pig ox\n", "line 3: 'ox' is not 3 to 8 small letters"},
        {"language en\ntheme a\ncat dog cow pig elephants\n", "line 3: 'elephants' is not 3 to 8 small letters"},
        {"language en\ntheme a\ncat Dog cow pig owl\n", "line 3: 'Dog' is not 3 to 8 small letters"},
        {"language en\ntheme a\ncat dog cow pig cat\n", "line 3: 'cat' is given twice"},
        {"language en\ntheme a\ncat dog cow pig owl\nnever\nfox\ntheme b\nfox hen bee ant elk\n", "line 7: 'fox' is given twice"},
        {"language en\ntheme a\ncat dog cow pig\n", "theme 'a' has fewer than five words"},
    };
    for (const Case& c : cases) {
        WordSource source;
        std::string error;
        EXPECT_FALSE(parseWordSource(c.text, source, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(WordSource, AMisspelledWordFailsTheDictionaryCheck) {
    WordSource source;
    std::string error;
    ASSERT_TRUE(parseWordSource("language en\ntheme a\ncat dog cow pigg owl\n", source, error));
    const std::string dictionary = "cat\ndog\ncow\npig\nowl\nOwl's\n";
    EXPECT_FALSE(checkWordsInDictionary(source, dictionary, error));
    EXPECT_EQ(error, "'pigg' (theme a) is not in the dictionary");
    ASSERT_TRUE(parseWordSource("language en\ntheme a\ncat dog cow pig owl\n", source, error));
    EXPECT_TRUE(checkWordsInDictionary(source, dictionary, error)) << error;
}

// A set of six copies of one hand-made level, judged at place `place`.
CandidateVerdict judge(const char* grid, const char* words, int place, int minimumPar, std::string& why,
                       LevelJudgement& judgement) {
    std::string level = std::string("level\ncode ABCDA\ngrid\n") + grid + "end\n" + words;
    std::string text;
    for (int i = 0; i < GameLevels; ++i) {
        std::string one = level;
        one[one.find("ABCDA") + 4] = static_cast<char>('A' + i);
        text += one;
    }
    static LevelSetRecord set;
    std::string error;
    EXPECT_TRUE(parseLevelSource(text, set, error)) << error;
    GeneratorSettings settings;
    settings.seeds = 2;
    return judgeCandidate(set, place, minimumPar, settings, judgement, why);
}

const char* Open =
    "#########\n"
    "#.......#\n"
    "#..CAT..#\n"
    "#..###..#\n"
    "#.......#\n"
    "#..DOG..#\n"
    "#.......#\n"
    "#########\n";
const char* OpenWords = "word CAT 3 2 across\nword DOG 3 5 across\n";

TEST(LevelGenerator, KeepsAFairCandidateAndScoresIt) {
    std::string why;
    LevelJudgement j;
    EXPECT_EQ(judge(Open, OpenWords, 0, 2, why, j), CandidateKept) << why;
    EXPECT_EQ(j.normal.solved, 2);
    EXPECT_EQ(j.hard.solved, 2);
    EXPECT_GT(j.normal.medianMoves, 0);
    EXPECT_EQ(j.restingLetters, 3);  // CAT on its wall
    EXPECT_DOUBLE_EQ(j.score, scoreCandidate(0, j));
}

TEST(LevelGenerator, RejectsAnAccidentalWord) {
    // TAC read backwards is no word, but CAT stands twice: once as placed, once down the left.
    const char* grid =
        "#########\n"
        "#.C.....#\n"
        "#.A.....#\n"
        "#.TCAT..#\n"
        "#..###..#\n"
        "#..DOG..#\n"
        "#.......#\n"
        "#########\n";
    std::string why;
    LevelJudgement j;
    EXPECT_EQ(judge(grid, "word CAT 3 3 across\nword DOG 3 5 across\n", 0, 2, why, j), CandidateBroken);
    EXPECT_NE(why.find("more than once"), std::string::npos) << why;
}

// Two words whose first start needs 8 moves: too many for a first level asked at least 2 (the
// window reaches the place's target, 5) and still for one asked at least 6 (one above that
// floor, but no more than the place's most, 7).
const char* Pots =
    "########\n"
    "#......#\n"
    "#.OLLA##\n"
    "#..##..#\n"
    "#.MESA##\n"
    "#.###..#\n"
    "########\n";
const char* PotsWords = "word OLLA 2 2 across\nword MESA 2 4 across\n";

TEST(LevelGenerator, RejectsAParOutsideTheWindowOfItsPlace) {
    struct Case {
        const char *grid, *words;
        int place, minimumPar;
        CandidateVerdict verdict;
        const char* why;
    } cases[] = {
        {Open, OpenWords, 0, 2, CandidateKept, ""},
        {Open, OpenWords, 5, 60, CandidateTooShort, "fewer than 60 for its place"},
        {Pots, PotsWords, 0, 2, CandidateTooLong, "solved in 8 moves, more than 5 for its place"},
        {Pots, PotsWords, 0, 6, CandidateTooLong, "solved in 8 moves, more than 7 for its place"},
    };
    for (const Case& c : cases) {
        std::string why;
        LevelJudgement j;
        EXPECT_EQ(judge(c.grid, c.words, c.place, c.minimumPar, why, j), c.verdict) << c.why << ": " << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(LevelGenerator, RejectsStartsTheSolverCannotSolveOrProve) {
    // With no room for the search no start is solved; with room to find a solution but none to
    // prove it the fewest, the start is not proven, and its moves could be any solver's.
    static LevelSetRecord set;
    std::string text, error;
    for (int i = 0; i < GameLevels; ++i)
        text += std::string("level\ncode ABCD") + static_cast<char>('A' + i) + "\ngrid\n" + Open + "end\n" + OpenWords;
    ASSERT_TRUE(parseLevelSource(text, set, error)) << error;
    struct Case {
        SolverBudget budget;
        CandidateVerdict verdict;
        const char* why;
    } cases[] = {
        {{1, 0, false}, CandidateUnsolved, "Normal start 1 not solved"},
        {{20000, 1, true}, CandidateUnproven, "not proven fewest"},
    };
    for (const Case& c : cases) {
        GeneratorSettings settings;
        settings.seeds = 2;
        settings.budget = c.budget;
        LevelJudgement j;
        EXPECT_EQ(judgeCandidate(set, 3, 2, settings, j, error), c.verdict) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(LevelGenerator, TheSameSourceAndSeedGiveTheSameSet) {
    WordSource source;
    std::string error;
    ASSERT_TRUE(parseWordSource("language en\ntheme animals\ncat dog cow pig owl ant bee elk hen yak ram\n"
                                "theme kitchen\npan pot cup mug jar lid tin urn\n",
                                source, error));
    // The first three levels: the later ones ask more moves than short words on small boards
    // give, and every layout tried for them costs solver work without saying more.
    GeneratorSettings settings;
    settings.kept = 1;
    settings.seeds = 1;
    settings.layoutTries = 30;
    settings.levels = 3;
    settings.budget = SolverBudget{5000, 5000, true};
    static GeneratedSet first, second;
    std::vector<std::string> codes = {"AAAAA"};
    std::string again;
    ASSERT_TRUE(generateLevelSet(source, 7, codes, {}, settings, first, error)) << error;
    ASSERT_TRUE(generateLevelSet(source, 7, codes, {}, settings, second, again)) << again;
    ASSERT_EQ(first.levels.size(), 3u);
    ASSERT_EQ(first.set.count, 3u);
    EXPECT_EQ(formatLevelSource(first.set), formatLevelSource(second.set));
    for (const LevelRecord& level : first.set.levels) EXPECT_NE(std::string(level.code, 5), "AAAAA");
    for (size_t i = 0; i < first.levels.size(); ++i)
        EXPECT_EQ(first.set.levels[i].wordCount, static_cast<uint32_t>(GeneratedWordCounts[i]));
}

}  // namespace
