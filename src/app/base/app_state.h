// AppState: the application's global record of screen flags, fades, clocks, pointer and camera.
#pragma once
#include <cstdint>

struct CameraPose {
    float yaw;
    float pitch;
    float distance;
};

const CameraPose PlayCameraDefault = {0.0f, -60.0f, 1.0f};
const CameraPose FreeCameraDefault = {0.0f, -75.0f, 0.5f};

struct AppStateRecord {
    int supervisor = 0;
    int menuVisible = 1;
    int gameRunning = 0;
    int attractMode = 0;
    int editorTest = 0;
    int quitRequested = 0;
    float fadeIn = 100.0f;
    float fadeOut = 0.0f;
    float levelFade = 0.0f;
    float idleTime = 0.0f;
    uint32_t lastTicks = 0;
    uint32_t currentTicks = 0;
    float frameStepRaw = 1.0f;
    float FrameStep = 1.0f;
    float animClock = 0.0f;
    float animPhase = 0.0f;
    int levelIndex = 0;
    int currentTheme = 0;
    int difficulty = 0;
    int pendingWidth = 640;
    int pendingHeight = 480;
    int mouseX = 0;
    int mouseY = 0;
    int mouseDX = 0;
    int mouseDY = 0;
    uint8_t mouseButtons = 0;
    int cameraMode = 0;
    CameraPose* camera = nullptr;
    float pan[3] = {0, 0, 0};
    int screenshotCounter = 0;

    // Play state (the puzzle's play screen).
    int moves = 0;
    int undos = 0;            // moves taken back in this level (shown when it is won)
    float playSeconds = 0;    // time spent playing this level, menus and screens not counted
    int showWordList = 1;
    int selected = 0;
    int hoverKind = -1;
    int hoverIndex = -1;
    int buttonDown = 0;
    int leftClick = 0;
    int rightClick = 0;
    int leftShift = 0;
    int rightShift = 0;
    int previousFound = 0;

    // The solver as the player's companion (src/game/play_companion).
    int levelPar = -1;        // fewest moves of the level from its start; -1 while not known
    int levelParProven = 0;   // 1: levelPar is proven the fewest; 0: the best found, shorter may exist
    int hintsUsed = 0;        // hints taken in this level (each costs HintCost moves)
    int deadEnd = 0;          // 1: the search proved the words cannot be formed from this position
    int hintDirection = -1;   // the arrow of the hinted move round the selected block; -1 none
};

extern AppStateRecord AppState;
extern CameraPose PlayCamera;
extern CameraPose FreeCamera;
