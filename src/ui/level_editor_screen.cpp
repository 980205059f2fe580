// The level editor screen: its texts, its frame loop, saving, trying a level and leaving.
#include "ui/level_editor_screen.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <string>

#include "app/base/app_state.h"
#include "app/base/frame_clock.h"
#include "app/base/game_paths.h"
#include "app/base/game_texts.h"
#include "engine/gl_font_truetype.h"
#include "engine/gl_screen.h"
#include "game/board.h"
#include "game/board_items.h"
#include "game/level_editor.h"
#include "game/level_editor_check.h"
#include "game/level_file.h"
#include "game/play_hooks.h"
#include "game/play_state.h"
#include "scene/board_camera.h"
#include "scene/board_picking.h"
#include "scene/board_scene.h"
#include "scene/theme.h"
#include "sound/sound_manager.h"
#include "ui/modal_frame.h"
#include "ui/overlay.h"
#include "ui/play_screen.h"

namespace {

// All three editor fonts come from this one file: the fixed texts and the status lines at
// EditorFontSize, the key help at HelpFontSize.
const char* const EditorFontPath = "data/gfx/2d/vagron.ttf";
const int EditorFontSize = 16;
const int HelpFontSize = 12;
// Only the board's first 16 words get a label in the right-hand column; this also sizes
// Texts.word.
const int MaxEditorWords = 16;
// SDL 1.2's key code for F10. editorEvents checks it before the editor's own keys, so a screenshot
// works in either edit mode.
const int KeyF10 = 291;
const float MessageTicks = 240;
const double EditorCheckMilliseconds = 6;  // of each frame, for the solver  // how long a confirmation stays up (4 s at 60 ticks a second)

const int HelpLineCount = 4;
// Each line becomes one text in the help font, drawn centred in a stack at the bottom of the
// screen.
const char* const HelpLines[HelpLineCount] = {
    "F1 wall mode: left button builds a wall, right button clears it   F2 word mode: click selects",
    "Tab next word   arrows move the word   Return turns it   x mirror   y flip   r rotate",
    "+ - level   F3 save the set   F4 try the level   F9 dump   F10 screenshot   Esc leave",
    "F5 F6 F7 camera   wheel zoom   middle button turns the view"};

// The editor's own fonts: the fixed texts, the lines that change (code, verdict, messages)
// in a font of their own so the fixed atlas never grows, and the key help.
struct EditorFonts {
    GLFontTrueType text, status, help;
    // Guards opening and releasing, so the fonts are opened once across calls to initEditor and
    // released once by closeFonts.
    bool open = false;
} Fonts;

struct EditorTexts {
    // -1 means "no text yet"; drawTexts passes these ids straight to drawText.
    int walls = -1, words = -1, level = -1, levelNumber = -1;
    // word[i] labels board word i. The first -1 ends the column in drawTexts, which is why
    // buildEditorTexts sets every slot to -1 before filling it.
    int word[MaxEditorWords];
    int help[HelpLineCount] = {-1, -1, -1, -1};
} Texts;

// The changing lines, made again only when one of them changes.
struct StatusLines {
    // The strings last turned into texts, compared every frame so the status font is only rebuilt
    // on a change.
    std::string code, verdict, message;
    // codeText below 0 forces a rebuild, because the early return in updateStatusTexts needs
    // codeText >= 0. Resetting Status, as buildEditorTexts and closeEditor do, makes the next
    // frame build all three lines again.
    int codeText = -1, verdictText = -1, messageText = -1;
} Status;

std::string Message;
// Counted down by tick each frame; the message shows while it is above 0.
float MessageLeft = 0;
bool LeaveAsked = false;  // Escape with unsaved changes was pressed once
// Set only by the endEditorTest hook that tryLevel installs; it ends the try loop.
bool TryEnded = false;

// A grey gradient from `top` to `bottom` with a black shadow. drawTexts also calls it to restore
// the status font after setVerdictColour has tinted it.
void setFontLook(GLFontTrueType& font, float top, float bottom) {
    for (int i = 0; i < 3; ++i) {
        font.topColour[i] = top;
        font.bottomColour[i] = bottom;
        font.shadowColour[i] = 0;
    }
    font.shadowOffset[0] = font.shadowOffset[1] = 2;  // readable over a bright wall or the sky
    font.alpha = 1;
}

// The message shows on screen for MessageTicks of frame time and is also printed and flushed, so
// it reaches the console at once.
void say(const std::string& text) {
    Message = text;
    MessageLeft = MessageTicks;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void updateStatusTexts() {
    // A level index outside the set gives no record, so the code line holds at most the unsaved
    // note.
    const LevelRecord* level =
        Editor.editLevel >= 0 && static_cast<uint32_t>(Editor.editLevel) < LevelSet.count ? &LevelSet.levels[Editor.editLevel] : nullptr;
    // The code takes exactly LevelCodeLength characters from the record, through the
    // pointer-and-length constructor.
    std::string code = level ? "Code " + std::string(level->code, LevelCodeLength) : "";
    if (Editor.unsaved) code += "   (changes not saved)";
    std::string verdict = editorCheckLine();
    std::string message = MessageLeft > 0 ? Message : "";
    if (code == Status.code && verdict == Status.verdict && message == Status.message && Status.codeText >= 0) return;
    // clearTexts drops every status text, so all three lines are made again together even when
    // only one changed.
    clearTexts(Fonts.status);
    Status.code = code;
    Status.verdict = verdict;
    Status.message = message;
    // An empty line becomes a single space, so codeText and verdictText are always valid ids. An
    // empty message gets -1 instead, which tells drawTexts to leave out its line and shrink the
    // dark band.
    Status.codeText = addTextUTF8(Fonts.status, code.empty() ? " " : code.c_str());
    Status.verdictText = addTextUTF8(Fonts.status, verdict.empty() ? " " : verdict.c_str());
    Status.messageText = message.empty() ? -1 : addTextUTF8(Fonts.status, message.c_str());
    uploadTexts(Fonts.status);
}

// The board's letter list and scene lists for the grid as it now stands; the camera stays.
void rebuildScene() {
    // The old lists are cleared before the letter list and scene lists are built from the current
    // grid.
    clearBoardLists();
    buildLetterList();
    Hooks.buildSceneLists();
}

// For EditorRebuilt, clearing LeaveAsked means an edit made after one Escape needs two Escapes
// again. EditorNewLevel also brings the new level's theme and texts, since the level number and
// word list change. Any other value changes nothing.
void applyChange(EditorChange change) {
    if (change == EditorRebuilt) {
        rebuildScene();
        LeaveAsked = false;
    } else if (change == EditorNewLevel) {
        if (!selectThemeForLevel(Editor.editLevel)) say("Couldn't load the theme of this level");
        rebuildBoardView();
        buildEditorTexts();
    }
}

// Sets the level up for editing with its theme, scene, orbit camera and texts.
bool showLevel(int level, int word) {
    if (!beginEditing(level)) return false;
    // A word index is kept only if the newly loaded board has that many words; otherwise the
    // choice beginEditing made stays.
    if (word >= 0 && static_cast<uint32_t>(word) < Board.wordCount) Editor.editWord = word;
    followSelectedWord();
    rebuildBoardView();
    buildEditorTexts();
    return true;
}

void editorScreenshot() {
    std::string any = userFilePath("ScreenShot00.bmp"), written;
    // Removing the file name leaves the folder part, e.g. "dir/ScreenShot00.bmp" gives "dir/".
    // saveNextScreenshot then picks the next name there using Editor.screenShotCounter.
    std::string prefix = any.substr(0, any.size() - std::string("ScreenShot00.bmp").size());
    if (saveNextScreenshot(Screen, prefix, Editor.screenShotCounter, written)) say("Screenshot written to " + written);
    else say(gameTextFilled(TextMessageShotFailed, 0, written));
}

// Per-frame bookkeeping shared by the editor loop and the try loop in tryLevel.
void tick() {
    modalFrameTick();
    readModalPointer(true);
    if (MessageLeft > 0) MessageLeft -= AppState.FrameStep;
}

// A translucent black band across the screen from row `top` to row `bottom`.
void shadeBand(int top, int bottom) {
    // Pushing these attribute groups brings back texture, lighting, depth test, blend state and
    // colour after the band, so the texts drawn next are unaffected.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, 0.55f);
    glBegin(GL_QUADS);
    glVertex2i(0, top);
    glVertex2i(ScreenWidth2D, top);
    glVertex2i(ScreenWidth2D, bottom);
    glVertex2i(0, bottom);
    glEnd();
    glPopAttrib();
}

// Green for a level that plays, red for one that does not, amber while undecided.
void setVerdictColour(GLFontTrueType& font) {
    // Starts amber for any verdict that is neither solved nor failed.
    float r = 1.0f, g = 0.88f, b = 0.5f;
    if (EditorCheck.verdict == VerdictSolved) r = 0.6f, g = 1.0f, b = 0.6f;
    if (EditorCheck.verdict == VerdictBroken || EditorCheck.verdict == VerdictUnsolvable) r = 1.0f, g = 0.5f, b = 0.45f;
    font.topColour[0] = r, font.topColour[1] = g, font.topColour[2] = b;
    for (int i = 0; i < 3; ++i) font.bottomColour[i] = font.topColour[i] * 0.85f;
}

void drawTexts() {
    int W = ScreenWidth2D, H = ScreenHeight2D;
    // Row step for the top-left block and the word column: the font's line height plus 2.
    int line = fontLineHeight(Fonts.text) + 2;
    drawText(Fonts.text, Editor.editMode == 0 ? Texts.walls : Texts.words, 16, 12, 0, 0, 0, 0);
    drawText(Fonts.text, Texts.level, 16, 12 + line, 0, 0, 0, 0);
    drawText(Fonts.text, Texts.levelNumber, 16 + textWidth(Fonts.text, Texts.level) + 4, 12 + line, 0, 0, 0, 0);
    drawText(Fonts.status, Status.codeText, 16, 12 + 2 * line, 0, 0, 0, 0);
    // The word column starts 200 pixels left of the right edge; the selected word gets a selection
    // box that reaches 8 pixels short of that edge.
    int column = W - 200;
    for (int i = 0; i < MaxEditorWords && Texts.word[i] >= 0; ++i) {
        int y = 12 + i * line;
        if (i == Editor.editWord) drawSelection(column - 12.0f, y - 2.0f, W - 8.0f, y + line - 2.0f);
        drawText(Fonts.text, Texts.word[i], column, y, 0, 0, 0, 0);
    }
    // The verdict, a message and the keys on a dark band, readable over any board.
    int help = fontLineHeight(Fonts.help);
    // Laid out from the bottom up. With H = 600, a help line of 14 and line = 20: helpTop = 600 -
    // 56 - 6 = 538, verdictTop = 538 - 20 - 4 = 514, messageTop = 494.
    int helpTop = H - HelpLineCount * help - 6, verdictTop = helpTop - line - 4, messageTop = verdictTop - line;
    shadeBand(Status.messageText >= 0 ? messageTop - 4 : verdictTop - 4, H);
    setVerdictColour(Fonts.status);
    drawText(Fonts.status, Status.verdictText, 0, verdictTop, W, line, 1, 0);
    // setVerdictColour left its tint in the status font, which also draws the code line; this puts
    // the plain look back.
    setFontLook(Fonts.status, 1.0f, 0.9f);
    if (Status.messageText >= 0) drawText(Fonts.status, Status.messageText, 0, messageTop, W, line, 1, 0);
    for (int i = 0; i < HelpLineCount; ++i) drawText(Fonts.help, Texts.help[i], 0, helpTop + i * help, W, help, 1, 0);
}

void drawEditorFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cullBoard();
    int column, row;
    // The cell under the pointer is stored in View each frame. drawBoardScene uses it to draw the
    // cursor, and editorEvents, called after this frame, edits that cell and skips negative
    // values.
    pickCell(AppState.mouseX, AppState.mouseY, column, row);
    View.cursorColumn = column;
    View.cursorRow = row;
    View.wordSelected = Editor.editWord >= 0 ? 1 : 0;
    View.wordColumn = Editor.wordCursor.x;
    View.wordRow = Editor.wordCursor.y;
    View.wordWidth = Editor.wordCursor.width;
    View.wordHeight = Editor.wordCursor.height;
    drawBoardScene(1, -1, 0, 1);
    // Status texts are brought up to date just before the 2D pass, so the verdict and message
    // drawn are current.
    updateStatusTexts();
    begin2D();
    drawTexts();
    drawPointer(AppState.mouseX, AppState.mouseY, 8);
    end2D();
    SDL_GL_SwapBuffers();
}

// F3: the edited set written back to the file it came from, replacing it whole.
void saveLevelSet() {
    // The edited grid is copied into the set first, so the written file holds the edits on screen.
    // On failure Editor.unsaved stays set and the designer is still asked before leaving.
    storeBoardInLevel();
    std::string path = configuredLevelSetPath();
    if (!path.empty() && saveLevelFile(path.c_str())) {
        Editor.unsaved = false;
        LeaveAsked = false;
        say("Level set saved to " + path);
    } else {
        say("Couldn't save the level set to " + (path.empty() ? std::string("its file") : path));
    }
}

// F4: the level played as a player would, from the scrambled start the verdict judges, until it
// is solved or Escape is pressed, then the editor again with the same level and word.
void tryLevel() {
    // The board is stored first, so startEditorTry plays the edited grid and not the last saved
    // one.
    storeBoardInLevel();
    int level = Editor.editLevel, word = Editor.editWord;
    // The hooks are copied and restored after the try. Only endEditorTest is replaced; it sets
    // TryEnded and captures nothing.
    PlayHooks saved = Hooks;
    PlayHooks hooks = saved;
    hooks.endEditorTest = [] { TryEnded = true; };
    setPlayHooks(hooks);
    TryEnded = false;
    AppState.editorTest = 1;
    AppState.gameRunning = 1;
    AppState.menuVisible = 0;
    AppState.moves = 0;
    // The editor's cursor and word box are cleared so play does not draw them.
    View.cursorColumn = View.cursorRow = -1;
    View.wordSelected = 0;
    std::printf("Trying level %d\n", level + 1);
    std::fflush(stdout);
    bool solved = false;
    int moves = 0;
    if (startEditorTry(level)) {
        Hooks.levelStartScreen();
        resetFrameClock();
        while (!TryEnded && !AppState.quitRequested) {
            tick();
            playFrame();
        }
        // Read before showLevel reloads the board: solved means at least one word and every word
        // found.
        solved = Board.wordCount > 0 && Board.foundCount == static_cast<int32_t>(Board.wordCount);
        moves = AppState.moves;
    }
    deletePlayTexts();
    AppState.editorTest = 0;
    AppState.gameRunning = 0;
    setPlayHooks(saved);
    View.showSelection = 0;
    View.showArrows = 0;
    // Puts the editor back on the same level and word with its theme and texts.
    showLevel(level, word);
    if (solved) say(gameTextFilled(TextMessageTrySolved, moves));
    // Restarts the frame clock so the time spent in the try is not counted as one long frame step.
    resetFrameClock();
    std::printf("Back in the level editor\n");
    std::fflush(stdout);
}

void closeFonts() {
    if (!Fonts.open) return;
    // Runs only while the fonts are open, so a second call does nothing.
    for (GLFontTrueType* f : {&Fonts.text, &Fonts.status, &Fonts.help}) releaseFont(*f);
    Fonts.open = false;
}

}  // namespace

