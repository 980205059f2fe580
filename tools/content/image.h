// Floating-point RGBA images that the texture generators paint into and save as PNG.
#pragma once
#include <string>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

Colour mix(const Colour& a, const Colour& b, float t);
Colour operator*(const Colour& c, float s);
Colour operator+(const Colour& a, const Colour& b);
// Per-channel product (alpha from the first).
Colour tint(const Colour& c, const Colour& by);
float clamp01(float v);
float smoothstep(float edge0, float edge1, float x);

class Image {
public:
    Image(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    const Colour& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    // The pixel at (x, y) with both coordinates wrapped into the image (tiling).
    const Colour& wrapped(int x, int y) const;
    // Each w x h block averaged into one pixel: the same pattern at a lower resolution.
    Image downsampled(int factor) const;
    // Gaussian blur of every channel with the given radius in pixels; `tiled` wraps at the
    // borders, otherwise pixels outside count as transparent black.
    void blur(float radius, bool tiled);
    // 8-bit PNG, RGB or RGBA. false when it cannot be written.
    bool saveRgb(const std::string& path) const;
    bool saveRgba(const std::string& path) const;

private:
    int width_, height_;
    std::vector<Colour> pixels_;
};

// Relief lighting: darkens and lightens `image` by the slope of the height field `height`
// (one value per pixel, tiled), as if lit from the upper left.
void shadeRelief(Image& image, const std::vector<float>& height, float strength);
