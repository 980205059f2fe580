// Writes FastTracker 2 extended modules (.xm), the tracker format the game's music is stored in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

// One pattern cell. note: 0 none, 1..96 C-0..B-7, 97 key off; instrument 0 none or 1-based;
// volume 0 none or 0x10..0x50 (set volume 0..64); effect and parameter as in the format.
struct XmCell {
    uint8_t note = 0, instrument = 0, volume = 0, effect = 0, parameter = 0;
};

struct XmPattern {
    int rows = 64;
    std::vector<XmCell> cells;  // rows x channels, row-major
};

struct XmInstrument {
    std::string name;
    InstrumentSample sample;  // tuned to C-4 at sample.rate
    InstrumentShape shape;
    int volume = 64;          // sample volume 0..64
    int panning = 128;        // 0..255
};

struct XmModule {
    std::string name;
    int channels = 8;
    int speed = 6;   // ticks per row
    int tempo = 125; // BPM: a tick lasts 2.5 / tempo seconds
    std::vector<int> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

// Converts `module` to the bytes of an .xm file (16-bit delta-coded samples, linear
// frequencies). False with a message when a limit of the format is exceeded.
bool writeXm(const XmModule& module, std::vector<uint8_t>& out);
