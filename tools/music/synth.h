// Sound synthesis for the game's music instruments and effects: a few deterministic building
// blocks (oscillators made of partials, noise, filters, envelopes) and the named instruments.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Deterministic noise, the same sequence on every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    // Uniform in -1..1.
    double next();

private:
    uint32_t state;
};

// One-pole low-pass and high-pass filters and a resonant band-pass (biquad), for noise shaping.
struct OnePole {
    double a = 0.0, y = 0.0;
    OnePole(double cutoff, double rate);
    double low(double x);
    double high(double x);
};

struct BandPass {
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double centre, double q, double rate);
    double run(double x);
};

// A synthesized instrument sample: mono floats in -1..1, tuned so that it sounds the note
// C-4 (261.63 Hz) when played at `rate` samples per second; looped between loopStart and
// loopEnd when loopEnd > loopStart.
struct InstrumentSample {
    std::vector<float> data;
    double rate = 0.0;
    size_t loopStart = 0;
    size_t loopEnd = 0;
};

// The volume envelope and fade-out the module player applies to an instrument, in player ticks.
struct InstrumentShape {
    std::vector<std::pair<int, int>> envelope;  // (tick, level 0..64); empty = none
    int sustainPoint = -1;                      // envelope point held until the key is released
    int fadeOut = 0;                            // volume drop per tick after release (0..4095)
    int vibratoDepth = 0, vibratoRate = 0, vibratoSweep = 0;
};

// True and fills both when `preset` names one of the instruments below; `tempo` (player BPM)
// sets how long envelope ticks last.
bool makeInstrument(const std::string& preset, double rate, int tempo, InstrumentSample& sample,
                    InstrumentShape& shape);

// The names makeInstrument knows, for messages.
const char* instrumentPresetNames();

// Frequency of C-4, the note every instrument sample is tuned to.
const double MiddleC = 261.6255653;

// Makes the loop between `start` and `end` seamless by cross-fading the `fade` samples before
// the loop end with those before the loop start.
void crossFadeLoop(std::vector<float>& data, size_t start, size_t end, size_t fade);
// Scales `data` so that its largest magnitude is `peak`.
void normalise(std::vector<float>& data, double peak);
