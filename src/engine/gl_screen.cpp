// The window: SDL OpenGL video mode, default GL state, extension probe, 2D layer, fades, screenshots.
#include "engine/gl_screen.h"

#include <GL/glu.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/base/file_access.h"
#include "engine/gl_name.h"

// The one window the program draws into; its surface stays null until a video mode opens.
GLScreen Screen;

// Capability flags and limits, cleared and refilled by probeExtensionString and probeExtensions;
// reopenVideoMode keeps the values of the first probe.
int EdgeClampSupported = 0;
int MultiTextureSupported = 0;
int MaxTextureUnits = 0;
int CompiledArraysSupported = 0;
int MaxTextureSize = 0;
// Read from the GL once each mode has opened, so it gives what the visual really has, whichever of
// the two attempts in setVideoMode succeeded.
int StencilBits = 0;

// Null until probeExtensionString obtains them; a group can have some pointers set while its
// Supported flag is 0, so callers test the flag, not the pointers.
ActiveTextureARBProc pglActiveTextureARB = nullptr;
MultiTexCoord2fARBProc pglMultiTexCoord2fARB = nullptr;
ClientActiveTextureARBProc pglClientActiveTextureARB = nullptr;
LockArraysEXTProc pglLockArraysEXT = nullptr;
UnlockArraysEXTProc pglUnlockArraysEXT = nullptr;

// Size of begin2D's orthographic projection, apart from the window size held in Screen.
int ScreenWidth2D = 640;
int ScreenHeight2D = 480;

namespace {

// The 3D matrices kept by begin2D (one level only).
float Saved2DProjection[16];
// Only one copy of each matrix is kept, so a second begin2D before end2D would overwrite the 3D
// matrices with the 2D ones.
float Saved2DModelview[16];

// Hides the cursor, sets the GL attributes and the mode, then the default state and a
// black first frame (steps 1 to 8 of the first opening). 1 or 0.
int setVideoMode(GLScreen& screen, int width, int height, int fullscreen) {
    // A failure here returns 0 before any field of the screen changes.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) return 0;
    SDL_ShowCursor(SDL_DISABLE);
    // A zero size is refused after the cursor is hidden but before the screen fields are written,
    // so the previous size and mode flag stay recorded.
    if (width == 0 || height == 0) return 0;
    screen.fullscreen = fullscreen;
    screen.width = width;
    screen.height = height;
    screen.depth = 16;

    // SDL_SetVideoMode reads these attributes, so they are set first: 8 bits each for red, green
    // and blue, no alpha, a 24-bit depth buffer, double buffering and no accumulation buffer.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);

    // A stencil buffer lets the board draw its mirror only where the ground shows; a display
    // without one still opens, and the board draws the mirror whole.
    Uint32 flags = SDL_OPENGL | (fullscreen ? SDL_FULLSCREEN : 0);
    // An 8-bit stencil is asked for first; when SDL cannot give that visual, the same mode is
    // asked for again with no stencil.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    screen.surface = SDL_SetVideoMode(width, height, 24, flags);
    if (!screen.surface) {
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        screen.surface = SDL_SetVideoMode(width, height, 24, flags);
    }
    if (!screen.surface) return 0;
    // Raised only once a mode has really opened; in reopenVideoMode, shutVideo has already raised
    // it, so a failed attempt still leaves every old name stale.
    ++GLContextGeneration;  // a new context: no name made before belongs to it
    glGetIntegerv(GL_STENCIL_BITS, &StencilBits);
    SDL_ShowCursor(SDL_DISABLE);

    // A new context starts from the GL's own defaults, so the program's defaults are set again in
    // each one; the black frame then replaces whatever the new window showed first.
    setDefaultGLState(screen);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    return 1;
}

// Shows a cleared frame and shuts the video subsystem.
void shutVideo(GLScreen& screen) {
    // Only an open mode has a context to clear and swap; without one, the subsystem is still shut
    // and the generation still raised.
    if (screen.surface) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    screen.surface = nullptr;
    screen.ready = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ++GLContextGeneration;  // the context is gone, and its names with it
}

// A 24-bit surface with the bytes of a pixel in R, G, B order.
SDL_Surface* makeRgbSurface(int width, int height) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x000000FF, 0x0000FF00,
                                0x00FF0000, 0);
}

}  // namespace

