// The board and menu cameras and the menu light.
#include "scene/board_camera.h"

#include <GL/gl.h>

#include "scene/theme_settings.h"

void setBoardCamera(float yaw, float pitch, float distance) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -distance);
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
