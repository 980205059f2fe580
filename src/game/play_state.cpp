// The game in progress: level start and progression, the move counter, undo, and the
// play screen's controls mapped onto plain functions.
#include "game/play_state.h"

#include <algorithm>

#include "game/board_items.h"
#include "game/board_rules.h"
#include "game/play_companion.h"
#include "game/play_hooks.h"
#include "game/score_table.h"
#include "sound/sound_manager.h"

// Reset by every rebuildBoardView after frameCamera; PlayCamera is a copy, so orbiting during play
// leaves it unchanged.
CameraPose LevelCamera = PlayCameraDefault;

namespace {

// The share of a play frame the par and hint searches may take.
const double CompanionMilliseconds = 3;

// SDL 1.2 key numbers the play screen reacts to.
enum Key {
    KeyBackspace = 8, KeyTab = 9, KeyEscape = 27, KeySpace = 32, KeyA = 97, KeyD = 100, KeyI = 105,
    KeyH = 104, KeyL = 108, KeyN = 110, KeyS = 115, KeyW = 119, KeyDelete = 127, KeyPad2 = 258, KeyPad4 = 260,
    KeyPad6 = 262, KeyPad8 = 264, KeyUp = 273, KeyDown = 274, KeyRight = 275, KeyLeft = 276,
    KeyInsert = 277, KeyHome = 278, KeyEnd = 279, KeyPageUp = 280, KeyPageDown = 281, KeyF1 = 282,
    KeyF2 = 283, KeyF3 = 284, KeyF5 = 286, KeyF6 = 287, KeyF7 = 288, KeyF10 = 291,
    KeyRightShift = 303, KeyLeftShift = 304
};

// Falls back to PlayCamera when none is chosen, so the camera controls never dereference null;
// cameraMode is untouched.
CameraPose& activeCamera() {
    if (!AppState.camera) AppState.camera = &PlayCamera;
    return *AppState.camera;
}

// Mode and pointer change together: panning tests cameraMode, while zoom and drag act on whatever
// pose the pointer names.
void useOrbitCamera() {
    AppState.cameraMode = 0;
    AppState.camera = &PlayCamera;
}

}  // namespace

void zoomActiveCamera(float amount) {
    CameraPose& cam = activeCamera();
    // Clamped after the step: a distance of 2.95 zoomed by 0.08 ends at 3.0.
    cam.distance = std::clamp(cam.distance + amount, 0.2f, 3.0f);
    Hooks.applyCamera();
}

namespace {

bool levelExists(int n) { return n >= 0 && static_cast<uint32_t>(n) < LevelSet.count; }

// The leaving menu screens and slot screens put the arrows back round the selection.
void resumeAfterScreen() {
    if (AppState.selected >= 0 && AppState.selected < static_cast<int>(LetterList.size()))
        showArrows(LetterList[AppState.selected].column, LetterList[AppState.selected].row);
    Hooks.applyCamera();
}

// Runs when the found count differs from previousFound: all words found takes the win path, a
// higher count plays the new-word sound and moves previousFound up, a lower one does nothing.
void handleLevelEnd() {
    if (Board.foundCount == static_cast<int32_t>(Board.wordCount)) {
        playSample(SampleLevelSolved);
        // A level tried from the editor goes back to it: no record, no next level.
        if (AppState.editorTest) {
            Hooks.endEditorTest();
            return;
        }
        Hooks.levelSolved();
        // Indices 0 to 4 get the won screen; from 5 on advanceLevel returns false, so the game-won
        // path follows.
        if (AppState.levelIndex < 5) Hooks.levelWonScreen();
        if (advanceLevel()) {
            Hooks.levelStartScreen();
        } else {
            Hooks.gameFinished();
            Hooks.gameWonScreen();
            Hooks.returnToMenu();
        }
    } else if (Board.foundCount > AppState.previousFound) {
        playSample(SampleNewWord);
        AppState.previousFound = Board.foundCount;
    }
}

}  // namespace

