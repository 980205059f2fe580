// Instrument synthesis: additive tones with per-partial decay, shaped noise and drum voices.
#include "synth.h"

#include <cmath>
#include <cstdio>

namespace {

const double Pi = 3.14159265358979323846;

// A partial of an additive tone: frequency ratio, level, decay rate (1/s), detune in cents.
struct Partial {
    double ratio, level, decay;
};

// Sums decaying sine partials of `base` Hz for `seconds`, with an attack of `attack` s.
// `partials` decays are per second; frequencies above 0.45 x rate are left out (no aliasing).
std::vector<float> additive(double base, double rate, double seconds, double attack,
                            const std::vector<Partial>& partials, double detuneCents = 0.0) {
    size_t count = static_cast<size_t>(seconds * rate);
    std::vector<float> out(count, 0.0f);
    double spread = std::pow(2.0, detuneCents / 1200.0);
    for (const Partial& p : partials) {
        for (int copy = 0; copy < (detuneCents > 0 ? 3 : 1); ++copy) {
            double detune = copy == 0 ? 1.0 : (copy == 1 ? spread : 1.0 / spread);
            double f = base * p.ratio * detune;
            if (f > 0.45 * rate) continue;
            double level = p.level / (detuneCents > 0 ? 3.0 : 1.0);
            double phase0 = copy * 2.1 + p.ratio * 0.7;  // fixed, so copies don't start in phase
            for (size_t i = 0; i < count; ++i) {
                double t = i / rate;
                out[i] += static_cast<float>(level * std::exp(-p.decay * t) * std::sin(2 * Pi * f * t + phase0));
            }
        }
    }
    size_t attackCount = static_cast<size_t>(attack * rate);
    for (size_t i = 0; i < attackCount && i < count; ++i)
        out[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * i / attackCount));
    return out;
}

// Fades the last `seconds` of `data` to silence so an unlooped sample ends without a click.
void fadeTail(std::vector<float>& data, double rate, double seconds) {
    size_t n = std::min(data.size(), static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < n; ++i) {
        double g = static_cast<double>(i) / n;
        data[data.size() - 1 - i] *= static_cast<float>(g * g);
    }
}

// A sawtooth-like spectrum with `count` partials rolled off above `bright` x f.
std::vector<Partial> sawPartials(int count, double bright, double decay) {
    std::vector<Partial> out;
    for (int n = 1; n <= count; ++n) {
        double roll = 1.0 / (1.0 + std::pow(n / bright, 2.0));
        out.push_back({static_cast<double>(n), roll / n, decay * (1.0 + 0.1 * n)});
    }
    return out;
}

// A sustained, looped tone: `seconds` long, loop over its last `loopSeconds`, cross-faded.
InstrumentSample sustained(std::vector<float> data, double rate, double loopSeconds) {
    InstrumentSample s;
    s.rate = rate;
    s.loopEnd = data.size();
    s.loopStart = data.size() - static_cast<size_t>(loopSeconds * rate);
    crossFadeLoop(data, s.loopStart, s.loopEnd, static_cast<size_t>(0.25 * loopSeconds * rate));
    s.data = std::move(data);
    return s;
}

InstrumentSample oneShot(std::vector<float> data, double rate, double tail) {
    fadeTail(data, rate, tail);
    InstrumentSample s;
    s.rate = rate;
    s.data = std::move(data);
    return s;
}

// Converts seconds to player ticks (2.5 / tempo seconds each).
int ticks(double seconds, int tempo) { return static_cast<int>(std::lround(seconds * tempo / 2.5)); }

InstrumentShape releaseShape(int tempo, double attack, double release, int sustainLevel = 64) {
    InstrumentShape shape;
    shape.envelope = {{0, attack > 0 ? 0 : 64}, {std::max(1, ticks(attack, tempo)), 64},
                      {std::max(2, ticks(attack, tempo) + 1), sustainLevel}};
    shape.sustainPoint = 2;
    // The fade-out counts down from 65536 by this much per tick after release.
    int releaseTicks = std::max(1, ticks(release, tempo));
    shape.fadeOut = std::min(4095, 32768 / releaseTicks);
    return shape;
}

// Drum voices. Each is a one-shot at the sample rate, later played at note C-4.
std::vector<float> kick(double rate) {
    size_t n = static_cast<size_t>(0.45 * rate);
    std::vector<float> out(n);
    double phase = 0.0;
    Noise noise(11);
    OnePole click(3000.0, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = i / rate;
        double f = 48.0 + 95.0 * std::exp(-t * 28.0);
        phase += 2 * Pi * f / rate;
        double body = std::sin(phase) * std::exp(-t * 7.5);
        double knock = click.low(noise.next()) * std::exp(-t * 180.0) * 0.6;
        out[i] = static_cast<float>(std::tanh(1.4 * body) + knock);
    }
    return out;
}