bool initEditor() {
    if (!Fonts.open) {
        // The && stops at the first font that fails, so the later ones are not opened.
        Fonts.open = openFont(Fonts.text, EditorFontPath, EditorFontSize) && openFont(Fonts.status, EditorFontPath, EditorFontSize) &&
                     openFont(Fonts.help, EditorFontPath, HelpFontSize);
        if (!Fonts.open) {
            std::fprintf(stderr, "Couldn't open the editor font %s\n", EditorFontPath);
            closeFonts();
            return false;
        }
        setFontLook(Fonts.text, 1.0f, 0.9f);
        setFontLook(Fonts.status, 1.0f, 0.9f);
        setFontLook(Fonts.help, 0.85f, 0.75f);
    }
    // The texts are rebuilt on every call, even when the fonts were already open.
    buildEditorTexts();
    return true;
}

void buildEditorTexts() {
    if (!Fonts.open) return;
    clearTexts(Fonts.text);
    // The status font is not cleared here; resetting Status at the end makes the next frame
    // rebuild it.
    clearTexts(Fonts.help);
    Texts.walls = addTextUTF8(Fonts.text, "Edition Murs");
    Texts.words = addTextUTF8(Fonts.text, "Edition Mots");
    Texts.level = addTextUTF8(Fonts.text, "Niveau");
    char number[16];
    // "% 2d" pads with a space, so level 3 reads " 3".
    std::snprintf(number, sizeof number, "% 2d", Editor.editLevel + 1);
    Texts.levelNumber = addTextUTF8(Fonts.text, number);
    for (int i = 0; i < MaxEditorWords; ++i) Texts.word[i] = -1;
    for (uint32_t i = 0; i < Board.wordCount && i < static_cast<uint32_t>(MaxEditorWords); ++i) {
        std::u16string text;
        // Each word is copied char by char into UTF-16, stopping at MaxWordLength or the first
        // zero.
        for (int k = 0; k < MaxWordLength && Board.words[i].text[k]; ++k) text.push_back(static_cast<char16_t>(Board.words[i].text[k]));
        Texts.word[i] = addText(Fonts.text, text.c_str());
    }
    for (int i = 0; i < HelpLineCount; ++i) Texts.help[i] = addTextUTF8(Fonts.help, HelpLines[i]);
    uploadTexts(Fonts.text);
    uploadTexts(Fonts.help);
    Status = StatusLines();
}