bool startLevel(int n) {
    if (!levelExists(n)) return false;
    if (!AppState.attractMode) {
        Hooks.prepareLevelFade();
        AppState.levelFade = 100;
    }
    AppState.levelIndex = n;
    Hooks.selectThemeForLevel(n);
    AppState.showWordList = 1;
    // Zeroing both counts keeps playUpdate from calling handleLevelEnd on the new level's first
    // frame.
    Board.foundCount = 0;
    AppState.previousFound = 0;
    PlayCamera = PlayCameraDefault;
    FreeCamera = FreeCameraDefault;
    AppState.pan[0] = AppState.pan[1] = AppState.pan[2] = 0;
    clearArrows();
    if (AppState.editorTest) prepareLevelAsStored(n);
    else prepareLevel(n);
    UndoStack.count = 0;
    // Must follow the board's preparation: the block list, scene lists and camera are built from
    // Board as it now stands.
    rebuildBoardView();
    AppState.selected = 0;
    Trail.selectedLetter = 0;
    if (!AppState.editorTest) selectBlock(0);
    AppState.moves = 0;
    AppState.undos = 0;
    AppState.playSeconds = 0;
    Board.AnimState = AnimIdle;
    Board.SlideTimer = 0;
    // The par is searched on this very start while the level-start screen shows.
    if (AppState.editorTest || AppState.attractMode) endLevelCompanion();
    else beginLevelCompanion(0);
    Hooks.rebuildPlayTexts();
    Hooks.levelBegun();
    return true;
}

float levelCameraDistance(uint32_t width, uint32_t height) {
    // The longer side counts for at most half as much again as the shorter: a long, thin board
    // framed by its length alone would sit far off, a strip across the middle of the screen,
    // when the frame fitted round it (which only ever moves the camera back) can bring it closer.
    uint32_t longer = std::max(width, height), shorter = std::min(width, height);
    // A 20 x 4 board gives min(20, 6) = 6, distance 0.54; a 10 x 10 board gives min(10, 15) = 10,
    // distance 0.9.
    return 0.09f * std::min(static_cast<float>(longer), 1.5f * static_cast<float>(shorter));
}

void rebuildBoardView() {
    // The letter list precedes buildSceneLists, which needs it; frameCamera may push the pose back
    // before PlayCamera is copied from it, so F5 returns to the framed pose.
    clearBoardLists();
    clearTrail();
    buildLetterList();
    Hooks.buildSceneLists();
    LevelCamera = PlayCameraDefault;
    LevelCamera.distance = levelCameraDistance(Board.width, Board.height);
    Hooks.frameCamera(LevelCamera);
    PlayCamera = LevelCamera;
    useOrbitCamera();
    Hooks.applyCamera();
}

bool advanceLevel() {
    AppState.previousFound = 0;
    Board.foundCount = 0;
    AppState.pan[0] = AppState.pan[1] = AppState.pan[2] = 0;
    useOrbitCamera();
    // tryRecord reads the finished level's AppState.moves, so it must come before startLevel below
    // zeroes them; storeScores runs only when a record was taken.
    if (tryRecord(AppState.levelIndex, AppState.moves)) {
        Hooks.runNameEntry(AppState.levelIndex);
        storeScores();
    }
    if (AppState.levelIndex > 4) return false;
    if (!levelExists(AppState.levelIndex + 1)) return false;
    return startLevel(AppState.levelIndex + 1);
}

