// Culling of the board items and picking under the pointer, in board space.
#include "scene/board_picking.h"

#include <GL/gl.h>

#include "engine/gl_screen.h"
#include "engine/picking.h"
#include "app/base/app_state.h"
#include "game/board.h"
#include "scene/board_scene.h"
#include "scene/letters.h"
#include "scene/theme.h"

namespace {

// Culls the board's walls and letters against the screen frustum and finds what lies under the
// pointer. enterBoardSpace pushes the modelview, shifts it to the board's origin and captures the
// frustum; every caller pops that matrix. cullItem sets the visible and shadowVisible flags that
// drawing and nearestCell read, so culling must come before a cell search. pickBoard tests arrows,
// each in its own turned frame, then letter shapes, then falls back to cell boxes.
const float S = 0.0625f;
const float Raise = 0.3f;
const float CellTop = 0.6f;  // the height of a block's cell as picked, in cells: its letter's top

// The block whose cell box the ray enters first (-1 none), and that distance in `best`.
int nearestCell(const float ray[6], float& best) {
    // 10000 means no hit yet; `t` is the ray's distance to the box, and only items the last cull
    // left visible count.
    int found = -1;
    best = 10000;
    for (size_t i = 0; i < LetterList.size(); ++i) {
        const BoardItem& item = LetterList[i];
        if (!item.visible) continue;
        // The box spans one cell around the item's centre, from the ground up: an item at x = 2
        // covers 1.5S to 2.5S.
        const float lo[3] = {(item.x - 0.5f) * S, 0, (item.z - 0.5f) * S};
        const float hi[3] = {(item.x + 0.5f) * S, CellTop * S, (item.z + 0.5f) * S};
        float t;
        if (rayHitsBox(ray, lo, hi, t) && t < best) {
            best = t;
            found = static_cast<int>(i);
        }
    }
    return found;
}

bool inView(const BoardItem& item, float half, float yLow, float yHigh) {
    const float lo[3] = {(item.x - half) * S, yLow * S, (item.z - half) * S};
    const float hi[3] = {(item.x + half) * S, yHigh * S, (item.z + half) * S};
    return boxInFrustum(Screen, lo, hi) != 0;
}

// The wider box decides whether the item's shadow may show, the cell box whether it does.
void cullItem(BoardItem& item, float yLow, float yHigh) {
    // Both flags are cleared first, so an absent item, or one whose wide box is out of view, stays
    // hidden with no shadow.
    item.visible = item.shadowVisible = 0;
    if (!item.present || !inView(item, 1.0f, yLow, yHigh)) return;
    item.shadowVisible = 1;
    // Half 1.0 gives a box two cells wide; half 0.5 gives just the cell.
    item.visible = inView(item, 0.5f, yLow, yHigh) ? 1 : 0;
}

void enterBoardSpace() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(View.offset[0], View.offset[1], View.offset[2]);
    updateFrustum(Screen);
}

void cullWalls() {
    for (BoardItem& item : WallList) cullItem(item, -1.0f, 1.0f);
}

}  // namespace

void cullBoard() {
    enterBoardSpace();
    for (BoardItem& item : LetterList) cullItem(item, -0.6f, 0.6f);
    cullWalls();
    glPopMatrix();
}

int pickBoard(int mouseX, int mouseY, int& kind, int& index) {
    kind = index = -1;
    float best = 10000;
    int found = 0;
    enterBoardSpace();
    cullWalls();
    float ray[6], distance;
    const Objet3D* object;
    int face;
    const float origin[3] = {0, 0, 0};
    const float arrowSize[3] = {S, 0.3f * S, S};
    for (size_t k = 0; k < ArrowList.size(); ++k) {
        const BoardItem& item = ArrowList[k];
        if (!item.present) continue;
        glPushMatrix();
        // The frustum and ray are taken again inside each arrow's rotated frame, so pickModel
        // tests the model at the origin.
        glTranslatef(item.x * S, item.y * S + Raise * S, item.z * S);
        glRotatef(item.angle, 0, 1, 0);
        updateFrustum(Screen);
        pickRay(Screen, mouseX, mouseY, ray);
        if (pickModel(ray, origin, arrowSize, ThemeData.arrowMorph, distance, object, face, 1) && distance < best) {
            best = distance;
            found = 1;
            kind = 0;
            index = static_cast<int>(k);
        }
        glPopMatrix();
    }
    // Back in board space after the arrows: the ray is rebuilt there for the letters and the cell
    // search.
    updateFrustum(Screen);
    pickRay(Screen, mouseX, mouseY, ray);
    const float letterSize[3] = {S, 0.5f * S, S};
    for (size_t i = 0; i < LetterList.size(); ++i) {
        BoardItem& item = LetterList[i];
        cullItem(item, -0.6f, 0.6f);
        // The kind check keeps the index inside Letters.meshes.
        if (!item.visible || item.kind < 0 || item.kind >= Letters.count) continue;
        const float position[3] = {item.x * S, Raise * S, item.z * S};
        if (pickModel(ray, position, letterSize, Letters.meshes[item.kind].model, distance, object, face, 1) &&
            distance < best) {
            best = distance;
            found = 1;
            kind = 1;
            index = static_cast<int>(i);
        }
    }
    glPopMatrix();
    // No shape under the pointer, or an arrow seen through another block's cell: the cell.
    float cellDistance;
    int cell = nearestCell(ray, cellDistance);
    // An arrow yields to a cell only when that cell is strictly nearer and does not belong to the
    // selected block.
    bool throughCell = found && kind == 0 && cellDistance < best && cell != AppState.selected;
    if (cell >= 0 && (!found || throughCell)) {
        found = 1;
        kind = 1;
        index = cell;
    }
    return found;
}

void pickCell(int mouseX, int mouseY, int& column, int& row) {
    float ray[6], t;
    pickRay(Screen, mouseX, mouseY, ray);
    column = row = -1;
    float best = 10000;
    // The nearest box hit wins; with no hit, column and row stay -1.
    for (uint32_t r = 0; r < Board.height; ++r)
        for (uint32_t c = 0; c < Board.width; ++c) {
            const float lo[3] = {(c - 0.5f) * S, 0, (r - 0.5f) * S};
            const float hi[3] = {(c + 0.5f) * S, S, (r + 0.5f) * S};
            if (rayHitsBox(ray, lo, hi, t) && t < best) {
                best = t;
                column = static_cast<int>(c);
                row = static_cast<int>(r);
            }
        }
}
