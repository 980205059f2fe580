// The board and menu cameras and the menu light.
#include "scene/board_camera.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "scene/theme_settings.h"

namespace {

const float Pi = 3.14159265f;
const float HalfFov = 22.5f * Pi / 180;  // the projection's 45-degree field of view
const float Cell = 0.0625f;
const float Margin = 0.03f;              // of the frame's half sizes, kept clear round the board

float FrameTop = 0;

// Eye-space height the board's centre is lowered by, per unit of distance, so that it lies in
// the middle of the frame: at normalised y = -FrameTop.
float lift() { return AppState.gameRunning || AppState.attractMode ? std::tan(HalfFov) * FrameTop : 0.0f; }

// Whether the point (board space, centred) lies inside the frame seen from the pose.
bool inFrame(const float p[3], float yaw, float pitch, float distance, float aspect, float top) {
    float a = -yaw * Pi / 180, b = -pitch * Pi / 180;
    float x = p[0] * std::cos(a) + p[2] * std::sin(a), z = -p[0] * std::sin(a) + p[2] * std::cos(a), y = p[1];
    float y2 = y * std::cos(b) - z * std::sin(b), z2 = y * std::sin(b) + z * std::cos(b);
    float ex = x, ey = y2 - distance * std::tan(HalfFov) * top, ez = z2 - distance;
    if (ez >= -0.01f) return false;
    float f = 1 / std::tan(HalfFov), nx = f / aspect * ex / -ez, ny = f * ey / -ez;
    float bottom = -1 + Margin, ceiling = 1 - 2 * top - Margin;
    return std::fabs(nx) <= 1 - Margin && ny >= bottom && ny <= ceiling;
}

}  // namespace

void setBoardFrameTop(float top) { FrameTop = std::clamp(top, 0.0f, 0.8f); }

float boardFrameTop() { return FrameTop; }

float fitBoardDistance(int columns, int rows, float yaw, float pitch, float minimum, float aspect, float top) {
    // The board's box: its cells with the rim of the border round them, from the foot of the
    // border's strip to the top of the walls.
    float hx = (columns / 2.0f + 0.3f) * Cell, hz = (rows / 2.0f + 0.3f) * Cell;
    float distance = std::max(minimum, 0.05f);
    for (; distance < 3.0f; distance *= 1.02f) {
        bool fits = true;
        for (int k = 0; k < 8 && fits; ++k) {
            const float corner[3] = {k & 1 ? hx : -hx, k & 2 ? 0.8f * Cell : -0.7f * Cell, k & 4 ? hz : -hz};
            fits = inFrame(corner, yaw, pitch, distance, aspect, top);
        }
        if (fits) return distance;
    }
    return 3.0f;
}

void setBoardCamera(float yaw, float pitch, float distance) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, -lift() * distance, -distance);
    glRotatef(pitch, -1, 0, 0);
    glRotatef(yaw, 0, -1, 0);
    if (AppState.cameraMode == 1) glTranslatef(AppState.pan[0], AppState.pan[1], AppState.pan[2]);
}

void applyActiveCamera() {
    const CameraPose& cam = AppState.camera ? *AppState.camera : PlayCamera;
    setBoardCamera(cam.yaw, cam.pitch, cam.distance);
    applyThemeLights();
}

void setMenuCamera() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -1.2f);
}

void setMenuLight() {
    const GLfloat black[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat front[] = {0, 0, 2, 0};  // directional, like the default lights
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_POSITION, front);
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
}

void applyDefaultLights() {
    const GLfloat modelAmbient[] = {0.5f, 0.5f, 0.5f, 1};
    const GLfloat black[] = {0, 0, 0, 1};
    const GLfloat white[] = {1, 1, 1, 1};
    const GLfloat light0Position[] = {2, 2, 2, 0};
    const GLfloat light1Diffuse[] = {0.2f, 0.2f, 0.5f, 1};
    const GLfloat light1Position[] = {-2, 1, 0, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_POSITION, light0Position);
    glLightfv(GL_LIGHT1, GL_AMBIENT, black);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, light1Diffuse);
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
    glClearColor(0, 0, 0, 1);
}