void undoMove() {
    clearArrows();
    // popUndo returns the block or a negative value on an empty stack; the restored cell is then
    // read from Board.destX and destY, which popUndo must leave set.
    int block = popUndo();
    if (block < 0) {
        playSample(SampleSelect);
    } else {
        AppState.selected = block;
        if (block < static_cast<int>(LetterList.size())) {
            BoardItem& item = LetterList[block];
            item.column = Board.destX;
            item.row = Board.destY;
            item.x = static_cast<float>(Board.destX);
            item.z = static_cast<float>(Board.destY);
        }
        AppState.moves += 10;
        ++AppState.undos;
        playSample(SampleUndo);
        // A landed slide reaches the companion through companionMoveLanded instead.
        companionPositionChanged();
        Hooks.rebuildPlayTexts();
    }
    selectBlock(AppState.selected);
    // countFoundWords runs on the restored board, but the previous Board.foundCount is put back,
    // so an undo alone leaves the found count as it was.
    int32_t kept = Board.foundCount;
    countFoundWords();
    Board.foundCount = kept;
}

void selectNextBlock(bool backwards) {
    int count = static_cast<int>(LetterList.size());
    if (count == 0) return;
    // With 5 blocks: forward from 4 wraps to 0, backwards from 0 to 4; a selection of -1 goes to 0
    // forwards and to 4 backwards.
    int next = backwards ? (AppState.selected <= 0 ? count - 1 : AppState.selected - 1)
                         : (AppState.selected + 1 >= count ? 0 : AppState.selected + 1);
    selectBlock(next);
    if (AppState.cameraMode == 1) centreViewOn(LetterList[next].column, LetterList[next].row);
    playSample(SampleSelect);
}

void centreViewOn(int bx, int by) {
    // Cells map mirrored: on a board 8 wide, bx 0 gives (8 - 0 - 4 - 0.5) x 0.0625 = 0.21875 and
    // bx 7 gives -0.21875.
    AppState.pan[0] = ((static_cast<float>(Board.width) - bx) - Board.width * 0.5f - 0.5f) * CellSize;
    AppState.pan[2] = ((static_cast<float>(Board.height) - by) - Board.height * 0.5f - 0.5f) * CellSize;
    Hooks.applyCamera();
}

bool cameraKeyReleased(int sym) {
    // F5 restores the current mode's preset; other keys return false without reapplying the
    // camera.
    switch (sym) {
    case KeyF5:
        if (AppState.cameraMode == 0) PlayCamera = LevelCamera;
        else FreeCamera = FreeCameraDefault;
        break;
    case KeyF6: useOrbitCamera(); break;
    case KeyF7:
        AppState.cameraMode = 1;
        AppState.camera = &FreeCamera;
        break;
    default: return false;
    }
    Hooks.applyCamera();
    return true;
}

void playBeginEvents() {
    // Clicks last one frame: set on button release, read by playUpdate, cleared here before the
    // next events.
    AppState.leftClick = 0;
    AppState.rightClick = 0;
}

void playKeyReleased(int sym) {
    // Tab, Backspace, F1 and the supervisor's N act only while no block slides.
    bool idle = Board.AnimState == AnimIdle;
    switch (sym) {
    case KeyUp: case KeyPad8: moveSelected(DirUp); break;
    case KeyRight: case KeyPad6: moveSelected(DirRight); break;
    case KeyDown: case KeyPad2: moveSelected(DirDown); break;
    case KeyLeft: case KeyPad4: moveSelected(DirLeft); break;
    case KeyTab:
        if (idle) selectNextBlock(AppState.leftShift || AppState.rightShift);
        break;
    case KeyBackspace:
        if (idle) undoMove();
        break;
    case KeyH:
        // Editor tests get the refusal sound without asking for a hint.
        if (AppState.editorTest || !requestHint()) playSample(SampleSelect);
        break;
    case KeyEscape:
        clearArrows();
        if (AppState.editorTest) {
            Hooks.endEditorTest();
            break;
        }
        AppState.menuVisible = 1;
        Hooks.openPauseMenu();
        break;
    case KeySpace: AppState.showWordList = 1 - AppState.showWordList; break;
    case KeyF1:
        if (idle && startLevel(AppState.levelIndex)) Hooks.levelStartScreen();
        break;
    case KeyF2:
    case KeyF3:
        // A try from the editor is not a game: nothing to save, and a load would leave the editor.
        if (AppState.editorTest) break;
        clearArrows();
        Hooks.runSlotScreen(sym == KeyF3 ? 1 : 0);
        resumeAfterScreen();
        break;
    case KeyF5: case KeyF6: case KeyF7: cameraKeyReleased(sym); break;
    case KeyF10: Hooks.takeScreenshot(); break;
    case KeyI:
        if (AppState.supervisor) Hooks.toggleBoardInfo();
        break;
    case KeyL:
        if (AppState.supervisor) Hooks.applyCamera();
        break;
    case KeyN:
        // Skipping records a score and starts the next level: not for a level tried from the editor.
        if (AppState.supervisor && idle && !AppState.editorTest) advanceLevel();
        break;
    case KeyRightShift: AppState.rightShift = 0; break;
    case KeyLeftShift: AppState.leftShift = 0; break;
    default: break;
    }
}

