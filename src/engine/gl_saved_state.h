// The GL state that drawing 2D text and pictures changes, read on entry and put back on exit.
#pragma once
#include <GL/gl.h>

// Reads, when made, every piece of state that drawText and drawBitmap set for themselves (the
// switches, shading, texture binding and environment, current colour and matrix mode) and puts
// it all back when it goes, so that whatever the caller draws next looks as if the text or
// picture had not been drawn in between.
class GLSavedState {
public:
    GLSavedState() {
        for (int i = 0; i < SwitchCount; ++i) enabled[i] = glIsEnabled(Switches[i]);
        glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        glGetFloatv(GL_CURRENT_COLOR, colour);
    }
    GLSavedState(const GLSavedState&) = delete;
    GLSavedState& operator=(const GLSavedState&) = delete;
    ~GLSavedState() {
        for (int i = 0; i < SwitchCount; ++i) {
            if (enabled[i])
                glEnable(Switches[i]);
            else
                glDisable(Switches[i]);
        }
        glShadeModel(static_cast<GLenum>(shadeModel));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
        glMatrixMode(static_cast<GLenum>(matrixMode));
        glColor4fv(colour);
    }

private:
    static constexpr int SwitchCount = 5;
    static constexpr GLenum Switches[SwitchCount] = {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING,
                                                     GL_BLEND};
    GLboolean enabled[SwitchCount] = {};
    GLint shadeModel = GL_SMOOTH;
    GLint boundTexture = 0;
    GLint envMode = GL_MODULATE;
    GLint matrixMode = GL_MODELVIEW;
    GLfloat colour[4] = {1, 1, 1, 1};
};
