// The play screen: HUD texts, play frames and events, and the level's modal screens.
#include "ui/play_screen.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_texts.h"
#include "app/base/settings.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/level_file.h"
#include "game/play_companion.h"
#include "game/play_state.h"
#include "game/progress.h"
#include "scene/board_camera.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "sound/sound_manager.h"
#include "ui/menu.h"
#include "ui/level_summary.h"
#include "ui/fitted_text.h"
#include "ui/modal_frame.h"
#include "ui/notice.h"
#include "ui/overlay.h"
#include "ui/style_fonts.h"

namespace {

const float Pi = 3.14159265f;
const int MaxWordTexts = 16;
const int HudBoxHeight = 64;
// The share of a level-start frame the par search may take: the player is only reading.
const double StartScreenSearchMilliseconds = 6;
const int HudLine = 24;

// The HUD has fonts of its own, so that rebuilding its texts never touches another screen's.
struct HudFonts {
    GLFontTrueType small, number, found, big, info;
    bool open = false;
} Fonts;

struct HudTexts {
    int level = -1, word = -1, moves = -1, levelNumber = -1, moveCount = -1, par = -1;
    FittedText deadEnd;  // no lines while the words can still be reached
    int words[MaxWordTexts];
    uint8_t wordFound[MaxWordTexts];  // whether the word's text was made in the found style
    int shownPar = -1, shownProven = 0, shownDeadEnd = 0;  // the companion's figures the texts show
    bool built = false;
} Texts;

bool openFonts() {
    if (Fonts.open) return true;
    Fonts.open = applyScaledStyle(Fonts.small, FontGameSmall) && applyScaledStyle(Fonts.number, FontGameSmallNumber) &&
                 applyScaledStyle(Fonts.found, FontGameSmallWordFound) && applyScaledStyle(Fonts.big, FontGameBig) &&
                 applyScaledStyle(Fonts.info, FontGameSmall);
    return Fonts.open;
}

int addNumber(GLFontTrueType& font, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "% 2d", value);
    return addTextUTF8(font, text);
}

std::u16string wordText(const WordRecord& word) {
    std::u16string text;
    for (int k = 0; k < MaxWordLength && word.text[k]; ++k) text.push_back(static_cast<char16_t>(word.text[k]));
    return text;
}

// "Par 14" once proven, "Par ≤ 14" when the search ended without proof; empty while unknown.
std::string parLine() {
    if (AppState.levelPar < 0) return "";
    return gameTextFilled(AppState.levelParProven ? TextParProven : TextParBest, AppState.levelPar);
}

// The HUD shows other figures than the companion's.
bool companionChanged() {
    return Texts.shownPar != AppState.levelPar || Texts.shownProven != AppState.levelParProven ||
           Texts.shownDeadEnd != AppState.deadEnd;
}

int screenWidth() { return ScreenWidth2D; }
int screenHeight() { return ScreenHeight2D; }

// A message in the big font, made for one modal screen, in as many lines as the screen's width needs.
FittedText addMessage(TextId id) {
    FittedText text = addFittedText(Fonts.big, gameText(id).str(), lineRoom(ScreenWidth2D));
    uploadTexts(Fonts.big);
    return text;
}

void endMessages() { clearTexts(Fonts.big); }

// Drains the queue; true when a key or (with `buttons`) a mouse button was released.
bool releasedAnything(bool buttons, bool& buttonPressed) {
    bool released = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYUP) released = true;
        if (event.type == SDL_MOUSEBUTTONDOWN) buttonPressed = true;
        if (event.type == SDL_MOUSEBUTTONUP && (!buttons || buttonPressed)) released = true;
    }
    return released || AppState.quitRequested;
}

// A modal screen's frame: nothing is picked, so the view is culled here.
void drawBoardWithHud(int arrowsInactive, bool cull = true, int sparkles = 0) {
    if (cull) cullBoard();
    drawPlayBoard(arrowsInactive, sparkles);
    begin2D();
    drawHud();
}