std::vector<float> snare(double rate, double toneLevel, double noiseDecay, uint32_t seed) {
    size_t n = static_cast<size_t>(0.4 * rate);
    std::vector<float> out(n);
    Noise noise(seed);
    BandPass band(3500.0, 0.7, rate);
    OnePole hp(900.0, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = i / rate;
        double tone = (std::sin(2 * Pi * 190.0 * t) + 0.5 * std::sin(2 * Pi * 330.0 * t)) * std::exp(-t * 30.0);
        double hiss = hp.high(band.run(noise.next())) * std::exp(-t * noiseDecay);
        out[i] = static_cast<float>(toneLevel * tone + 1.6 * hiss);
    }
    return out;
}

std::vector<float> hat(double rate, double decay, uint32_t seed) {
    size_t n = static_cast<size_t>(std::min(0.6, 7.0 / decay) * rate);
    std::vector<float> out(n);
    Noise noise(seed);
    OnePole hp1(6500.0, rate), hp2(6500.0, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = i / rate;
        // A few square-ish metallic partials under the noise, as on a real cymbal.
        double metal = 0.0;
        for (double f : {3270.0, 4550.0, 5980.0, 7350.0}) metal += std::sin(2 * Pi * f * t) > 0 ? 0.12 : -0.12;
        out[i] = static_cast<float>(hp2.high(hp1.high(noise.next() + metal)) * std::exp(-t * decay));
    }
    return out;
}

std::vector<float> shaker(double rate, double attack, double decay, double centre, uint32_t seed) {
    size_t n = static_cast<size_t>(0.35 * rate);
    std::vector<float> out(n);
    Noise noise(seed);
    BandPass band(centre, 1.2, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = i / rate;
        double env = (1.0 - std::exp(-t / attack)) * std::exp(-t * decay);
        out[i] = static_cast<float>(band.run(noise.next()) * env);
    }
    return out;
}

bool drumInstrument(const std::string& preset, double rate, InstrumentSample& sample) {
    std::vector<float> data;
    if (preset == "kick") data = kick(rate);
    else if (preset == "snare") data = snare(rate, 0.8, 14.0, 23);
    else if (preset == "rimsnare") data = snare(rate, 1.2, 24.0, 29);
    else if (preset == "hat") data = hat(rate, 45.0, 31);
    else if (preset == "openhat") data = hat(rate, 9.0, 37);
    else if (preset == "shaker") data = shaker(rate, 0.012, 22.0, 6500.0, 41);
    else if (preset == "brush") data = shaker(rate, 0.03, 9.0, 3800.0, 43);
    else if (preset == "clave")
        data = additive(2 * MiddleC, rate, 0.2, 0.0005, {{3.2, 1.0, 38.0}, {5.6, 0.35, 55.0}});
    else return false;
    normalise(data, 0.9);
    sample = oneShot(std::move(data), rate, 0.02);
    return true;
}

}  // namespace

double Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 2147483647.5 - 1.0;
}

OnePole::OnePole(double cutoff, double rate) : a(std::exp(-2 * Pi * cutoff / rate)) {}
double OnePole::low(double x) { return y = (1 - a) * x + a * y; }
double OnePole::high(double x) { return x - low(x); }

BandPass::BandPass(double centre, double q, double rate) {
    double w = 2 * Pi * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
}

double BandPass::run(double x) {
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void crossFadeLoop(std::vector<float>& data, size_t start, size_t end, size_t fade) {
    if (fade > start) fade = start;
    if (end > data.size() || end <= start || fade > end - start) return;
    // Just before the loop end the sound turns into what precedes the loop start, so that
    // jumping from end back to start continues it without a seam (equal-power cross-fade).
    for (size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i + 1) / fade;
        double a = std::cos(0.5 * Pi * g), b = std::sin(0.5 * Pi * g);
        size_t at = end - fade + i, from = start - fade + i;
        data[at] = static_cast<float>(a * data[at] + b * data[from]);
    }
}

void normalise(std::vector<float>& data, double peak) {
    float largest = 0.0f;
    for (float v : data) largest = std::max(largest, std::fabs(v));
    if (largest <= 0.0f) return;
    for (float& v : data) v = static_cast<float>(v * peak / largest);
}

