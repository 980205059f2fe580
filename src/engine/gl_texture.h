// Textures: one image file decoded to a fixed pixel layout and uploaded as one GL 2D texture.
#pragma once
#include <GL/gl.h>
#include <SDL/SDL.h>

#include "engine/gl_name.h"

// When set, material textures are uploaded with their mipmap chain (the theme loader sets
// it from the mip-mapping setting).
extern int MipmapTextures;

// One image and its GL texture. The pixels stay in memory so that the texture can be
// uploaded again after the GL context is re-created: the name of a context that is gone reads
// as none, so that upload makes a fresh one instead of writing into another object's.
class GLTexture {
public:
    char path[1024];
    SDL_Surface* surface;  // converted pixels, owned
    GLName glName;         // 0xFFFFFFFF = none yet (or made in a context that is gone)
    GLint wrapS;
    GLint wrapT;
    GLint envMode;         // GL_TEXTURE_ENV_MODE set at upload and when a material binds it
    GLint format;          // GL_RGB or GL_RGBA
    GLint internalFormat;  // GL_RGB8, GL_RGB5 or GL_RGBA8
    GLint minFilter;
    GLint magFilter;
    int mipmaps;           // 1 = the upload builds the mipmap chain

    GLTexture();
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;
    ~GLTexture();

    // Frees the pixels and the GL texture (only one of the current context), then puts every
    // field back to its default.
    void reset();
    // Decodes an image (plain or "zip:" path) and converts it: 8 and 24 bits to 3-byte RGB,
    // 16 bits to 5-6-5, 32 bits to 4-byte RGBA. Deletes an earlier GL texture of this object
    // but makes no other GL call. 1, or 0 after its message on standard error.
    int loadFile(const char* path);
    // Creates the GL texture from the pixels, or replaces its image under the same name while
    // that name's context lives. 0 when there are no pixels.
    int upload();
    // A blank surface of 16, 24 or 32 bits in the layouts above; 1 when it exists (0 for
    // other depths or sizes).
    int createBlank(int width, int height, int bitsPerPixel);
    // GL pixel type that describes the surface's pixels (the 16-bit layout is packed 5-6-5
    // with red in the low bits).
    GLenum pixelType() const;
    // True when the texture has an alpha channel.
    bool hasAlpha() const { return format == GL_RGBA; }
};

// The filter to hand the GL for GL_TEXTURE_MAG_FILTER when `filter` is asked for: the mipmap
// filters only minify (the GL refuses them for magnification), so they magnify as GL_LINEAR.
GLint magnificationFilter(GLint filter);

// A copy of `image` in the layout used for `bitsPerPixel` (8 and 24: 3-byte RGB, 16: 5-6-5,
// 32: 4-byte RGBA); null for other depths or when the conversion fails. The caller frees both.
SDL_Surface* convertImage(SDL_Surface* image, int bitsPerPixel);

// Decodes an image file (plain or "zip:" path) with SDL_image; null when it cannot be opened
// or decoded (no message). The caller frees the surface.
SDL_Surface* loadImage(const char* path);