// The blocks bounce in turn and the highlight walks along them.
// The set the game-won screen announced, chosen once the game has gone back to the menu.
int NextSetAfterGame = -1;

// A language-file text with its first "%s" replaced by `name` and its first "%d" by
// `number`; the text itself is never used as a printf format.
std::string fillText(TextId id, const std::string& name, int number = 0) {
    std::string text = gameText(id).utf8();
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    at = text.find("%d", at == std::string::npos ? 0 : at + name.size());
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::string setName(int slot) {
    return slot >= 0 && slot < LevelSets.count ? LevelSets.names[slot].utf8() : std::string();
}

// The solver's lines of the won level: the moves against the par, and the hints taken.
void addCompanionSummary() {
    std::string par = parLine();
    if (!par.empty()) {
        int over = AppState.moves - AppState.levelPar;
        std::string verdict = over == 0 ? gameText(TextParAt).utf8()
                              : over > 0 ? gameTextFilled(TextParOver, over)
                                         : gameTextFilled(TextParBeaten, -over);
        addSummaryLine(WideString(utf8ToUtf16(par).c_str()), verdict);
    }
    addSummaryLine(WideString(utf8ToUtf16(gameTextFilled(TextHintsUsed, AppState.hintsUsed)).c_str()), "");
}

// The won screen first holds the finished board still, framed as the level began, so that
// the words can be read; then the blocks bounce in turn, the highlight walks along them and
// the camera swings round. Ticks of each stage:
const float SettleTicks = 40;   // from the player's view to the level's framing
const float SwingTicks = 60;    // from the still board into the celebration

float smoothStep(float x) {
    x = x < 0 ? 0 : x > 1 ? 1 : x;
    return x * x * (3 - 2 * x);
}

CameraPose blendPose(const CameraPose& a, const CameraPose& b, float k) {
    float turn = std::remainder(b.yaw - a.yaw, 360.0f);  // the short way round
    return {a.yaw + turn * k, a.pitch + (b.pitch - a.pitch) * k, a.distance + (b.distance - a.distance) * k};
}


// The message below the HUD's top line, the summary under it, the prompt at the bottom.
// Under the HUD's top line; a message wide enough to reach the right column goes under its par
// line too.
int messageTop(const FittedText& message) {
    int top = scaledPixels(HudBoxHeight);
    int reach = static_cast<int>(screenWidth() * 0.66f) - scaledPixels(50);
    return Texts.par >= 0 && fittedWidth(Fonts.big, message) > reach ? top + scaledPixels(HudLine) : top;
}

int summaryTop(const FittedText& message) {
    return messageTop(message) + fittedHeight(Fonts.big, message) + scaledPixels(8);
}

void drawWonTexts(const FittedText& text, float elapsed, bool withSummary) {
    drawFittedText(Fonts.big, text, 0, messageTop(text), screenWidth(), 0);
    if (!withSummary) return;
    drawLevelSummary(summaryTop(text));
    drawWaitPrompt(elapsed);
}

// The still board is framed below the summary; the pose that shows it whole there.
CameraPose heldPose(float top) {
    CameraPose pose = LevelCamera;
    float aspect = static_cast<float>(screenWidth()) / screenHeight();
    pose.distance = fitBoardDistance(static_cast<int>(Board.width), static_cast<int>(Board.height), pose.yaw, pose.pitch,
                                     pose.distance, aspect, top);
    return pose;
}

void celebrate(TextId message, int advanceEvery, bool attract, const std::string& subline = "") {
    FittedText text = addMessage(message);
    if (!attract) {
        buildLevelSummary();
        addCompanionSummary();
        if (!subline.empty()) addSummaryLine(WideString(utf8ToUtf16(subline).c_str()), "");
        buildWaitPrompt();
    }
    int savedWordList = AppState.showWordList;
    AppState.showWordList = 0;
    View.showArrows = 0;
    View.showSelection = 0;
    AppState.cameraMode = 0;
    AppState.camera = &PlayCamera;
    const CameraPose from = PlayCamera;
    const float hold = attract ? 0 : WonScreenHold;
    const float playTop = boardFrameTop();
    const float wonTop = attract ? playTop : static_cast<float>(summaryTop(text) + levelSummaryHeight() + scaledPixels(8)) / screenHeight();
    const CameraPose held = heldPose(wonTop);
    startBoardSparkles();
    float u = 0, elapsed = 0, swing = 0;
    bool pressed = false;
    resetFrameClock();
    while (!releasedAnything(false, pressed) && !(attract && elapsed >= 300)) {
        modalFrameTick();
        u += AppState.FrameStep;
        elapsed += AppState.FrameStep;
        CameraPose pose = celebrationPose(from, held, elapsed, hold, attract, swing);
        setBoardFrameTop(playTop + (wonTop - playTop) * smoothStep(elapsed / SettleTicks));
        float t = (elapsed - hold) * 0.2f;
        int count = static_cast<int>(LetterList.size());
        for (int i = 0; i < count; ++i) LetterList[i].y = swing * (0.5f * std::cos((i + t) * Pi * 0.25f) + 0.3f);
        View.showSelection = swing > 0 ? 1 : 0;
        if (u >= advanceEvery && count > 0 && swing > 0) {
            u = 0;
            AppState.selected = (AppState.selected + 1) % count;
            Trail.selectedLetter = AppState.selected;
        }
        setBoardCamera(pose.yaw, pose.pitch, pose.distance);
        // The sparkles rise over the blocks once the celebration begins.
        if (swing > 0) updateBoardParticles(AppState.FrameStep);
        drawBoardWithHud(1, true, swing > 0 ? 1 : 0);
        drawWonTexts(text, elapsed, !attract);
        end2D();
        SDL_GL_SwapBuffers();
    }
    for (BoardItem& item : LetterList) item.y = 0;
    setBoardFrameTop(playTop);
    endMessages();
    endWaitingTexts();
    View.showArrows = 1;
    View.showSelection = 1;
    AppState.showWordList = savedWordList;
}

}  // namespace