void closeEditor() {
    if (Fonts.open) {
        for (GLFontTrueType* f : {&Fonts.text, &Fonts.status, &Fonts.help}) clearTexts(*f);
    }
    closeFonts();
    Status = StatusLines();
}

// Only the first result other than EditorGoOn in a batch of events is returned; later keys in the
// batch still apply their changes.
int editorEvents(int mouseButtons) {
    int code = EditorGoOn;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // In SDL 1.2 buttons 4 and 5 are the wheel: 4 zooms by -0.08 and 5 by +0.08.
        if (event.type == SDL_MOUSEBUTTONDOWN && (event.button.button == 4 || event.button.button == 5)) {
            zoomActiveCamera(event.button.button == 4 ? -0.08f : 0.08f);
            continue;
        }
        if (event.type != SDL_KEYUP) continue;
        int sym = event.key.keysym.sym;
        // Camera keys come first, so a key used by the camera never reaches the editor.
        if (cameraKeyReleased(sym)) continue;
        if (sym == KeyF10) {
            editorScreenshot();
            continue;
        }
        EditorChange change;
        int result = editorKeyReleased(sym, change);
        applyChange(change);
        if (result != EditorGoOn && code == EditorGoOn) code = result;
    }
    // The middle button turns the view; left and right work on the cell under the pointer.
    if (mouseButtons & SDL_BUTTON(2)) playCameraDrag(1, AppState.mouseDX, AppState.mouseDY);
    int held = mouseButtons & (SDL_BUTTON(1) | SDL_BUTTON(3));
    // Runs on every call while the button is held, so dragging the pointer edits each cell it
    // crosses.
    if (held && View.cursorColumn >= 0 && View.cursorRow >= 0) applyChange(mouseOnCell(View.cursorColumn, View.cursorRow, held));
    return code;
}

