// Floating-point RGBA images saved as 8-bit PNG.
#include "image.h"

#include <cmath>

#include "png_writer.h"

// Linear blend of every channel, alpha included: t = 0 gives a and t = 1 gives b. t is not
// clamped, so values outside 0..1 extrapolate. For example, red 0.2 and 0.6 at t = 0.25 gives 0.3.
Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Only the colour channels are scaled; alpha is kept from c, so fading a colour this way does not
// change its coverage.
Colour operator*(const Colour& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
// The sum keeps a's alpha and ignores b's.
Colour operator+(const Colour& a, const Colour& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }
Colour tint(const Colour& c, const Colour& by) { return {c.r * by.r, c.g * by.g, c.b * by.b, c.a}; }
float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// Hermite ease between the edges. x at edge0 or below gives 0, x at edge1 or above gives 1, and a
// quarter of the way gives t = 0.25, so 0.0625 * 2.5 = 0.15625.
float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Pixels are stored row by row and start as default Colours, which are opaque black (a = 1).
Image::Image(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

const Colour& Image::wrapped(int x, int y) const {
    // C++ % keeps the sign of the left operand, so the width is added and the modulo taken again.
    // With width 256, x = -1 gives -1, then 255, then 255.
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return at(x, y);
}

// Integer division drops any leftover rows and columns. A 100-wide image at factor 3 gives 33
// columns, and the last source column is never read; share is then 1/9.
Image Image::downsampled(int factor) const {
    Image out(width_ / factor, height_ / factor);
    float share = 1.0f / (factor * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            Colour sum{0, 0, 0, 0};
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i) {
                    const Colour& c = at(x * factor + i, y * factor + j);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            out.at(x, y) = {sum.r * share, sum.g * share, sum.b * share, sum.a * share};
        }
    return out;
}

void Image::blur(float radius, bool tiled) {
    // The kernel reaches three radii on each side. Radius 1.5 gives reach 5, which is 11 taps.
    int reach = static_cast<int>(std::ceil(radius * 3));
    std::vector<float> kernel;
    float total = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel.push_back(std::exp(-0.5f * i * i / (radius * radius)));
        total += kernel.back();
    }
    // Normalising makes the taps sum to 1, so a flat tiled area keeps its value.
    for (float& k : kernel) k /= total;
    // The blur runs as two 1-D passes: pass 0 runs along rows and pass 1 along columns. Each pass
    // reads a copy, so samples already written in that pass never feed into their neighbours.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<Colour> source = pixels_;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                Colour sum{0, 0, 0, 0};
                for (int i = -reach; i <= reach; ++i) {
                    int sx = pass == 0 ? x + i : x, sy = pass == 0 ? y : y + i;
                    if (tiled) {
                        sx = ((sx % width_) + width_) % width_;
                        sy = ((sy % height_) + height_) % height_;
                    } else if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) {
                        continue;
                    }
                    const Colour& c = source[static_cast<size_t>(sy) * width_ + sx];
                    float k = kernel[i + reach];
                    sum = {sum.r + c.r * k, sum.g + c.g * k, sum.b + c.b * k, sum.a + c.a * k};
                }
                at(x, y) = sum;
            }
    }
}

namespace {

// Clamps to 0..1, then rounds to the nearest byte: 0.5 becomes 127.5 and rounds to 128.
unsigned char byteOf(float v) { return static_cast<unsigned char>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

bool Image::saveRgb(const std::string& path) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels_.size() * 3);
    for (const Colour& c : pixels_) bytes.insert(bytes.end(), {byteOf(c.r), byteOf(c.g), byteOf(c.b)});
    // 2 and 6 are the PNG colour types for RGB and RGBA. Each pixel here gives three bytes, and
    // four in saveRgba.
    return writePng(path, width_, height_, 2, bytes);
}

bool Image::saveRgba(const std::string& path) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels_.size() * 4);
    for (const Colour& c : pixels_) bytes.insert(bytes.end(), {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)});
    return writePng(path, width_, height_, 6, bytes);
}

// `height` must hold width * height values in the same row order as the image. Reads wrap at the
// borders, so the relief tiles.
void shadeRelief(Image& image, const std::vector<float>& height, float strength) {
    int w = image.width(), h = image.height();
    auto hAt = [&](int x, int y) { return height[static_cast<size_t>(((y % h) + h) % h) * w + ((x % w) + w) % w]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Central differences over the two neighbours on each axis, with halved steps.
            float dx = (hAt(x + 1, y) - hAt(x - 1, y)) * 0.5f, dy = (hAt(x, y + 1) - hAt(x, y - 1)) * 0.5f;
            // Light from the upper left: slopes rising toward it are lit, those facing away shaded.
            float light = (-dx - dy) * strength;
            Colour& c = image.at(x, y);
            // The colour is scaled by 1 + light. With dx = dy = -0.1 and strength 2, light is 0.4,
            // so the pixel becomes 1.4 times brighter. Alpha is untouched, and a factor below zero
            // is later clamped to black by byteOf.
            float f = 1 + light;
            c.r *= f, c.g *= f, c.b *= f;
        }
}