void buildPlayTexts() {
    if (!openFonts()) return;
    Texts.level = addText(Fonts.small, gameText(TextLevel));
    Texts.word = addText(Fonts.small, gameText(TextMessageWord));
    Texts.moves = addText(Fonts.small, gameText(TextMoves));
    Texts.levelNumber = addNumber(Fonts.number, AppState.levelIndex + 1);
    Texts.moveCount = addNumber(Fonts.number, AppState.moves);
    for (int i = 0; i < MaxWordTexts; ++i) Texts.words[i] = -1;
    for (uint32_t i = 0; i < Board.wordCount && i < static_cast<uint32_t>(MaxWordTexts); ++i) {
        std::u16string word = wordText(Board.words[i]);
        Texts.wordFound[i] = Board.found[i] ? 1 : 0;
        Texts.words[i] = addText(Board.found[i] ? Fonts.found : Fonts.small, word.c_str());
    }
    Texts.shownPar = AppState.levelPar;
    Texts.shownProven = AppState.levelParProven;
    Texts.shownDeadEnd = AppState.deadEnd;
    std::string par = parLine();
    Texts.par = par.empty() ? -1 : addTextUTF8(Fonts.small, par.c_str());
    Texts.deadEnd = AppState.deadEnd ? addFittedText(Fonts.small, gameText(TextDeadEnd).str(), lineRoom(ScreenWidth2D))
                                     : FittedText();
    uploadTexts(Fonts.small);
    uploadTexts(Fonts.number);
    uploadTexts(Fonts.found);
    Texts.built = true;
}

void deletePlayTexts() {
    if (!Fonts.open) return;
    clearTexts(Fonts.small);
    clearTexts(Fonts.number);
    clearTexts(Fonts.found);
    Texts.built = false;
}

void rebuildPlayTexts() {
    deletePlayTexts();
    buildPlayTexts();
}

void closePlayFonts() {
    closeWaitingFonts();
    closeNoticeFont();
    if (!Fonts.open) return;
    for (GLFontTrueType* f : {&Fonts.small, &Fonts.number, &Fonts.found, &Fonts.big, &Fonts.info}) releaseFont(*f);
    Fonts.open = false;
}

