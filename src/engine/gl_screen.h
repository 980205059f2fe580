// The window: SDL OpenGL video mode, default GL state, extension probe, 2D layer, fades, screenshots.
#pragma once
#include <string>
#include <GL/gl.h>
#include <SDL/SDL.h>

// One window and its GL context; the application keeps one as a global.
class GLScreen {
public:
    SDL_Surface* surface = nullptr;  // what SDL_SetVideoMode returned; null when closed
    int width = 0;
    int height = 0;
    int depth = 0;       // recorded as 16 when a mode opens (printed only)
    int fullscreen = 0;  // 1 when the mode was asked full screen
    float fov = 45.0f;   // vertical field of view in degrees
    float zNear = 0.1f;
    float zFar = 100.0f;
    float frustum[6][4] = {};      // plane equations of the view volume (picking)
    double modelview[16] = {};     // captured for picking and culling
    double projection[16] = {};
    double clip[16] = {};          // projection x modelview
    double savedModelview[16] = {};   // kept by saveMatrices and the fade quad
    double savedProjection[16] = {};
    int ready = 0;       // 1 once a mode is open and initialised
};

// The program's window (the application opens it; the board scene captures its view into it).
extern GLScreen Screen;

// Extension capabilities, filled by probeExtensions.
extern int EdgeClampSupported;
extern int MultiTextureSupported;
extern int MaxTextureUnits;
extern int CompiledArraysSupported;
extern int MaxTextureSize;
// Bits of the window's stencil buffer (0 when the visual has none).
extern int StencilBits;

// Entry points of the probed extensions (null when not obtained).
typedef void (*ActiveTextureARBProc)(GLenum texture);
typedef void (*MultiTexCoord2fARBProc)(GLenum target, GLfloat s, GLfloat t);
typedef void (*ClientActiveTextureARBProc)(GLenum texture);
typedef void (*LockArraysEXTProc)(GLint first, GLsizei count);
typedef void (*UnlockArraysEXTProc)();
extern ActiveTextureARBProc pglActiveTextureARB;
extern MultiTexCoord2fARBProc pglMultiTexCoord2fARB;
extern ClientActiveTextureARBProc pglClientActiveTextureARB;
extern LockArraysEXTProc pglLockArraysEXT;
extern UnlockArraysEXTProc pglUnlockArraysEXT;

// Size of the coordinate system of every 2D overlay (640 x 480 until the application stores
// the real mode size after opening it).
extern int ScreenWidth2D;
extern int ScreenHeight2D;

// Opens the video mode for the first time and sets the default GL state, probes the
// extensions. 1 when ready; 0 when SDL or the mode fails (no message) or the GL reports an
// error right after opening (printed). Every mode set raises GLContextGeneration.
int openVideoMode(GLScreen& screen, int width, int height, int fullscreen);
// Closes the current mode and opens another (extensions are not probed again). Every texture,
// display list and GL name of the old context is gone: the generation changes, so the GLName
// of every object reads as none until its owner makes it again (upload, buildList...). 1 or 0.
int reopenVideoMode(GLScreen& screen, int width, int height, int fullscreen);
// Viewport, perspective projection, identity modelview and the fixed-function defaults every
// drawing relies on (depth test, clockwise front faces culled, flat shading, texturing on...).
void setDefaultGLState(GLScreen& screen);
// Clears and shows a black frame, then shuts the video subsystem; not ready afterwards, and
// the names of the closed context read as none.
void closeVideoMode(GLScreen& screen);
// 1 when the GL reports no error; else prints the one error fetched and returns 0.
int checkGLError(GLScreen& screen);

// Fills the extension globals from the current context.
void probeExtensions();
// Fills the extension globals from an extension string and an entry-point lookup (null
// string: everything unsupported). probeExtensions uses it with the GL's own string.
void probeExtensionString(const char* extensions, void* (*getProc)(const char*));
// True when `name` is one of the space-separated names of `extensions`, compared whole.
bool extensionListed(const char* extensions, const char* name);
// Prints the capabilities found by the probe (standard output).
void printExtensions();
// Prints the GL, video memory, mode and attribute information (standard output).
void printVideoInfo(GLScreen& screen);

// Keeps the current projection and modelview in the screen's saved fields / loads them back
// (projection first, modelview left current).
void saveMatrices(GLScreen& screen);
void restoreMatrices(GLScreen& screen);
// Projection = window-sized ortho with y growing downwards, modelview identity.
void setOrtho2D(GLScreen& screen);

// Enters the 2D layer (ScreenWidth2D x ScreenHeight2D, y down, blending on, depth and
// lighting off) keeping the 3D matrices; end2D leaves it. The two do not nest.
void begin2D();
void end2D();

// One full-screen quad of colour (r, g, b, a) over the frame; matrices kept.
void drawFade(GLScreen& screen, float r, float g, float b, float a);
// The pixels of a frame-buffer rectangle at (x, y) (GL window coordinates), top row first, as
// a 24-bit surface the caller frees; null when the surface cannot be made.
SDL_Surface* grabRegion(int x, int y, int width, int height);
// Writes the whole frame buffer as an upright 24-bit BMP, through a temporary file renamed into
// place; 0 when the surfaces cannot be made or the file cannot be written.
int saveScreenshot(GLScreen& screen, const char* path);
// Writes the frame buffer to `prefix` + "ScreenShotNN.bmp" with the first number from `counter`
// up that no file has yet (an earlier run's or another copy's shots are not replaced); on success
// `counter` becomes the next number and `written` the path. A failure prints one line, leaves
// `counter` as it was, puts the reason in `written` and returns false.
bool saveNextScreenshot(GLScreen& screen, const std::string& prefix, int& counter, std::string& written);