void playKeyPressed(int sym) {
    if (sym == KeyRightShift) AppState.rightShift = 1;
    if (sym == KeyLeftShift) AppState.leftShift = 1;
}

void playMouseButtonPressed(int button) {
    // Any button marks a press for the release handler; buttons 4 and 5 zoom by 0.08.
    AppState.buttonDown = 1;
    if (button == 4) zoomActiveCamera(-0.08f);
    if (button == 5) zoomActiveCamera(0.08f);
}

bool inWordListToggle(int x, int y, int screenWidth, int band) {
    // For a screen 800 wide and a band of 20: y strictly between 20 and 60, x strictly between 320
    // and 480.
    return band < y && y < 3 * band && 2 * screenWidth / 5 < x && x < 3 * screenWidth / 5;
}

void playMouseButtonReleased(int button, int x, int y, int screenWidth, int band) {
    if (!AppState.buttonDown) return;
    if (button == 1) {
        // A left click in the toggle area flips the word list and does not become leftClick, so it
        // moves no block.
        if (inWordListToggle(x, y, screenWidth, band)) AppState.showWordList = 1 - AppState.showWordList;
        else AppState.leftClick = 1;
    } else if (button == 3) {
        AppState.rightClick = 1;
    }
    AppState.buttonDown = 0;
}

void playHeldKeys(const uint8_t* keys, int count) {
    // Symbols at or past `count` read as not held.
    auto held = [&](int sym) { return sym < count && keys[sym]; };
    CameraPose& cam = activeCamera();
    const CameraPose before = cam;
    float* pan = AppState.pan;
    const float panBefore[3] = {pan[0], pan[1], pan[2]};
    float step = AppState.FrameStep;
    float halfW = Board.width * CellSize * 0.5f, halfH = Board.height * CellSize * 0.5f;
    if (held(KeyHome) && cam.pitch >= -90) cam.pitch -= 0.5f * step;
    if (held(KeyEnd) && cam.pitch < -25) cam.pitch += 0.5f * step;
    if (held(KeyInsert)) cam.yaw -= 0.5f * step;
    if (held(KeyDelete)) cam.yaw += 0.5f * step;
    if (held(KeyPageUp) && cam.distance > 0.2f) cam.distance -= 0.01f * step;
    if (held(KeyPageDown) && cam.distance < 3.0f) cam.distance += 0.01f * step;
    if (AppState.cameraMode == 1) {
        if (held(KeyS) && pan[2] > -halfH) pan[2] -= 0.005f * step;
        if (held(KeyW) && pan[2] < halfH) pan[2] += 0.005f * step;
        if (held(KeyD) && pan[0] > -halfW) pan[0] -= 0.005f * step;
        if (held(KeyA) && pan[0] < halfW) pan[0] += 0.005f * step;
    }
    // The camera is applied only when a value moved since the copies taken above.
    bool changed = cam.yaw != before.yaw || cam.pitch != before.pitch || cam.distance != before.distance ||
                   pan[0] != panBefore[0] || pan[2] != panBefore[2];
    if (changed) Hooks.applyCamera();
}

