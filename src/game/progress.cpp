// What the game keeps of the player's progress at the natural moments of play.
#include "game/progress.h"

#include "app/base/app_state.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "game/saved_game.h"
#include "game/statistics.h"

namespace {

// A gap between two play frames longer than this was not spent playing.
const uint32_t LongestPlayFrameMs = 1000;

struct PlayClock {
    bool running = false;
    uint32_t lastFrame = 0;
    uint32_t hintsCounted = 0;
} Clock;

bool keepsProgress() { return !AppState.attractMode && !AppState.editorTest; }

// The hints taken in the level being played, as the play state counts them.
uint32_t hintsTaken() { return AppState.hintsUsed > 0 ? static_cast<uint32_t>(AppState.hintsUsed) : 0; }

// The par of the start being played: 0 while unknown.
uint32_t levelPar(bool& proven) {
    proven = AppState.levelPar >= 0 && AppState.levelParProven;
    return AppState.levelPar > 0 ? static_cast<uint32_t>(AppState.levelPar) : 0;
}

void restartClock() {
    Clock.running = false;
    Clock.hintsCounted = hintsTaken();
}

void countNewHints() {
    uint32_t taken = hintsTaken();
    if (taken > Clock.hintsCounted) recordHints(currentStatsSet(), AppState.levelIndex, taken - Clock.hintsCounted);
    Clock.hintsCounted = taken;
}

}  // namespace

std::string currentStatsSet() {
    if (Config.langLevel < 0 || Config.langLevel >= LevelSets.count) return std::string();
    return LevelSets.files[Config.langLevel].utf8();
}

void progressLevelBegun() {
    if (!keepsProgress()) return;
    restartClock();
    recordAttempt(currentStatsSet(), AppState.levelIndex);
    saveStatistics();
    saveAutoSlot();
}

void progressResumed() {
    if (keepsProgress()) restartClock();
}

void progressPlayFrame(uint32_t now) {
    if (!keepsProgress()) return;
    if (Clock.running && now - Clock.lastFrame <= LongestPlayFrameMs)
        recordPlayTime(currentStatsSet(), AppState.levelIndex, now - Clock.lastFrame);
    Clock.running = true;
    Clock.lastFrame = now;
    countNewHints();
}

void progressLevelSolved() {
    if (!keepsProgress()) return;
    countNewHints();
    bool proven = false;
    uint32_t par = levelPar(proven);
    recordSolve(currentStatsSet(), AppState.levelIndex, static_cast<uint32_t>(AppState.moves), par, proven);
    saveStatistics();
    restartClock();
}

void progressGameFinished() {
    if (keepsProgress()) removeAutoSlot();
}

void progressGameLeft() {
    if (keepsProgress() && AppState.gameRunning) {
        countNewHints();
        saveAutoSlot();
    }
    progressFlush();
}

void progressFlush() {
    Clock.running = false;
    saveStatistics();
}