int hudBand() { return fontLineHeight(Fonts.small); }

int hudBottom() {
    openFonts();
    int words = static_cast<int>(std::min<uint32_t>(Board.wordCount, MaxWordTexts));
    int lastRow = words > 0 ? 1 + words : 1;  // the row of the last word, or of the numbers
    return lastRow * scaledPixels(HudLine) + scaledPixels(HudBoxHeight) / 2 + hudBand() / 2 + scaledPixels(4);
}

void frameLevelCamera(CameraPose& pose) {
    if (!AppState.gameRunning && !AppState.attractMode) return;
    float top = static_cast<float>(hudBottom()) / screenHeight();
    setBoardFrameTop(top);
    float aspect = static_cast<float>(screenWidth()) / screenHeight();
    pose.distance = fitBoardDistance(static_cast<int>(Board.width), static_cast<int>(Board.height), pose.yaw, pose.pitch,
                                     pose.distance, aspect, top);
}

namespace {

// The supervisor's line of figures: frame rate, what culling kept, theme and level. It is
// made again four times a second into a font of its own, so the atlas never grows.
void drawBoardInfo() {
    static float sinceUpdate = 1e9f;
    static int line = -1;
    sinceUpdate += AppState.FrameStep;
    if (sinceUpdate >= 15) {
        sinceUpdate = 0;
        clearTexts(Fonts.info);
        const char* code = AppState.levelIndex < static_cast<int>(LevelSet.levels.size())
                               ? LevelSet.levels[AppState.levelIndex].code
                               : "-----";
        char text[192];
        std::snprintf(text, sizeof text, "%.0f fps   walls %d/%d   blocks %d/%d   theme %d   level %d %.5s",
                      60.0f / (AppState.FrameStep > 0.01f ? AppState.FrameStep : 0.01f), visibleWallCount(),
                      static_cast<int>(WallList.size()), visibleLetterCount(), static_cast<int>(LetterList.size()),
                      AppState.currentTheme + 1, AppState.levelIndex + 1, code);
        line = addTextUTF8(Fonts.info, text);
        uploadTexts(Fonts.info);
    }
    drawText(Fonts.info, line, scaledPixels(8), screenHeight() - scaledPixels(32), screenWidth(), scaledPixels(32), 0, 1);
}

// A word that stands (or falls) when its block lands changes style without a move starting.
bool wordStylesChanged() {
    for (uint32_t i = 0; i < Board.wordCount && i < static_cast<uint32_t>(MaxWordTexts); ++i)
        if ((Board.found[i] ? 1 : 0) != Texts.wordFound[i]) return true;
    return false;
}

}  // namespace

void drawHud() {
    if (!Texts.built) return;
    if (wordStylesChanged() || companionChanged()) rebuildPlayTexts();
    int W = screenWidth(), third = static_cast<int>(W * 0.33f), right = static_cast<int>(W * 0.66f);
    // The HUD's 640 x 480 layout (24-pixel lines in boxes 64 high), grown with the screen.
    int band = hudBand(), box = scaledPixels(HudBoxHeight), line = scaledPixels(HudLine);
    float panel = static_cast<float>(scaledPixels(256));
    if (inWordListToggle(AppState.mouseX, AppState.mouseY, W, band))
        drawSelection((W - panel) / 2.0f, band * 0.5f, (W + panel) / 2.0f, band * 3.5f);
    drawText(Fonts.small, Texts.level, 0, 0, third, box, 1, 1);
    drawText(Fonts.small, Texts.word, third, 0, third, box, 1, 1);
    drawText(Fonts.small, Texts.moves, right, 0, third, box, 1, 1);
    drawText(Fonts.number, Texts.levelNumber, 0, line, third, box, 1, 1);
    drawText(Fonts.number, Texts.moveCount, right, line, third, box, 1, 1);
    if (Texts.par >= 0) drawText(Fonts.small, Texts.par, right, 2 * line, third, box, 1, 1);
    if (View.showInfo) drawBoardInfo();
    // The warning stays at the foot while it holds; news of a save or a screenshot stands above it.
    if (Texts.deadEnd.count > 0) drawNotice(drawFootLines(Fonts.small, Texts.deadEnd, footLine(), 1) - scaledPixels(10));
    else drawNotice();
    if (!AppState.showWordList) return;
    for (uint32_t i = 0; i < Board.wordCount && i < static_cast<uint32_t>(MaxWordTexts); ++i)
        drawText(Texts.wordFound[i] ? Fonts.found : Fonts.small, Texts.words[i], third, (2 + static_cast<int>(i)) * line,
                 third, box, 1, 1);
}