// Called by setVideoMode for every new context; the aspect is width / height (800 x 600 gives
// 1.333), and setVideoMode has already refused a height of 0.
void setDefaultGLState(GLScreen& screen) {
    glViewport(0, 0, screen.width, screen.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(screen.fov, static_cast<double>(screen.width) / screen.height, screen.zNear, screen.zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClearColor(0, 0, 0, 1);
    glColor4f(1, 1, 1, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    // Flat shading is the default, so a drawer that needs interpolated colours, such as a vertical
    // gradient, must set GL_SMOOTH for itself.
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    // Rows are packed with no padding both ways; GLTexture::upload and grabRegion still set the
    // alignment they need and put the previous value back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The blend function is ready for alpha blending, but blending stays off until a drawer
    // enables it, as begin2D and drawFade do.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // With clockwise polygons as front faces, counter-clockwise triangles in window space are the
    // ones culled.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);

}

int openVideoMode(GLScreen& screen, int width, int height, int fullscreen) {
    // Only the first opening probes the extensions; ready is set before checkGLError, which would
    // otherwise report the screen as not initialised.
    if (!setVideoMode(screen, width, height, fullscreen)) return 0;
    probeExtensions();
    screen.ready = 1;
    return checkGLError(screen);
}

int reopenVideoMode(GLScreen& screen, int width, int height, int fullscreen) {
    // The old mode is shut first, so after a failure no mode is open and ready stays 0.
    shutVideo(screen);
    if (!setVideoMode(screen, width, height, fullscreen)) return 0;
    screen.ready = 1;
    return checkGLError(screen);
}

void closeVideoMode(GLScreen& screen) { shutVideo(screen); }

int checkGLError(GLScreen& screen) {
    // Returns before any GL call when no mode is open, so glGetError is only called with a
    // context.
    if (!screen.ready) {
        fprintf(stderr, "OpenGL Error : Not Initialized !!!\n");
        return 0;
    }
    const char* message = nullptr;
    // glGetError returns and clears one error flag; any other pending error waits for a later
    // call.
    switch (glGetError()) {
        case GL_NO_ERROR: return 1;
        case GL_INVALID_ENUM: message = "Invalid Enum"; break;
        case GL_INVALID_VALUE: message = "Invalid Value"; break;
        case GL_INVALID_OPERATION: message = "Invalid Operation"; break;
        case GL_STACK_OVERFLOW: message = "Stack Overflow"; break;
        case GL_STACK_UNDERFLOW: message = "Stack UnderFlow"; break;
        case GL_OUT_OF_MEMORY: message = "Out of Memory"; break;
        default: message = "Unknown Error ?"; break;
    }
    fprintf(stderr, "OpenGL Error : %s\n", message);
    return 0;
}

bool extensionListed(const char* extensions, const char* name) {
    // A null or empty name is never found, so an empty entry between two spaces cannot match.
    if (!extensions || !name || !*name) return false;
    size_t length = strlen(name);
    const char* p = extensions;
    while (*p) {
        while (*p == ' ') ++p;
        const char* end = p;
        while (*end && *end != ' ') ++end;
        // The lengths are compared first, so a prefix never matches: "GL_ARB_multi" fails against
        // a listed "GL_ARB_multitexture", and so does a listed name longer than the one sought.
        if (static_cast<size_t>(end - p) == length && strncmp(p, name, length) == 0) return true;
        // p moves to the space or terminator after the token, so the loop ends after the last
        // name.
        p = end;
    }
    return false;
}

void probeExtensionString(const char* extensions, void* (*getProc)(const char*)) {
    // Everything is reset first, so a second probe never keeps a capability the new string lacks.
    EdgeClampSupported = MultiTextureSupported = CompiledArraysSupported = 0;
    MaxTextureUnits = 0;
    pglActiveTextureARB = nullptr;
    pglMultiTexCoord2fARB = nullptr;
    pglClientActiveTextureARB = nullptr;
    pglLockArraysEXT = nullptr;
    pglUnlockArraysEXT = nullptr;
    if (!extensions) return;

    // Either of the two edge-clamp names is enough.
    EdgeClampSupported = extensionListed(extensions, "GL_EXT_texture_edge_clamp") ||
                         extensionListed(extensions, "GL_SGIS_texture_edge_clamp");
    if (extensionListed(extensions, "GL_ARB_multitexture") && getProc) {
        pglActiveTextureARB = reinterpret_cast<ActiveTextureARBProc>(getProc("glActiveTextureARB"));
        pglMultiTexCoord2fARB =
            reinterpret_cast<MultiTexCoord2fARBProc>(getProc("glMultiTexCoord2fARB"));
        pglClientActiveTextureARB =
            reinterpret_cast<ClientActiveTextureARBProc>(getProc("glClientActiveTextureARB"));
        // Multitexturing counts only when all three entry points were found; with one missing the
        // flag stays 0 while the others stay set.
        MultiTextureSupported =
            pglActiveTextureARB && pglMultiTexCoord2fARB && pglClientActiveTextureARB;
    }
    if (extensionListed(extensions, "GL_EXT_compiled_vertex_array") && getProc) {
        pglLockArraysEXT = reinterpret_cast<LockArraysEXTProc>(getProc("glLockArraysEXT"));
        pglUnlockArraysEXT = reinterpret_cast<UnlockArraysEXTProc>(getProc("glUnlockArraysEXT"));
        CompiledArraysSupported = pglLockArraysEXT && pglUnlockArraysEXT;
    }
}

void probeExtensions() {
    // glGetString may return null (for instance with no current context), which
    // probeExtensionString treats as no extensions at all.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    probeExtensionString(extensions, SDL_GL_GetProcAddress);
    // The unit count is queried only with multitexturing; otherwise it keeps the 0 from the reset.
    if (MultiTextureSupported) glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &MaxTextureUnits);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &MaxTextureSize);
}

void printExtensions() {
    printf("Extensions Test :\n\n");
    printf("Texture Clamp Edge : %s\n", EdgeClampSupported ? "Supported" : "NOT Supported");
    printf("\n");
    if (MultiTextureSupported) {
        printf("MultiTexturing : Supported\n");
        printf("Maximum Texture Unit = %d\n", MaxTextureUnits);
    } else {
        printf("MultiTexturing : NOT Supported\n");
    }
    printf("\n");
    printf("Compiled Vertex Array : %s\n", CompiledArraysSupported ? "Supported" : "NOT Supported");
    printf("\n");
    printf("Texture Maximum Size = %dx%d\n", MaxTextureSize, MaxTextureSize);
}

void printVideoInfo(GLScreen& screen) {
    // Gives "" for a null GL string, so printf and the loop below never read through a null
    // pointer.
    auto glText = [](GLenum name) {
        const char* text = reinterpret_cast<const char*>(glGetString(name));
        return text ? text : "";
    };
    printf("OpenGL version %s\n", glText(GL_VERSION));
    printf("Vendor : %s\n", glText(GL_VENDOR));
    printf("Renderer : %s\n", glText(GL_RENDERER));
    printf("Extensions :\n");
    // Every space of the extension string becomes a line break, printing one name per line.
    for (const char* p = glText(GL_EXTENSIONS); *p; ++p) putchar(*p == ' ' ? '\n' : *p);
    printf("\n");
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info)
        printf("Video Memory = %d Kb\n", static_cast<int>(info->video_mem));
    else
        printf("Video Info not available\n");
    printf("Video Mode : %dx%d %d bpp %s\n\n", screen.width, screen.height, screen.depth,
           screen.fullscreen ? "Full Screen" : "Windowed");
    static const struct {
        SDL_GLattr attribute;
        const char* label;
    } attributes[] = {
        {SDL_GL_RED_SIZE, "Red Size"},           {SDL_GL_GREEN_SIZE, "Green Size"},
        {SDL_GL_BLUE_SIZE, "Blue Size"},         {SDL_GL_BUFFER_SIZE, "Buffer Size"},
        {SDL_GL_ALPHA_SIZE, "Alpha Size"},       {SDL_GL_DEPTH_SIZE, "Depth Size"},
        {SDL_GL_DOUBLEBUFFER, "Double Buffer"},  {SDL_GL_STENCIL_SIZE, "Stencil Size"},
        {SDL_GL_ACCUM_RED_SIZE, "Accum Red Size"}, {SDL_GL_ACCUM_GREEN_SIZE, "Accum Green Size"},
        {SDL_GL_ACCUM_BLUE_SIZE, "Accum Blue Size"}, {SDL_GL_ACCUM_ALPHA_SIZE, "Accum Alpha Size"},
    };
    // Each value is what SDL reports for the open mode, which may differ from what setVideoMode
    // asked for.
    for (const auto& a : attributes) {
        int value = 0;
        SDL_GL_GetAttribute(a.attribute, &value);
        printf("OpenGL : %s = %d\n", a.label, value);
    }
}

