// The board in 3D: render lists, the level's display lists and the frame drawn pass by pass.
#include "scene/board_scene.h"

#include <GL/gl.h>

#include <cmath>

#include "app/base/app_state.h"
#include "app/base/settings.h"
#include "engine/gl_screen.h"
#include "engine/material.h"
#include "engine/particles.h"
#include "engine/render_paths.h"
#include "game/board.h"
#include "game/level_file.h"
#include "scene/letters.h"
#include "scene/menu_scene.h"
#include "scene/theme.h"
#include "scene/theme_settings.h"
#include "scene/wall_shadow.h"

std::vector<BoardItem> WallList;
BoardView View;

namespace {

const float S = 0.0625f;  // one cell
const float Raise = 0.3f;  // letters and arrows stand this many cells above the ground
const float Pi = 3.14159265f;
float ShadowMatrix[16];

Modele3D* letterModel(int index) {
    return index >= 0 && index < Letters.count ? &Letters.meshes[index].model : nullptr;
}

void translateCells(float x, float y, float z) { glTranslatef(x * S, y * S, z * S); }

void callModelList(const Modele3D& m) {
    if (m.displayList != NoIndex)
        glCallList(m.displayList);
    else
        drawModelImmediate(m);
}

void bindTexture(GLuint name) {
    if (name != 0 && name != NoIndex) glBindTexture(GL_TEXTURE_2D, name);
}

void bindTexture(const GLTexture* t) {
    if (!t || t->glName == NoIndex) return;
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, t->envMode);
}

GLuint letterTexture(const std::vector<GLName>& names, int index) {
    return index >= 0 && index < static_cast<int>(names.size()) ? static_cast<GLuint>(names[index]) : NoIndex;
}

// The theme lights again, so that they stay fixed to the board (and mirror with it).
void sendLightPositions() {
    const GLfloat p0[4] = {Theme.light0Position[0], Theme.light0Position[1], Theme.light0Position[2], 0};
    const GLfloat p1[4] = {Theme.light1Position[0], Theme.light1Position[1], Theme.light1Position[2], 0};
    glLightfv(GL_LIGHT0, GL_POSITION, p0);
    glLightfv(GL_LIGHT1, GL_POSITION, p1);
}

bool reflectionOn() { return Config.reflect && Theme.reflectStrength != 0; }

void drawGround(float alpha) {
    Material* g = ThemeData.groundMaterial;
    if (g) g->alpha = alpha;
    apply(g);
    // The ground's textures are opaque: at full alpha blending would only cost a read of
    // every pixel under it.
    if (alpha >= 1) glDisable(GL_BLEND);
    glNormal3f(0, 1, 0);
    if (MenuData.groundList != NoIndex) glCallList(MenuData.groundList);
    if (g) g->alpha = 1;
    unapply(g);
}

void drawBackground() {
    glPushMatrix();
    glRotatef(AppState.animPhase, 0, 1, 0);
    callModelList(ThemeData.background);
    glPopMatrix();
}

// The soft shadow of a letter standing in the wall (Shadow 1), on the ground of its cell.
void drawWallLetterShadow(const BoardItem& item) {
    glPushMatrix();
    translateCells(item.x, item.y + 0.0025f, item.z);
    apply(ThemeData.groundMaterial);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    bindTexture(letterTexture(Letters.shadowTextures, item.letter));
    drawCellQuad(0, 0, 1, 1);
    glDisable(GL_BLEND);
    unapply(ThemeData.groundMaterial);
    glPopMatrix();
}

// A wall piece from its list, or a letter standing in the wall, lit with the letter-fx material.
void drawWallItem(const BoardItem& item, bool withFlatShadow) {
    glPushMatrix();
    translateCells(item.x, item.y, item.z);
    if (item.kind != 20) {
        if (item.kind >= 0 && item.kind < WallPieceCount) callModelList(ThemeData.wallPieces[item.kind]);
    } else if (Modele3D* letter = letterModel(item.letter)) {
        apply(ThemeData.letterFxMaterial);
        translateCells(0, Raise, 0);
        drawModelRaw(*letter, 1, 1);
        unapply(ThemeData.letterFxMaterial);
    }
    glPopMatrix();
    if (withFlatShadow && item.kind == 20 && letterModel(item.letter)) drawWallLetterShadow(item);
}