bool makeInstrument(const std::string& preset, double rate, int tempo, InstrumentSample& sample,
                    InstrumentShape& shape) {
    const double f = MiddleC;
    shape = InstrumentShape();
    if (drumInstrument(preset, rate, sample)) return true;
    std::vector<float> data;
    if (preset == "epiano") {
        // Tine piano: strong fundamental, a bell-like tine partial that dies quickly.
        data = additive(f, rate, 3.0, 0.003,
                        {{1, 1.0, 1.1}, {2, 0.35, 1.8}, {3, 0.12, 2.6}, {4, 0.05, 3.5}, {7.1, 0.12, 12.0},
                         {14.2, 0.06, 25.0}});
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.3);
        shape = releaseShape(tempo, 0.0, 0.35);
    } else if (preset == "pad") {
        // Warm ensemble: a soft saw spectrum in three slightly detuned copies.
        data = additive(f, rate, 2.6, 0.0, sawPartials(14, 4.0, 0.0), 7.0);
        normalise(data, 0.9);
        sample = sustained(std::move(data), rate, 1.6);
        shape = releaseShape(tempo, 0.6, 0.9);
    } else if (preset == "strings") {
        data = additive(f, rate, 2.6, 0.0, sawPartials(20, 7.0, 0.0), 9.0);
        normalise(data, 0.9);
        sample = sustained(std::move(data), rate, 1.6);
        shape = releaseShape(tempo, 0.25, 0.6);
        shape.vibratoDepth = 3, shape.vibratoRate = 10, shape.vibratoSweep = 40;
    } else if (preset == "bass") {
        // Round bass: fundamental and a short plucked upper edge, sustaining.
        data = additive(f, rate, 1.6, 0.004, {{1, 1.0, 0.0}, {2, 0.45, 2.0}, {3, 0.25, 5.0}, {4, 0.12, 8.0}, {5, 0.06, 10.0}});
        normalise(data, 0.9);
        sample = sustained(std::move(data), rate, 0.8);
        shape = releaseShape(tempo, 0.0, 0.12);
        shape.envelope = {{0, 64}, {ticks(0.5, tempo), 44}, {ticks(2.0, tempo), 30}};
        shape.sustainPoint = 2;
    } else if (preset == "upright") {
        // Plucked double bass for walking lines.
        data = additive(f, rate, 2.0, 0.006, {{1, 1.0, 1.6}, {2, 0.6, 2.6}, {3, 0.3, 4.5}, {4, 0.15, 7.0}});
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.25);
        shape = releaseShape(tempo, 0.0, 0.15);
    } else if (preset == "marimba") {
        data = additive(f, rate, 1.2, 0.001, {{1, 1.0, 4.5}, {3.93, 0.35, 14.0}, {9.2, 0.08, 30.0}});
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.15);
        shape = releaseShape(tempo, 0.0, 0.4);
    } else if (preset == "vibes") {
        data = additive(f, rate, 3.0, 0.002, {{1, 1.0, 0.9}, {4.0, 0.3, 3.0}, {10.0, 0.05, 9.0}});
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.3);
        shape = releaseShape(tempo, 0.0, 0.6);
    } else if (preset == "celesta") {
        // Bell: inharmonic upper partials that fade before the fundamental.
        data = additive(2 * f, rate, 2.4, 0.001, {{1, 1.0, 1.6}, {2.0, 0.3, 2.8}, {3.0, 0.12, 4.0}, {5.4, 0.06, 8.0}}, 0.0);
        // It was built an octave up: keep the sample tuned to C-4 by halving the rate's meaning.
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.3);
        sample.rate = rate / 2;
        shape = releaseShape(tempo, 0.0, 0.8);
    } else if (preset == "harp") {
        // Plucked string: upper harmonics decay faster than the fundamental.
        std::vector<Partial> partials;
        for (int n = 1; n <= 12; ++n) partials.push_back({double(n), 1.0 / (n * std::sqrt(double(n))), 1.2 + 0.9 * n});
        data = additive(f, rate, 2.4, 0.002, partials);
        normalise(data, 0.9);
        sample = oneShot(std::move(data), rate, 0.3);
        shape = releaseShape(tempo, 0.0, 0.7);
    } else if (preset == "flute" || preset == "ocarina") {
        bool flute = preset == "flute";
        data = additive(f, rate, 2.0, 0.0,
                        flute ? std::vector<Partial>{{1, 1.0, 0}, {2, 0.22, 0}, {3, 0.09, 0}, {4, 0.03, 0}}
                              : std::vector<Partial>{{1, 1.0, 0}, {3, 0.04, 0}});
        // A little breath in the tone.
        Noise noise(flute ? 53 : 59);
        BandPass breath(flute ? 2 * f : f, 2.0, rate);
        for (size_t i = 0; i < data.size(); ++i) data[i] += static_cast<float>(breath.run(noise.next()) * 0.18);
        normalise(data, 0.9);
        sample = sustained(std::move(data), rate, 1.0);
        shape = releaseShape(tempo, 0.06, 0.25);
        shape.vibratoDepth = 6, shape.vibratoRate = 12, shape.vibratoSweep = 60;
    } else {
        return false;
    }
    return true;
}

const char* instrumentPresetNames() {
    return "epiano pad strings bass upright marimba vibes celesta harp flute ocarina kick snare rimsnare hat "
           "openhat shaker brush clave";
}