void runLevelEditor() {
    // Runs only in supervisor mode with a non-empty level set.
    if (!AppState.supervisor || LevelSet.count == 0) return;
    if (!initEditor()) return;
    // Level 0's theme is loaded before showLevel(0, 0), so the first board is drawn with it.
    AppState.currentTheme = themeIndexForLevel(0, ThemeCount);
    unloadTheme();
    if (!loadTheme(AppState.currentTheme)) {
        closeEditor();
        return;
    }
    Editor.editMode = 0;
    Editor.unsaved = false;
    LeaveAsked = false;
    MessageLeft = 0;
    resetEditorCheck();
    AppState.menuVisible = 0;
    View.showSelection = 0;
    View.showArrows = 0;
    showLevel(0, 0);
    std::printf("Level editor\n");
    std::fflush(stdout);
    resetFrameClock();
    while (!AppState.quitRequested) {
        tick();
        drawEditorFrame();
        int code = editorEvents(AppState.mouseButtons);
        // After the events, the level check gets up to EditorCheckMilliseconds of each frame.
        runEditorCheckFor(EditorCheckMilliseconds);
        if (code == EditorSave) saveLevelSet();
        if (code == EditorTry) tryLevel();
        if (code != EditorLeave) continue;
        // With unsaved changes, the first Escape only sets LeaveAsked and shows the warning; a
        // second Escape leaves.
        if (!Editor.unsaved || LeaveAsked) break;
        LeaveAsked = true;
        say("Unsaved changes: F3 saves them, Escape again leaves without saving");
    }
    // Unsaved edits must not reach play: the set is read again from its file.
    if (Editor.unsaved && !loadConfiguredLevelSet()) std::fprintf(stderr, "Couldn't read the level set again\n");
    // Teardown: View goes back to its default and the play camera, menu camera and light are set,
    // so the menu shows as it did before the editor.
    resetEditorCheck();
    closeEditor();
    clearBoardLists();
    unloadTheme();
    View = BoardView();
    AppState.menuVisible = 1;
    AppState.cameraMode = 0;
    AppState.camera = &PlayCamera;
    setMenuCamera();
    setMenuLight();
    std::printf("Level editor closed\n");
    std::fflush(stdout);
}