// Order: idle input, then the slide, word count and landing, then the level's end, and the
// companion's slice last, on the position this frame leaves.
void playUpdate() {
    int letters = static_cast<int>(LetterList.size());
    if (Board.AnimState == AnimIdle) {
        bool hoverBlock = AppState.hoverKind == 1 && AppState.hoverIndex >= 0 && AppState.hoverIndex < letters;
        if (AppState.cameraMode == 1 && hoverBlock && AppState.hoverIndex == AppState.selected && AppState.leftClick)
            centreViewOn(LetterList[AppState.selected].column, LetterList[AppState.selected].row);
        // Hover selects only with no button held, so a drag does not change the selection.
        if (hoverBlock && !AppState.buttonDown && AppState.hoverIndex != AppState.selected) {
            selectBlock(AppState.hoverIndex);
            playSample(SampleSelect);
        }
        if (AppState.leftClick && AppState.hoverKind == 0 && AppState.hoverIndex >= 0 &&
            AppState.hoverIndex < static_cast<int>(ArrowList.size()))
            moveSelected(ArrowList[AppState.hoverIndex].kind);
    }
    // Sliding states lie below AnimIdle; previousFound is set before counting, so a change seen
    // below comes from this slide.
    if (Board.AnimState < AnimIdle) {
        AppState.previousFound = Board.foundCount;
        advanceSlide();
        countFoundWords();
        if (Board.AnimState == AnimIdle && UndoStack.count > 0) {
            // The top undo entry is taken as the slide just landed: from (3, 2) to (3, 5) reads as
            // DirDown, equal cells as DirUp.
            const UndoEntry& e = UndoStack.entries[UndoStack.count - 1];
            int direction = e.toX > e.fromX ? DirRight : e.toX < e.fromX ? DirLeft : e.toY > e.fromY ? DirDown : DirUp;
            companionMoveLanded(e.fromX, e.fromY, direction);
        }
    }
    if (Board.foundCount != AppState.previousFound) handleLevelEnd();
    stepCompanion(CompanionMilliseconds);
}

bool playCameraDrag(int buttons, int dx, int dy) {
    CameraPose& cam = activeCamera();
    bool changed = false;
    // Bit 0 orbits: pitch -60 with dy 10 becomes -58, kept within -90 .. -25.
    if (buttons & 1) {
        cam.yaw -= dx * 0.2f;
        cam.pitch = std::clamp(cam.pitch + dy * 0.2f, -90.0f, -25.0f);
        changed = true;
    }
    if (buttons & 4) {
        cam.distance = std::clamp(cam.distance + dy * 0.004f, 0.2f, 3.0f);
        changed = true;
    }
    if (changed) Hooks.applyCamera();
    return changed;
}

void playEdgeScroll(int x, int y, int w, int h) {
    if (AppState.cameraMode != 1) return;
    float step = AppState.FrameStep;
    float halfW = Board.width * CellSize * 0.5f, halfH = Board.height * CellSize * 0.5f;
    float* pan = AppState.pan;
    // Within 10 pixels of an edge the speed grows with the square of the depth: x 0 gives 100 x
    // 0.0001 = 0.01 per frame step, x 5 gives 0.0025.
    if (x < 10 && pan[0] < halfW) pan[0] += (10 - x) * (10 - x) * 0.0001f * step;
    if (x > w - 10 && pan[0] > -halfW) pan[0] -= (10 - (w - x)) * (10 - (w - x)) * 0.0001f * step;
    if (y < 10 && pan[2] < halfH) pan[2] += (10 - y) * (10 - y) * 0.0001f * step;
    if (y > h - 10 && pan[2] > -halfH) pan[2] -= (10 - (h - y)) * (10 - (h - y)) * 0.0001f * step;
    Hooks.applyCamera();
}
