// Reads PNG images through libpng, for tools and tests that check generated images.
#pragma once
#include <string>
#include <vector>

struct PngImage {
    int width = 0, height = 0;
    int channels = 0;                 // 1 grey, 2 grey + alpha, 3 RGB, 4 RGBA (as stored)
    std::vector<unsigned char> pixels;  // rows top to bottom, `channels` bytes per pixel
};

// Reads an 8-bit PNG (palette images are expanded to RGB). false when the file is missing,
// not a PNG or of another bit depth.
bool readPng(const std::string& path, PngImage& image);