void drawPlayBoard(int arrowsInactive, int sparkles) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int hovered = AppState.hoverKind == 0 ? AppState.hoverIndex : -1;
    drawBoardScene(arrowsInactive, hovered, sparkles, 0);
}

void drawDimmedBoard(float dimming) {
    drawBoardWithHud(1);
    end2D();
    drawFade(Screen, 0, 0, 0, dimming);
}

void playFrame() {
    progressPlayFrame(AppState.currentTicks);
    int kind, index;
    pickBoard(AppState.mouseX, AppState.mouseY, kind, index);
    AppState.hoverKind = kind;
    AppState.hoverIndex = index;
    drawBoardWithHud(0, false);
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    AppState.playSeconds += AppState.FrameStep / 60.0f;
    end2D();
    SDL_GL_SwapBuffers();
    if (AppState.mouseButtons && playCameraDrag(AppState.mouseButtons, AppState.mouseDX, AppState.mouseDY)) {
        handlePlayEvents();
        return;
    }
    if (AppState.mouseButtons) {
        handlePlayEvents();
        return;
    }
    playEdgeScroll(AppState.mouseX, AppState.mouseY, screenWidth(), screenHeight());
    handlePlayEvents();
}

void handlePlayEvents() {
    playBeginEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYUP: playKeyReleased(event.key.keysym.sym); break;
        case SDL_KEYDOWN: playKeyPressed(event.key.keysym.sym); break;
        case SDL_MOUSEBUTTONDOWN: playMouseButtonPressed(event.button.button); break;
        case SDL_MOUSEBUTTONUP:
            playMouseButtonReleased(event.button.button, event.button.x, event.button.y, screenWidth(), hudBand());
            break;
        default: break;
        }
        if (AppState.menuVisible || !AppState.gameRunning || AppState.quitRequested) return;
    }
    int count = 0;
    const Uint8* keys = SDL_GetKeyState(&count);
    playHeldKeys(keys, count);
    playUpdate();
}

namespace {

// The dark panel behind the level start screen's message and the lines under it (centred
// `last` pixels below the screen's middle), so that they read over the turning board.
void drawStartPanel(const FittedText& message, std::initializer_list<int> lines, int last) {
    int W = screenWidth(), H = screenHeight(), margin = scaledPixels(12);
    int width = fittedWidth(Fonts.big, message);
    for (int line : lines)
        if (line >= 0) width = std::max(width, textWidth(Fonts.small, line));
    float top = (H - fittedHeight(Fonts.big, message)) / 2.0f - margin;
    float bottom = H / 2.0f + last + fontLineHeight(Fonts.small) / 2.0f + margin;
    drawPanel((W - width) / 2.0f - 2 * margin, top, (W + width) / 2.0f + 2 * margin, bottom);
}

}  // namespace

