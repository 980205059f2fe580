// Reads PNG images through libpng.
#include "png_reader.h"

#include <png.h>

#include <cstdio>

bool readPng(const std::string& path, PngImage& image) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports later errors by longjmp back to this setjmp. Every failure inside png_read_*
    // lands in this branch, which frees both structs and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // The depth is checked before any transform, so a palette image stored at 1, 2 or 4 bits is
    // refused too.
    if (png_get_bit_depth(png, info) != 8) {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(file);
        return false;
    }
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Applies the palette expansion, so the channel count and row size read below describe RGB
    // rather than indices.
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.channels = png_get_channels(png, info);
    size_t row = png_get_rowbytes(png, info);
    image.pixels.assign(row * image.height, 0);
    // Rows are stored back to back, each png_get_rowbytes long, with no extra padding.
    for (int y = 0; y < image.height; ++y) png_read_row(png, &image.pixels[row * y], nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(file);
    return true;
}
