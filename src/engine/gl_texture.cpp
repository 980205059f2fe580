// Textures: one image file decoded to a fixed pixel layout and uploaded as one GL 2D texture.
#include "engine/gl_texture.h"

#include <GL/glu.h>
#include <SDL/SDL_image.h>

#include <cstdio>
#include <cstring>

#include "app/base/file_access.h"

int MipmapTextures = 0;

namespace {

// A target pixel format: SDL depth and channel masks for the surface, plus the GL format and
// internal format used for its upload.
struct PixelLayout {
    int bits;
    Uint32 r, g, b, a;
    GLint format;
    GLint internalFormat;
};

// Red sits in the lowest bits of every layout; the 16-bit one is 5-6-5, which pixelType uploads as
// GL_UNSIGNED_SHORT_5_6_5_REV.
const PixelLayout Rgb24 = {24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, GL_RGB, GL_RGB8};
const PixelLayout Rgb565 = {16, 0x001F, 0x07E0, 0xF800, 0, GL_RGB, GL_RGB5};
const PixelLayout Rgba32 = {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, GL_RGBA, GL_RGBA8};

// The layout an image of `bits` per pixel is converted to; null for other depths.
const PixelLayout* layoutFor(int bits) {
    switch (bits) {
        // 8-bit images are expanded to 24-bit RGB; any depth other than 8, 16, 24 or 32 gets no
        // layout.
        case 8:
        case 24: return &Rgb24;
        case 16: return &Rgb565;
        case 32: return &Rgba32;
        default: return nullptr;
    }
}

SDL_Surface* blankSurface(int width, int height, const PixelLayout& layout) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, layout.bits, layout.r, layout.g,
                                layout.b, layout.a);
}

}  // namespace

SDL_Surface* convertImage(SDL_Surface* image, int bitsPerPixel) {
    const PixelLayout* layout = layoutFor(bitsPerPixel);
    if (!image || !layout) return nullptr;
    // SDL_ConvertSurface takes a pixel format, so a 1 x 1 surface with the layout is made only to
    // lend its format and is freed right away.
    SDL_Surface* model = blankSurface(1, 1, *layout);
    SDL_Surface* converted = model ? SDL_ConvertSurface(image, model->format, SDL_SWSURFACE) : nullptr;
    if (model) SDL_FreeSurface(model);
    return converted;
}

SDL_Surface* loadImage(const char* path) {
    SDL_RWops* stream = openReadStream(path);
    if (!stream) return nullptr;
    // The 0 leaves the stream open, so it is closed here whether or not decoding succeeded.
    SDL_Surface* image = IMG_Load_RW(stream, 0);
    SDL_RWclose(stream);
    return image;
}

// Magnification cannot use mipmaps, so every mipmap filter maps to GL_LINEAR:
// GL_LINEAR_MIPMAP_LINEAR gives GL_LINEAR, while GL_NEAREST stays GL_NEAREST.
GLint magnificationFilter(GLint filter) {
    switch (filter) {
        case GL_NEAREST_MIPMAP_NEAREST:
        case GL_LINEAR_MIPMAP_NEAREST:
        case GL_NEAREST_MIPMAP_LINEAR:
        case GL_LINEAR_MIPMAP_LINEAR: return GL_LINEAR;
        default: return filter;
    }
}

GLTexture::GLTexture() : surface(nullptr) {
    // surface must be null and path empty before reset runs, since reset frees a set surface.
    path[0] = 0;
    reset();
}

GLTexture::~GLTexture() { reset(); }

void GLTexture::reset() {
    if (surface) SDL_FreeSurface(surface);
    deleteTextureName(glName);
    memset(path, 0, sizeof path);
    surface = nullptr;
    wrapS = wrapT = GL_REPEAT;
    envMode = GL_MODULATE;
    format = GL_RGB;
    internalFormat = GL_RGB8;
    minFilter = magFilter = GL_LINEAR;
    mipmaps = 0;
}

int GLTexture::loadFile(const char* file) {
    // The path is kept (cut to the buffer's size) even when loading fails; the old name and pixels
    // go first, so a failed load leaves the texture empty.
    snprintf(path, sizeof path, "%s", file);
    deleteTextureName(glName);
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;

    SDL_Surface* image = loadImage(file);
    if (!image) {
        fprintf(stderr, "Couldn't load texture %s\n", file);
        return 0;
    }
    const PixelLayout* layout = layoutFor(image->format->BitsPerPixel);
    if (!layout) {
        fprintf(stderr, "Bad Texture format\n");
        SDL_FreeSurface(image);
        return 0;
    }
    // Converted to the fixed layout of its own depth, so whatever channel order the file decoded
    // to, the pixels end up in the masks the GL format expects.
    SDL_Surface* converted = convertImage(image, image->format->BitsPerPixel);
    SDL_FreeSurface(image);
    if (!converted) {
        fprintf(stderr, "Couldn't convert surface texture %s\n", file);
        return 0;
    }
    surface = converted;
    format = layout->format;
    internalFormat = layout->internalFormat;
    return 1;
}

GLenum GLTexture::pixelType() const {
    return surface && surface->format->BitsPerPixel == 16 ? GL_UNSIGNED_SHORT_5_6_5_REV
                                                          : GL_UNSIGNED_BYTE;
}

int GLTexture::upload() {
    if (!surface || !surface->pixels) return 0;
    // A name from an older context reads as NoGLName, so after a mode change a fresh name is made
    // here and the pixels are sent again.
    if (glName == NoGLName) glName = genTextureName();
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnificationFilter(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);

    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // SDL pads every row to 4 bytes: describe exactly that to the GL.
    GLint alignment = 1;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    int bytes = surface->format->BytesPerPixel;
    // The row length is given only when SDL's pitch differs from the width rounded up to 4 bytes:
    // width 10 at 3 bytes is 30, rounded up to 32, so a pitch of 32 needs nothing more.
    bool padded = surface->pitch != ((surface->w * bytes + 3) & ~3);
    if (padded) glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / bytes);
    if (mipmaps)
        gluBuild2DMipmaps(GL_TEXTURE_2D, internalFormat, surface->w, surface->h, format,
                          pixelType(), surface->pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, surface->w, surface->h, 0, format,
                     pixelType(), surface->pixels);
    // Row length and alignment go back to their previous values, so later uploads unpack as
    // before.
    if (padded) glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return 1;
}

int GLTexture::createBlank(int width, int height, int bitsPerPixel) {
    // 8 bits is refused here, and the GL name is kept, so the next upload reuses it for the new
    // pixels.
    const PixelLayout* layout = bitsPerPixel == 8 ? nullptr : layoutFor(bitsPerPixel);
    if (!layout || width <= 0 || height <= 0) return 0;
    if (surface) SDL_FreeSurface(surface);
    surface = blankSurface(width, height, *layout);
    format = layout->format;
    internalFormat = layout->internalFormat;
    return surface ? 1 : 0;
}