void levelStartScreen() {
    FittedText start = addMessage(TextMessageStart);
    const LevelRecord* level = AppState.levelIndex < static_cast<int>(LevelSet.levels.size())
                                   ? &LevelSet.levels[AppState.levelIndex]
                                   : nullptr;
    std::string codeLine = gameText(TextCode).utf8() + " ";
    if (level) codeLine.append(level->code, LevelCodeLength);
    int code = -1, par = -1, set = -1;
    // The code and par lines share the HUD's font: made again with it whenever the par changes.
    auto makeLines = [&]() {
        rebuildPlayTexts();
        set = addTextUTF8(Fonts.small, fillText(TextSetLevel, setName(Config.langLevel), AppState.levelIndex + 1).c_str());
        code = addTextUTF8(Fonts.small, codeLine.c_str());
        std::string parText = parLine();
        par = parText.empty() ? -1 : addTextUTF8(Fonts.small, parText.c_str());
        uploadTexts(Fonts.small);
    };
    makeLines();
    View.showSelection = View.showArrows = 0;
    AppState.cameraMode = 0;
    AppState.camera = &PlayCamera;
    buildWaitPrompt();
    float t = 0, waited = 0;
    bool pressed = false;
    resetFrameClock();
    while (!releasedAnything(true, pressed)) {
        modalFrameTick();
        stepCompanion(StartScreenSearchMilliseconds);
        if (companionChanged()) makeLines();
        t += AppState.FrameStep * 0.2f;
        waited += AppState.FrameStep;
        setBoardCamera(t, -45, 0.4f * std::cos(t * Pi / 64) + 1.0f);
        drawBoardWithHud(1);
        drawStartPanel(start, {set, code, par}, scaledPixels(par >= 0 ? 96 : 64));
        drawFittedText(Fonts.big, start, 0, 0, screenWidth(), screenHeight());
        drawText(Fonts.small, set, 0, scaledPixels(32), screenWidth(), screenHeight(), 1, 1);
        drawText(Fonts.small, code, 0, scaledPixels(64), screenWidth(), screenHeight(), 1, 1);
        if (par >= 0) drawText(Fonts.small, par, 0, scaledPixels(96), screenWidth(), screenHeight(), 1, 1);
        drawWaitPrompt(waited);
        if (AppState.levelFade > 0) {
            AppState.levelFade -= AppState.FrameStep;
            if (AppState.levelFade < 0) AppState.levelFade = 0;
            drawLevelFade(AppState.levelFade * 0.01f);
        } else {
            drawPointer(AppState.mouseX, AppState.mouseY, 8);
        }
        end2D();
        SDL_GL_SwapBuffers();
        SDL_GetMouseState(&AppState.mouseX, &AppState.mouseY);
    }
    endMessages();
    endWaitingTexts();
    rebuildPlayTexts();
    releaseLevelFade();
    AppState.levelFade = 0;
    View.showSelection = View.showArrows = 1;
    applyActiveCamera();
}

void levelWonScreen() {
    celebrate(TextMessageLevelWin, 5, false);
    applyActiveCamera();
}

void gameWonScreen() {
    // The set that follows in the same language becomes the chosen one, so that the menu's
    // Play goes on with it.
    int next = nextLevelSetSlot(Config.langLevel);
    celebrate(TextMessageGameWin, 5, false, next >= 0 ? fillText(TextNextSet, setName(next)) : "");
    NextSetAfterGame = next;
    setMenuCamera();
    setMenuLight();
}

void chooseNextSetAfterGame() {
    int next = NextSetAfterGame;
    NextSetAfterGame = -1;
    if (next >= 0 && switchLevelSet(next)) chooseMenuValue(OptionsPage, 420, 100 + next);
}

CameraPose celebrationPose(const CameraPose& from, const CameraPose& held, float elapsed, float hold, bool attract,
                           float& swing) {
    CameraPose still = blendPose(from, held, smoothStep(elapsed / SettleTicks));
    if (hold <= 0) still = from;
    float t = (elapsed - hold) * 0.2f;
    swing = hold <= 0 ? 1.0f : smoothStep((elapsed - hold) / SwingTicks);
    CameraPose spin = {-0.6f * t, -30, 0.4f * std::cos(t * Pi / 64) + (attract ? 1.4f : 1.2f)};
    return blendPose(still, spin, swing);
}

void attractCelebration() { celebrate(TextMessageLevelWin, 10, true); }

void takeScreenshot() {
    std::string written;
    if (!saveNextScreenshot(Screen, GamePath + "capture/", AppState.screenshotCounter, written))
        showNotice(gameTextFilled(TextMessageShotFailed, 0, written), true);
}
