// The fixed texts of the interface, copied out of the language file at start-up, and the
// names and files of the level sets.
#pragma once
#include <string>

#include "app/base/wide_string.h"

#define QV_TEXT_KEYS(X)                                                                          \
    X(Game) X(Options) X(HighScores) X(About) X(Quit) X(Play) X(Load) X(Save) X(Back)             \
    X(Difficulty) X(Level) X(Resolution) X(Easy) X(Normal) X(Hard) X(ON) X(OFF) X(Name)            \
    X(Speed) X(Slow) X(VerySlow) X(Medium) X(Fast) X(VeryFast)                                    \
    X(Sound) X(Music) X(LoadGame) X(SaveGame) X(Empty) X(Yes) X(No) X(Code) X(Reflet) X(Moves)      \
    X(HighScores1) X(HighScores2) X(MipMapping)                                                   \
    X(DetailLettre) X(DetailMin) X(DetailLow) X(DetailNormal) X(DetailHigh) X(Next) X(Previous)    \
    X(Product) X(Programming) X(Additional) X(Graphisme)                                          \
    X(Langage) X(Francais) X(Anglais) X(Espagnole)                                                \
    X(Shadow) X(Cartoon) X(ShadowNone) X(ShadowFalse) X(ShadowReal)                               \
    X(MessageWord) X(MessageCode) X(MessageStart) X(MessageLevelWin) X(MessageGameWin)            \
    X(MessageTrySolved) X(MessageGameSaved) X(MessageSaveFailed) X(MessageLoadFailed)              \
    X(MessageShotFailed) X(SlotDamaged) X(SlotUnknownSet) X(LoadDamaged) X(LoadUnknownSet)          \
    X(MessageSettingsFailed)                                                                      \
    X(Hint) X(ParProven) X(ParBest) X(ParAt) X(ParOver) X(ParBeaten) X(HintsUsed) X(DeadEnd)        \
    X(FrameLimit) X(InterfaceLanguage) X(NextSet) X(SetLevel)                                     \
    X(Undos) X(Time) X(PromptContinue) X(MessageDemo) X(MessageCodeUnknown)                       \
    X(Ok) X(Copyright)                                                                            \
    X(Continue) X(Statistics) X(StatAttempts) X(StatSolves) X(StatBest) X(StatLast) X(StatPar)    \
    X(StatHints) X(StatTime)

enum TextId {
#define QV_TEXT_ENUM(name) Text##name,
    QV_TEXT_KEYS(QV_TEXT_ENUM)
#undef QV_TEXT_ENUM
    TextCount
};

// The language-file key of a text ("Game" for TextGame).
const char* textKey(TextId id);
// The text read for that key (empty before the language file is loaded).
const WideString& gameText(TextId id);
WideString& gameTextSlot(TextId id);
// The text of `id` with its first "%d" replaced by `number` and its first "%s" by `detail`
// (plain substitution: a language file cannot make it read anything else), as UTF-8.
std::string gameTextFilled(TextId id, int number, const std::string& detail = "");

const int MaxLevelSets = 16;
// Level sets named by the language file ("PravelLevelName%d" / "PravelLevel%d", from 1).
struct LevelSetSlots {
    WideString names[MaxLevelSets];
    WideString files[MaxLevelSets];
    int count = 0;
};
extern LevelSetSlots LevelSets;
