// The level generator: builds a level set of six levels from a word source, each level kept
// from many candidates by the solver's figures, so that difficulty rises through the set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/level_file.h"
#include "game/level_solver.h"
#include "game/word_source.h"

// How much work the generator spends; the figures it keeps are measured with these.
struct GeneratorSettings {
    int measured = 4;        // candidates per level that pass the checks and go to the solver
    int layoutTries = 400;   // layouts tried per level at most, to find those candidates
    int seeds = 2;           // seeded starts per difficulty
    SolverBudget budget{80000, 20000, true};
    bool verbose = false;    // one line per candidate on standard error
};

// What the solver says of one level: the starts at Normal (Easy starts are the same
// positions) and at Hard (with decoys), and the score the generator ranks candidates by.
struct LevelJudgement {
    LevelFigures normal, hard;
    int restingLetters = 0;  // letters of the solved layout with a wall beside them
    double score = 0;
};

enum CandidateVerdict { CandidateKept, CandidateBroken, CandidateUnsolved, CandidateTooShort, CandidateTooLong };

// Words per level, and the least and most median moves (Normal) a level may need at each
// place (the most grows with the least demanded, which rises with the level before).
extern const int GeneratedWordCounts[GameLevels];
extern const int MinimumPar[GameLevels];
extern const int MaximumPar[GameLevels];

// Judges level `index` of `set` as a candidate for place `index`: the play checks (sizes,
// words, no accidental word, transforms, scramble), then the solver from seeds 1..seeds at
// Normal and Hard. Broken when a check fails, Unsolved when a start is not solved at some
// difficulty, TooShort when the median at Normal is below `minimumPar`, TooLong when it is
// above twice that and above MaximumPar of the place; `why` says which.
// Uses the Board and LevelSet (LevelSet is left holding `set`).
CandidateVerdict judgeCandidate(const LevelSetRecord& set, int index, int minimumPar, const GeneratorSettings& settings,
                                LevelJudgement& judgement, std::string& why);
// The score of a judged candidate at place `index` (higher is better): close to the target
// moves of its place, steady over seeds, harder with decoys, words resting on walls.
double scoreCandidate(int index, const LevelJudgement& judgement);

struct GeneratedLevel {
    std::string theme;
    LevelJudgement judgement;
    int layouts = 0;   // layouts tried
    int measured = 0;  // candidates that went to the solver
    int rejected[5] = {0, 0, 0, 0, 0};  // per verdict
};

struct GeneratedSet {
    LevelSetRecord set;
    std::vector<GeneratedLevel> levels;
};

// Generates six levels from `source` with `seed`: level n gets GeneratedWordCounts[n] words
// of one theme, crossing or side by side, on a walled grid that grows with them. Codes are
// five capitals not in `usedCodes`; words in `usedWords` are taken only when a theme has too
// few others. The same source, seed, used lists and settings give the same set. Calls
// `progress` (if any) after each level. False with `error` when a level finds no candidate
// (`out` then holds the levels made before it).
bool generateLevelSet(const WordSource& source, uint64_t seed, const std::vector<std::string>& usedCodes,
                      const std::vector<std::u16string>& usedWords, const GeneratorSettings& settings,
                      GeneratedSet& out, std::string& error, void (*progress)(int level, const GeneratedLevel&) = nullptr);

// Re-tiles the walls of a level record as the game tiles them (uses the Board).
void retileLevel(LevelRecord& level);
