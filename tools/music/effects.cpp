// Effect designs: ticks, clicks, a wooden knock, chimes, a fanfare and a falling tone.
#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth.h"

namespace {

const double Pi = 3.14159265358979323846;

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a struck tone at `start` s: partials (ratio, level, decay per second) of `hz`.
void strikeAt(std::vector<float>& out, double rate, double start, double hz, double level,
              const std::vector<std::array<double, 3>>& partials, double attack = 0.002) {
    size_t first = static_cast<size_t>(start * rate);
    for (size_t i = first; i < out.size(); ++i) {
        double t = (i - first) / rate;
        double env = t < attack ? 0.5 - 0.5 * std::cos(Pi * t / attack) : 1.0;
        double v = 0;
        for (const auto& p : partials) {
            if (hz * p[0] > 0.45 * rate) continue;
            v += p[1] * std::exp(-p[2] * t) * std::sin(2 * Pi * hz * p[0] * t);
        }
        out[i] += static_cast<float>(level * env * v);
    }
}

// Soft fade over the last few milliseconds so nothing ends on a step.
void endSoftly(std::vector<float>& out, double rate) {
    size_t n = std::min(out.size(), static_cast<size_t>(0.006 * rate));
    for (size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= static_cast<float>(double(i) / n);
}

std::vector<float> silence(double rate, double seconds) { return std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f); }

}  // namespace

bool makeEffect(const std::string& name, double rate, std::vector<float>& out) {
    const std::vector<std::array<double, 3>> bell = {{1, 1.0, 4.0}, {2.0, 0.35, 6.0}, {3.0, 0.12, 9.0}, {4.2, 0.08, 14.0}};
    const std::vector<std::array<double, 3>> brass = {{1, 1.0, 1.2}, {2, 0.6, 1.6}, {3, 0.4, 2.2}, {4, 0.22, 3.0}, {5, 0.12, 4.0}};
    double peak = 0.55;
    if (name == "menuchoix") {
        // A soft tick as the highlight moves: a very short high blip.
        out = silence(rate, 0.06);
        strikeAt(out, rate, 0.0, 1760.0, 1.0, {{1, 1.0, 90.0}, {2.0, 0.2, 160.0}}, 0.0015);
        peak = 0.55;
    } else if (name == "menuclic") {
        // A firm click for a choice: two quick bright strikes.
        out = silence(rate, 0.12);
        strikeAt(out, rate, 0.0, 1318.5, 1.0, {{1, 1.0, 45.0}, {2.02, 0.4, 70.0}, {3.1, 0.2, 110.0}}, 0.001);
        strikeAt(out, rate, 0.028, 1975.5, 0.7, {{1, 1.0, 55.0}, {2.02, 0.3, 90.0}}, 0.001);
        peak = 0.75;
    } else if (name == "clic") {
        // A block landing: a hollow wooden knock with a short thump of air under it.
        out = silence(rate, 0.18);
        strikeAt(out, rate, 0.0, 310.0, 1.0, {{1, 1.0, 38.0}, {2.57, 0.55, 60.0}, {4.1, 0.3, 95.0}, {6.3, 0.12, 140.0}}, 0.0008);
        Noise noise(71);
        BandPass band(900.0, 1.0, rate);
        for (size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(0.5 * band.run(noise.next()) * std::min(1.0, double(i) / (0.0005 * rate)) * std::exp(-90.0 * double(i) / rate));
        peak = 0.85;
    } else if (name == "impsell") {
        // Selection moved: a light, rounded "tup".
        out = silence(rate, 0.1);
        strikeAt(out, rate, 0.0, 987.8, 1.0, {{1, 1.0, 40.0}, {3.93, 0.15, 90.0}}, 0.002);
        peak = 0.6;
    } else if (name == "oneword") {
        // A word formed: a rising three-note chime (G5, C6, E6).
        out = silence(rate, 0.9);
        strikeAt(out, rate, 0.0, noteHz(10), 0.8, bell);
        strikeAt(out, rate, 0.09, noteHz(15), 0.85, bell);
        strikeAt(out, rate, 0.18, noteHz(19), 1.0, bell);
        peak = 0.85;
    } else if (name == "levelok") {
        // Level solved: a short fanfare, C5 E5 G5 then a held C major chord with C6 on top.
        out = silence(rate, 1.7);
        const int line[3] = {3, 7, 10};
        for (int i = 0; i < 3; ++i) strikeAt(out, rate, 0.11 * i, noteHz(line[i]), 0.7, brass, 0.012);
        for (int s : {3, 7, 10, 15}) strikeAt(out, rate, 0.36, noteHz(s), 0.55, brass, 0.02);
        strikeAt(out, rate, 0.36, noteHz(15), 0.4, bell);
        // The chord swells a little and dies away smoothly.
        for (size_t i = 0; i < out.size(); ++i) {
            double t = i / rate;
            if (t > 0.36) out[i] *= static_cast<float>(std::exp(-(t - 0.36) * 1.6));
        }
        peak = 0.9;
    } else if (name == "back") {
        // A move taken back: a soft tone falling a fifth.
        out = silence(rate, 0.32);
        double phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = i / rate;
            double hz = 740.0 * std::pow(2.0, -7.0 / 12.0 * std::min(1.0, t / 0.22));
            phase += 2 * Pi * hz / rate;
            double env = std::min(1.0, t / 0.01) * std::exp(-t * 9.0);
            out[i] = static_cast<float>(env * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
        }
        peak = 0.75;
    } else {
        return false;
    }
    endSoftly(out, rate);
    normalise(out, peak);
    return true;
}

std::vector<int16_t> toPcm(const std::vector<float>& data) {
    std::vector<int16_t> pcm;
    pcm.reserve(data.size());
    for (float v : data) pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}

std::vector<uint8_t> wavBytes(const std::vector<int16_t>& pcm, int rate, int channels) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    uint32_t dataSize = static_cast<uint32_t>(pcm.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put(36 + dataSize, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(rate, 4);
    put(rate * 2 * channels, 4);  // bytes per second
    put(2 * channels, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(dataSize, 4);
    for (int16_t v : pcm) put(static_cast<uint16_t>(v), 2);
    return out;
}