void drawWalls(bool withFlatShadow) {
    for (const BoardItem& item : WallList)
        if (item.visible) drawWallItem(item, withFlatShadow);
}

void drawLetterModel(Modele3D& model, Material* material, float x, float y, float z) {
    model.setMaterial(material);
    glPushMatrix();
    translateCells(x, y + Raise, z);
    drawModelArrays(model);
    glPopMatrix();
}

// Ghost copies behind the sliding block over the cells it has crossed, the farthest the faintest.
void drawTrail() {
    int n = Trail.length, moving = Trail.movingLetter;
    if (n <= 0 || moving < 0 || moving >= static_cast<int>(LetterList.size())) return;
    const BoardItem& item = LetterList[moving];
    Modele3D* model = letterModel(item.kind);
    if (!item.visible || !model || !ThemeData.blockTrailMaterial) return;
    float at[MaxTrailGhosts][2];
    for (int k = trailGhosts(item, Trail, at); k >= 1; --k) {
        ThemeData.blockTrailMaterial->alpha = (1.0f - static_cast<float>(k) / (n + 1)) * 0.5f;
        drawLetterModel(*model, ThemeData.blockTrailMaterial, at[k - 1][0], item.y, at[k - 1][1]);
    }
    model->setMaterial(ThemeData.blockSelectedMaterial);
}

void drawLetters() {
    for (size_t i = 0; i < LetterList.size(); ++i) {
        const BoardItem& item = LetterList[i];
        Modele3D* model = letterModel(item.kind);
        if (!item.visible || !model) continue;
        bool selected = static_cast<int>(i) == Trail.selectedLetter && View.showSelection;
        drawLetterModel(*model, selected ? ThemeData.blockSelectedMaterial : ThemeData.blockMaterial, item.x, item.y,
                        item.z);
    }
}

void drawOutlineStrips(const LetterOutline& outline) {
    if (outline.strips.empty()) return;
    glVertexPointer(3, GL_FLOAT, sizeof(OutlinePoint), &outline.strips[0].x);
    for (size_t k = 0; k + 1 < outline.stripStarts.size(); ++k)
        glDrawArrays(GL_LINE_STRIP, outline.stripStarts[k], outline.stripStarts[k + 1] - outline.stripStarts[k]);
}