void saveMatrices(GLScreen& screen) {
    // Uses the screen's own double arrays, separate from begin2D's float copies, so the two saves
    // never overwrite each other.
    glGetDoublev(GL_PROJECTION_MATRIX, screen.savedProjection);
    glGetDoublev(GL_MODELVIEW_MATRIX, screen.savedModelview);
}

void restoreMatrices(GLScreen& screen) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(screen.savedProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(screen.savedModelview);
}

void setOrtho2D(GLScreen& screen) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top and bottom are swapped, so y = 0 is the top row and y = height the bottom one, in window
    // pixels.
    glOrtho(0, screen.width, screen.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void begin2D() {
    // The matrices are read before being replaced so that end2D can load them back; the matrix
    // mode at entry is not kept, and modelview is left current.
    glGetFloatv(GL_PROJECTION_MATRIX, Saved2DProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, Saved2DModelview);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Coordinates are in 2D-layer units whatever the window size: at 640 x 480 on a 1280 x 960
    // window, one unit covers two pixels.
    glOrtho(0, ScreenWidth2D, ScreenHeight2D, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Depth test and culling are off, so overlay quads draw in call order whatever their winding;
    // the colour is set to white so that modulated textures show their own colours.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}

void end2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(Saved2DProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(Saved2DModelview);
    // Sets the 3D switches directly rather than reading them back: blending off, and depth test,
    // culling and lighting on whatever they were before begin2D.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

void drawFade(GLScreen& screen, float r, float g, float b, float a) {
    // A window-sized ortho is used, not the 2D layer's size, so the quad covers the whole window.
    saveMatrices(screen);
    setOrtho2D(screen);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glColor4f(r, g, b, a);
    // Four vertices as a strip make two triangles over the window; culling is off, so their
    // winding does not matter.
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2i(0, 0);
    glVertex2i(screen.width, 0);
    glVertex2i(0, screen.height);
    glVertex2i(screen.width, screen.height);
    glEnd();
    // The switches are set to the 3D defaults rather than read back: texturing, lighting, culling
    // and depth test on, blending off.
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    restoreMatrices(screen);
}

SDL_Surface* grabRegion(int x, int y, int width, int height) {
    // A zero or negative size gives null before any surface is made.
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Surface* image = makeRgbSurface(width, height);
    if (!image) return nullptr;
    // Read tightly packed rows, then copy them bottom-up into the surface, honouring its pitch.
    size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> pixels(row * height);
    // The caller's pack alignment is kept and put back after the read; with alignment 1 a row of
    // width 101 is exactly 303 bytes, matching the buffer.
    GLint packAlignment = 1;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    SDL_LockSurface(image);
    auto* target = static_cast<unsigned char*>(image->pixels);
    // The GL gives the bottom row first, so surface row j takes GL row height - 1 - j: at height
    // 480, surface row 0 gets GL row 479, the top of the frame.
    for (int j = 0; j < height; ++j)
        memcpy(target + static_cast<size_t>(j) * image->pitch, &pixels[row * (height - 1 - j)], row);
    SDL_UnlockSurface(image);
    return image;
}

int saveScreenshot(GLScreen& screen, const char* path) {
    SDL_Surface* image = grabRegion(0, 0, screen.width, screen.height);
    if (!image) return 0;
    // Through a temporary file renamed into place, like every file the game writes.
    bool ok = path && writeFileReplacing(path, [image](FILE* f) {
        // Autoclose 0 leaves the FILE to writeFileReplacing, while SDL_SaveBMP_RW's final 1 frees
        // the RWops wrapper.
        SDL_RWops* stream = SDL_RWFromFP(f, 0);
        return stream && SDL_SaveBMP_RW(image, stream, 1) == 0;
    });
    SDL_FreeSurface(image);
    return ok ? 1 : 0;
}

bool saveNextScreenshot(GLScreen& screen, const std::string& prefix, int& counter, std::string& written) {
    // A negative counter starts the search at 0.
    int number = counter < 0 ? 0 : counter;
    std::string path;
    // Searches upward for the first name with no file: counter 3 with ScreenShot03.bmp and
    // ScreenShot04.bmp present writes ScreenShot05.bmp; past 99 the number simply gets more
    // digits.
    for (;; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "ScreenShot%02d.bmp", number);
        path = prefix + name;
        if (access(path.c_str(), F_OK) != 0) break;
    }
    // errno is cleared so that a failure which sets none reports "no picture" rather than an older
    // error.
    errno = 0;
    if (!saveScreenshot(screen, path.c_str())) {
        written = errno ? std::strerror(errno) : "no picture";
        std::fprintf(stderr, "Couldn't write the screenshot %s: %s\n", path.c_str(), written.c_str());
        return false;
    }
    // The counter moves past the number written, so the next call starts its search there.
    counter = number + 1;
    written = path;
    return true;
}
