// Writes PNG images through libpng.
#include "png_writer.h"

#include <png.h>

#include <cstdio>

bool writePng(const std::string& path, int width, int height, int colorType,
              const std::vector<unsigned char>& pixels, const std::vector<unsigned char>& palette) {
    // Any type other than RGBA or RGB, palette included, is taken as one byte per pixel.
    int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    // Checked before the file is opened, so a bad size leaves no file behind. For example, a 4×2
    // RGB image needs at least 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * channels) return false;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Later libpng errors longjmp here, which frees the structs and closes the file.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    // Only whole triplets become entries, so one or two trailing bytes are dropped. The palette is
    // ignored unless the type is paletted.
    for (size_t i = 0; i + 2 < palette.size(); i += 3) colours.push_back({palette[i], palette[i + 1], palette[i + 2]});
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<unsigned char*>(&pixels[static_cast<size_t>(y) * width * channels]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failing close, such as a failed final flush, also reports false.
    return fclose(file) == 0;
}
