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
// Only proven figures (the fewest moves, which every correct solver agrees on) decide what is
// kept; the budget only decides how long the solver may try to prove them.
struct GeneratorSettings {
    int kept = 2;            // candidates per level that pass every rule, the best of them kept
    int layoutTries = 300;   // layouts tried per level and pass at most, to find those candidates
    int seeds = 3;           // seeded starts per difficulty
    SolverBudget budget{10000, 25000, true};  // per start on the first four levels, more later
    bool verbose = false;    // one line per candidate on standard error
    int levels = GameLevels; // levels made, from the first: fewer for a quick look at the start of a set
};

// What the solver says of one level: the starts at Normal (Easy starts are the same
// positions), their fewest moves proven, and at Hard (with decoys), only solved; and the
// score the generator ranks candidates by.
struct LevelJudgement {
    LevelFigures normal, hard;
    int restingLetters = 0;  // letters of the solved layout with a wall beside them
    double score = 0;
};

enum CandidateVerdict {
    CandidateKept,
    CandidateBroken,
    CandidateUnsolved,
    CandidateUnproven,
    CandidateTooShort,
    CandidateTooLong,
    CandidateVerdicts
};

// Words per level, and the least and most median moves (Normal) a level may need at each
// place (the least also rises above the level before).
extern const int GeneratedWordCounts[GameLevels];
extern const int MinimumPar[GameLevels];
extern const int MaximumPar[GameLevels];
// How far one start's fewest moves may stray outside its place's range.
extern const int StartLeeway;

// Judges level `index` of `set` as a candidate for place `index`: the play checks (sizes,
// words, no accidental word, transforms, scramble), then the solver from seeds 1..seeds at
// Normal, whose fewest moves must be proven, then at Hard, which must only be solved; it stops
// at the first start that fails. Broken when a check fails, Unsolved when a start is not
// solved, Unproven when a Normal start's fewest moves are not proven within the budget,
// TooShort when the median at Normal is below `minimumPar` (or one start below it by more than
// StartLeeway), TooLong when it is above MaximumPar of the place or above both minimumPar + 1
// and the place's target (or one start above that by more than StartLeeway); `why` says which.
// Uses the Board and LevelSet (LevelSet is left holding `set`).
CandidateVerdict judgeCandidate(const LevelSetRecord& set, int index, int minimumPar, const GeneratorSettings& settings,
                                LevelJudgement& judgement, std::string& why);
// The score of a judged candidate at place `index` (higher is better): close to the target
// moves of its place, steady over seeds, words resting on walls (proven figures only).
double scoreCandidate(int index, const LevelJudgement& judgement);

struct GeneratedLevel {
    std::string theme;
    LevelJudgement judgement;
    int layouts = 0;   // layouts tried
    int measured = 0;  // candidates that went to the solver
    int kept = 0;      // candidates that passed every rule
    int floor = 0;     // the least median moves asked of it (lower than planned after a pass found none)
    int rejected[CandidateVerdicts] = {};  // per verdict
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