// The glyph's outline traced on the top and the bottom face of every visible letter.
void drawOutline() {
    if (!Config.cartoon) return;
    glColor4f(Theme.cartoonColor[0], Theme.cartoonColor[1], Theme.cartoonColor[2], Theme.cartoonAlpha);
    glLineWidth(2.0f);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnableClientState(GL_VERTEX_ARRAY);
    for (const BoardItem& item : LetterList) {
        if (!item.visible || item.kind < 0 || item.kind >= static_cast<int>(Letters.outlines.size())) continue;
        glPushMatrix();
        translateCells(item.x, item.y + Raise, item.z);
        drawOutlineStrips(Letters.outlines[item.kind]);
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
}

// The rotation part of an arrow's modelview (all the sphere map reads): the board's, turned by
// `angle` degrees about y and scaled by `scale`, computed rather than read back per arrow.
void arrowModelview(const double board[16], float angle, float scale, double out[16]) {
    double a = angle * Pi / 180.0, c = std::cos(a) * scale, s = std::sin(a) * scale;
    for (int row = 0; row < 4; ++row) {
        out[row] = board[row] * c - board[8 + row] * s;
        out[4 + row] = board[4 + row] * scale;
        out[8 + row] = board[row] * s + board[8 + row] * c;
        out[12 + row] = board[12 + row];
    }
}

// The pulsing arrows, each with the sphere map of its own place (the mirrored ones too: they
// used to show whichever arrow the last frame drew last, so that a frame depended on the one
// before); the lit one is the arrow under the pointer while arrows react.
void drawArrows(int arrowsInactive, int hoveredArrow) {
    Modele3D& arrow = ThemeData.arrowMorph;
    Objet3D* first = arrow.objectAt(0);
    float beat = 1.0f + 0.35f * std::fabs(std::sin(Pi * AppState.animClock * 0.04f));
    double board[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, board);
    for (size_t k = 0; k < ArrowList.size(); ++k) {
        const BoardItem& item = ArrowList[k];
        if (!item.present) continue;
        // The arrow of a hinted move is lit and beats, so the eye finds it.
        bool hinted = !arrowsInactive && item.kind == AppState.hintDirection;
        glPushMatrix();
        translateCells(item.x, item.y + Raise, item.z);
        glRotatef(item.angle, 0, 1, 0);
        if (hinted) glScalef(beat, beat, beat);
        double modelview[16];
        arrowModelview(board, item.angle, hinted ? beat : 1, modelview);
        computeModelEnvMapCoords(arrow, modelview);
        bool lit = hinted || (!arrowsInactive && static_cast<int>(k) == hoveredArrow);
        if (first) first->setMaterial(lit ? ThemeData.arrowOnMaterial : ThemeData.arrowOffMaterial);
        drawModelArrays(arrow);
        glPopMatrix();
    }
}

// The slab's sides, textured and unlit: the state the passes before leave (the outlines turn
// the lighting back on, a slide leaves the trail's material) must not change how they look.
void drawBorder() {
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glCallList(MenuData.borderList);
}

void drawEmitters() {
    for (const ParticleSystem& e : MenuData.emitters)
        if (e.startDelay >= 0) drawParticleSystem(e);
}

// The ground again over the whole mirror, letting ReflectStrength of what lies under it through.
void coverMirror() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    drawGround(1 - Theme.reflectStrength);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

// The same where it changes something: over the mirror images only (elsewhere the ground lies
// over itself). Before the sky is drawn only the mirror images have a depth nearer than the
// cleared one, so a ground held at a depth just short of it passes the test there alone.
void coverMirrorImages() {
    const double behindEverything = 0.99999;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    glDepthRange(behindEverything, behindEverything);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawGround(1 - Theme.reflectStrength);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthRange(0, 1);
    glDepthFunc(GL_LEQUAL);
}

// The ground's depth without its colour, so that the sky drawn after the board leaves it alone.
void writeGroundDepth() {
    if (MenuData.groundList == NoIndex) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDepthFunc(GL_ALWAYS);
    glCallList(MenuData.groundList);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The board seen in the ground: the scene mirrored below it.
void drawMirrorImages(int hoveredArrow, int arrowsInactive, int drawParticles) {
    glPushMatrix();
    glScalef(1, -1, 1);
    glFrontFace(GL_CCW);  // the mirror turns every front face's winding around
    sendLightPositions();
    drawWalls(false);
    if (View.showLetters) {
        glDisable(GL_LIGHTING);
        glColor4f(1, 1, 1, 1);
        drawTrail();
        drawLetters();
        if (View.showArrows) drawArrows(arrowsInactive, hoveredArrow);
        drawOutline();
    }
    if (drawParticles) drawEmitters();
    glFrontFace(GL_CW);
    glPopMatrix();
    sendLightPositions();
}

// The mirror images, then the ground again over them, letting ReflectStrength of them through.
void drawReflection(int hoveredArrow, int arrowsInactive, int drawParticles, bool skyLast) {
    drawMirrorImages(hoveredArrow, arrowsInactive, drawParticles);
    if (skyLast) coverMirrorImages();
    else coverMirror();
}

// With a stencil buffer the ground is drawn after the walls, where it shows only, and marks
// those pixels; the mirror images are drawn there alone (nothing of them is drawn behind a
// wall), marking theirs, and the ground covers those. The shadows and halos keep to the marked
// ground and the sky to the rest, so the ground's depth need not be written at all.
const GLuint GroundSeen = 1, MirrorDrawn = 2;

bool groundMasked(bool skyLast) { return skyLast && reflectionOn() && StencilBits >= 2; }

void stencilTest(GLuint reference, GLuint mask) {
    glStencilFunc(GL_EQUAL, reference, mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// The ground where no wall hides it, marked; its depth stays the cleared one, so that the
// mirror images, which lie below it, are drawn there with their own depth test.
void markGround(bool colour) {
    glStencilMask(GroundSeen);
    glStencilFunc(GL_ALWAYS, GroundSeen, GroundSeen);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);  // a wall's foot keeps its pixels
    glDepthMask(GL_FALSE);
    if (!colour) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawGround(1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

void drawMaskedReflection(int hoveredArrow, int arrowsInactive) {
    glStencilMask(MirrorDrawn);
    glStencilFunc(GL_EQUAL, GroundSeen | MirrorDrawn, GroundSeen);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    drawMirrorImages(hoveredArrow, arrowsInactive, 0);
    stencilTest(MirrorDrawn, MirrorDrawn);
    coverMirror();
}

// The opaque walls, then the ground and the mirror where the ground shows. The stencil test is
// left on, for what keeps to the seen ground.
void drawMaskedGround(int passes, int hoveredArrow, int arrowsInactive) {
    glClear(GL_STENCIL_BUFFER_BIT);  // with the caller's clear, before anything is drawn: one clear
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (passes & PassWalls) drawWalls(false);
    bool marked = (passes & (PassGround | PassMirror)) != 0;
    if (marked) markGround((passes & PassGround) != 0);
    if (passes & PassMirror) drawMaskedReflection(hoveredArrow, arrowsInactive);
    glStencilMask(0);
    // Measuring a pass alone leaves the ground unmarked: the shadows are then drawn whole.
    if (marked) stencilTest(GroundSeen, GroundSeen);
    else glStencilFunc(GL_ALWAYS, 0, 0);
}

void endGroundMask() {
    glStencilMask(~0u);
    glDisable(GL_STENCIL_TEST);
}

// The soft shadows of the letters standing in the walls (Shadow 1), on the seen ground.
void drawWallLetterShadows() {
    glEnable(GL_DEPTH_TEST);
    for (const BoardItem& item : WallList)
        if (item.visible && item.kind == 20 && letterModel(item.letter)) drawWallLetterShadow(item);
}

// The walls flattened onto the ground, one triangle at a time (under the shadow matrix).
void projectWalls() {
    for (const BoardItem& item : WallList)
        if (item.shadowVisible) drawWallPositions(item);
}

// Every wall, letter and arrow flattened onto the ground along light 0, kept on the board.
void drawProjectedShadows() {
    const double planes[4][4] = {{-1, 0, 0, (Board.width - 0.5) * S},
                                 {1, 0, 0, 0.5 * S},
                                 {0, 0, -1, (Board.height - 0.5) * S},
                                 {0, 0, 1, 0.5 * S}};
    for (int k = 0; k < 4; ++k) {
        glClipPlane(GL_CLIP_PLANE0 + k, planes[k]);
        glEnable(GL_CLIP_PLANE0 + k);
    }
    glPushMatrix();
    glMultMatrixf(ShadowMatrix);
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(Theme.shadowColor[0], Theme.shadowColor[1], Theme.shadowColor[2], Theme.shadowStrength);
    glDisable(GL_DEPTH_TEST);
    // The walls' shadows come flattened in a texture made with the level's lists.
    if (!drawWallShadow()) projectWalls();
    if (View.showLetters) {
        for (const BoardItem& item : LetterList) {
            Modele3D* letter = letterModel(item.kind);
            if (!item.shadowVisible || !letter) continue;
            glPushMatrix();
            translateCells(item.x, item.y + Raise, item.z);
            drawModelPositions(*letter);
            glPopMatrix();
        }
        if (View.showArrows)
            for (const BoardItem& item : ArrowList) {
                if (!item.present) continue;
                glPushMatrix();
                translateCells(item.x, item.y + Raise, item.z);
                glRotatef(item.angle, 0, 1, 0);
                drawModelPositions(ThemeData.arrowMorph);
                glPopMatrix();
            }
    }
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glFrontFace(GL_CW);
    glPopMatrix();
    for (int k = 0; k < 4; ++k) glDisable(GL_CLIP_PLANE0 + k);
}

// Soft textured shadows under the letters and the arrows (Shadow 1).
void drawFlatShadows(int arrowsInactive, int hoveredArrow) {
    apply(ThemeData.groundMaterial);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, Theme.shadowStrength);
    glDisable(GL_LIGHTING);
    if (Config.shadow != 1) return;
    for (size_t i = 0; i < LetterList.size(); ++i) {
        const BoardItem& item = LetterList[i];
        if (!item.present || static_cast<int>(i) == Trail.selectedLetter) continue;
        bindTexture(letterTexture(Letters.shadowTextures, item.kind));
        drawCellQuad(item.x, item.z, 1, 1);
    }
    if (!View.showArrows) return;
    bindTexture(Letters.arrowShadowTexture);
    for (size_t k = 0; k < ArrowList.size(); ++k) {
        const BoardItem& item = ArrowList[k];
        if (!item.present || (!arrowsInactive && static_cast<int>(k) == hoveredArrow)) continue;
        glPushMatrix();
        translateCells(item.x, 0, item.z);
        glRotatef(item.angle, 0, 1, 0);
        drawCellQuad(0, 0, 1, 1);
        glPopMatrix();
    }
}

// Glows on the ground under the selected block and the arrow under the pointer.
void drawHalos(int arrowsInactive, int hoveredArrow) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    int selected = Trail.selectedLetter;
    if (selected >= 0 && selected < static_cast<int>(LetterList.size()) && LetterList[selected].present) {
        bindTexture(&ThemeData.halo);
        drawCellQuad(LetterList[selected].x, LetterList[selected].z, 1, 1);
    }
    if (View.showArrows && !arrowsInactive && hoveredArrow >= 0 && hoveredArrow < static_cast<int>(ArrowList.size()) &&
        ArrowList[hoveredArrow].present) {
        bindTexture(&ThemeData.halo2);
        drawCellQuad(ArrowList[hoveredArrow].x, ArrowList[hoveredArrow].z, 1, 1);
    }
}

void wireBox(float x0, float y0, float z0, float x1, float y1, float z1) {
    const float c[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                           {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBegin(GL_LINES);
    for (const auto& e : edges) {
        glVertex3f(c[e[0]][0] * S, c[e[0]][1] * S, c[e[0]][2] * S);
        glVertex3f(c[e[1]][0] * S, c[e[1]][1] * S, c[e[1]][2] * S);
    }
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}

void drawEditorMarks() {
    if (View.cursorColumn != -1 && View.cursorRow != -1) {
        glColor4f(1, 1, 1, 1);
        float c = static_cast<float>(View.cursorColumn), r = static_cast<float>(View.cursorRow);
        wireBox(c - 0.5f, 0, r - 0.5f, c + 0.5f, 1, r + 0.5f);
    }
    if (View.wordSelected) {
        glColor4f(0, 0, 1, 1);
        float c = static_cast<float>(View.wordColumn), r = static_cast<float>(View.wordRow);
        wireBox(c - 0.5f, 0, r - 0.5f, c + View.wordWidth - 0.5f, 0.25f, r + View.wordHeight - 0.5f);
    }
}

// One side of the board slab, from its left to its right end seen from outside.
void borderSide(float lx, float lz, float rx, float rz, float nx, float nz, int cells) {
    glNormal3f(nx, 0, nz);
    glTexCoord2f(0, 0);
    glVertex3f(lx, 0, lz);
    glTexCoord2f(static_cast<float>(cells), 0);
    glVertex3f(rx, 0, rz);
    glTexCoord2f(static_cast<float>(cells), 1);
    glVertex3f(rx, -S, rz);
    glTexCoord2f(0, 1);
    glVertex3f(lx, -S, lz);
}

void compileBorderList() {
    int columns = static_cast<int>(Board.width), rows = static_cast<int>(Board.height);
    float x0 = -0.5f * S, x1 = (columns - 0.5f) * S, z0 = -0.5f * S, z1 = (rows - 0.5f) * S;
    glNewList(MenuData.borderList, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    bindTexture(&ThemeData.border);
    glBegin(GL_QUADS);
    borderSide(x0, z0, x0, z1, -1, 0, rows);
    borderSide(x1, z1, x1, z0, 1, 0, rows);
    borderSide(x1, z0, x0, z0, 0, -1, columns);
    borderSide(x0, z1, x1, z1, 0, 1, columns);
    glEnd();
    glEndList();
}

// The plain cells of row `r`, each run of them one quad (the texture repeats once per cell, so
// the picture is the same as cell by cell, from fewer triangles); at difficulty 1 and 2 the
// letter cells show the plain floor too and join the runs.
void plainGroundRow(uint32_t r) {
    auto plain = [r](uint32_t c) { return SolutionSnapshot[r][c] == 0 || AppState.difficulty != 0; };
    for (uint32_t c = 0; c < Board.width;) {
        if (!plain(c)) {
            ++c;
            continue;
        }
        uint32_t end = c;
        while (end < Board.width && plain(end)) ++end;
        drawCellQuad(static_cast<float>(c), static_cast<float>(r), static_cast<float>(end - c), 1);
        c = end;
    }
}

// Every cell's floor; cells where a word's letter belongs show it printed at difficulty 0.
void compileGroundList() {
    glNewList(MenuData.groundList, GL_COMPILE);
    glNormal3f(0, 1, 0);
    for (uint32_t r = 0; r < Board.height; ++r) plainGroundRow(r);
    for (uint32_t r = 0; AppState.difficulty == 0 && r < Board.height; ++r)
        for (uint32_t c = 0; c < Board.width; ++c) {
            if (SolutionSnapshot[r][c] == 0) continue;
            bindTexture(letterTexture(Letters.groundTextures, letterIndex(SolutionSnapshot[r][c])));
            drawCellQuad(static_cast<float>(c), static_cast<float>(r), 1, 1);
        }
    glEndList();
}

}  // namespace

void clearSceneLists() {
    clearBoardLists();
    WallList.clear();
}

void buildWallList() {
    WallList.clear();
    for (uint32_t r = 0; r < Board.height; ++r)
        for (uint32_t c = 0; c < Board.width; ++c) {
            uint8_t code = Board.cells[r][c];
            if (!isWallCell(code)) continue;
            BoardItem item;
            if (SolutionSnapshot[r][c] != 0) {
                item.kind = 20;
                item.letter = static_cast<uint16_t>(letterIndex(SolutionSnapshot[r][c]));
            } else {
                item.kind = code;
                item.piece = &ThemeData.wallPieces[code];
            }
            item.present = 1;
            item.column = static_cast<int32_t>(c);
            item.row = static_cast<int32_t>(r);
            item.x = static_cast<float>(c);
            item.z = static_cast<float>(r);
            WallList.push_back(item);
        }
}

void buildGroundLists() {
    View.offset[0] = (0.5f - Board.width / 2.0f) * S;
    View.offset[1] = 0;
    View.offset[2] = (0.5f - Board.height / 2.0f) * S;
    if (ThemeData.loaded) buildWallShadow();
    if (MenuData.borderList == NoIndex || MenuData.groundList == NoIndex) return;
    compileBorderList();
    compileGroundList();
}

void toggleBoardInfo() { View.showInfo = !View.showInfo; }

int visibleWallCount() {
    int n = 0;
    for (const BoardItem& item : WallList) n += item.visible ? 1 : 0;
    return n;
}

int visibleLetterCount() {
    int n = 0;
    for (const BoardItem& item : LetterList) n += item.visible ? 1 : 0;
    return n;
}

void updateTrail() {
    if (Trail.growing) {
        if (Trail.length < MaxTrailGhosts) ++Trail.length;
    } else if (Trail.length != 0) {
        Trail.time += AppState.FrameStep;
        if (Trail.time >= 1.0f) {
            --Trail.length;
            Trail.time = 0;
        }
    }
}

void startBoardSparkles() {
    int blocks = static_cast<int>(LetterList.size());
    for (int i = 0; i < MenuEmitterCount; ++i) {
        ParticleSystem& e = MenuData.emitters[i];
        e.particles.clear();
        e.count = 0;
        e.spawnCredit = 0;
        // Over the blocks spread along the list, a cell and a half up, one after the other.
        const BoardItem* over = blocks > 0 ? &LetterList[i * blocks / MenuEmitterCount] : nullptr;
        e.centre[0] = (over ? over->x : Board.width / 2.0f) * S;
        e.centre[1] = 1.5f * S;
        e.centre[2] = (over ? over->z : Board.height / 2.0f) * S;
        e.startDelay = -15.0f * i;
    }
}

void updateBoardParticles(float dt) {
    for (ParticleSystem& e : MenuData.emitters) update(e, dt);
}

void buildShadowMatrix(float out[16], const float plane[4], const float light[4]) {
    float d = plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = (row == column ? d : 0.0f) - light[row] * plane[column];
}

void drawCellQuad(float column, float row, float width, float depth) {
    float x0 = (column - 0.5f) * S, z0 = (row - 0.5f) * S, x1 = x0 + width * S, z1 = z0 + depth * S;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0, 0);
    glVertex3f(x0, 0, z0);
    glTexCoord2f(width, 0);
    glVertex3f(x1, 0, z0);
    glTexCoord2f(0, depth);
    glVertex3f(x0, 0, z1);
    glTexCoord2f(width, depth);
    glVertex3f(x1, 0, z1);
    glEnd();
}

// The sky behind the board. Drawn after the opaque board, it fills only the pixels the board
// leaves free. What is blended without writing depth needs the sky under it first: particles,
// and the mirrored trail (the ground covering the mirror finds no depth under its ghosts).
bool skyAfterBoard(int drawParticles) {
    return !drawParticles && !(reflectionOn() && Trail.length > 0 && View.showLetters);
}

void drawSky() {
    glPushMatrix();
    glTranslatef(-View.offset[0], -View.offset[1], -View.offset[2]);
    drawBackground();
    glPopMatrix();
}

// The ground, then the mirror images and the ground over them (without a stencil buffer, or
// when the sky must come first).
void drawGroundAndMirror(int passes, int hoveredArrow, int arrowsInactive, int drawParticles, bool skyLast) {
    bool reflect = reflectionOn();
    if (reflect) glDisable(GL_DEPTH_TEST);
    if (passes & PassGround) drawGround(1);
    glEnable(GL_DEPTH_TEST);
    if (reflect && (passes & PassMirror)) drawReflection(hoveredArrow, arrowsInactive, drawParticles, skyLast);
    if (reflect && skyLast && (passes & PassMirror)) writeGroundDepth();
}

void drawBoardScene(int arrowsInactive, int hoveredArrow, int drawParticles, int drawEditorMarksFlag) {
    int passes = View.passes;
    bool skyLast = skyAfterBoard(drawParticles);
    updateTrail();
    if ((passes & PassSky) && !skyLast) drawBackground();
    glPushMatrix();
    ThemeData.arrowMorph.morph((std::cos(Pi * AppState.animClock * 0.03125f) + 1) * 0.5f);
    glTranslatef(View.offset[0], View.offset[1], View.offset[2]);
    const float ground[4] = {0, 1, 0, 0};
    const float light[4] = {Theme.light0Position[0], Theme.light0Position[1], Theme.light0Position[2], 0};
    buildShadowMatrix(ShadowMatrix, ground, light);
    sendLightPositions();
    bool masked = groundMasked(skyLast);
    if (masked) drawMaskedGround(passes, hoveredArrow, arrowsInactive);
    else drawGroundAndMirror(passes, hoveredArrow, arrowsInactive, drawParticles, skyLast);
    if (Config.shadow == 2 && (passes & PassShadows)) drawProjectedShadows();
    if (View.showLetters && (passes & PassShadows)) drawFlatShadows(arrowsInactive, hoveredArrow);
    if (View.showSelection && (passes & PassHalos)) drawHalos(arrowsInactive, hoveredArrow);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (!masked && (passes & PassWalls)) drawWalls(Config.shadow == 1);
    if (masked && Config.shadow == 1 && (passes & PassWalls)) drawWallLetterShadows();
    if (masked) stencilTest(0, GroundSeen);
    if ((passes & PassSky) && skyLast) drawSky();
    if (masked) endGroundMask();
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    if (View.showLetters) {
        if (passes & PassLetters) {
            drawTrail();
            drawLetters();
        }
        if (passes & PassOutline) drawOutline();
    }
    if (View.showArrows && (passes & PassArrows)) drawArrows(arrowsInactive, hoveredArrow);
    if (MenuData.borderList != NoIndex && (passes & PassBorder)) drawBorder();
    if (drawParticles) drawEmitters();
    if (drawEditorMarksFlag) drawEditorMarks();
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void drawWallPositions(const BoardItem& item) {
    glPushMatrix();
    translateCells(item.x, item.y, item.z);
    if (item.kind != 20 && item.kind >= 0 && item.kind < WallPieceCount) {
        drawModelPositions(ThemeData.wallPieces[item.kind]);
    } else if (Modele3D* letter = item.kind == 20 ? letterModel(item.letter) : nullptr) {
        translateCells(0, Raise, 0);
        drawModelPositions(*letter);
    }
    glPopMatrix();
}
