// The .xm file layout: header, packed patterns, instruments with one 16-bit sample each.
#include "xm_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Converts an XmModule into .xm bytes by appending to one output vector in the order the format
// reads them: the file header with its 256-entry order table, then each pattern, then each
// instrument with its single sample. writeXm first checks the format's limits and pattern shapes,
// and only then clears `out` and writes; the header counts it writes must match the blocks that
// follow. The put helpers store every number low byte first, and putText writes fixed-width,
// zero-padded text.
void put8(std::vector<uint8_t>& out, int v) { out.push_back(static_cast<uint8_t>(v)); }
void put16(std::vector<uint8_t>& out, int v) {
    put8(out, v & 0xFF);
    put8(out, (v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<int>(v & 0xFFFF));
    put16(out, static_cast<int>(v >> 16));
}
// Writes exactly `size` bytes: longer text is cut with no terminator, shorter text is zero-filled,
// e.g. "abc" into 22 gives three letters and 19 zeros.
void putText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) put8(out, i < text.size() ? text[i] : 0);
}

void writePattern(const XmPattern& pattern, int channels, std::vector<uint8_t>& out) {
    std::vector<uint8_t> packed;
    // Every cell costs at least its mask byte (0x80 alone when empty), and any field equal to 0 is
    // left out, so 0 means "absent" for all five fields.
    for (const XmCell& c : pattern.cells) {
        // A leading byte with the top bit set says which of the five fields follow.
        uint8_t mask = 0x80 | (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) |
                       (c.parameter ? 16 : 0);
        packed.push_back(mask);
        if (c.note) packed.push_back(c.note);
        if (c.instrument) packed.push_back(c.instrument);
        if (c.volume) packed.push_back(c.volume);
        if (c.effect) packed.push_back(c.effect);
        if (c.parameter) packed.push_back(c.parameter);
    }
    (void)channels;
    // Pattern header length 9 counts this field too: 4 + packing type 1 + rows 2 + packed size 2.
    put32(out, 9);
    put8(out, 0);
    put16(out, pattern.rows);
    put16(out, static_cast<int>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

// The relative note and fine-tune (1/128 semitone) that make C-4 play at `rate` Hz; the
// player's C-4 is 8363 Hz before them.
void tuning(double rate, int& relativeNote, int& fineTune) {
    // Worked example: rate 16726 is twice 8363, so 12 semitones, relativeNote 12 and fineTune 0;
    // rounding to the nearest semitone leaves at most half a semitone, so fineTune stays within
    // -64..64.
    double semitones = 12.0 * std::log2(rate / 8363.0);
    relativeNote = static_cast<int>(std::lround(semitones));
    fineTune = static_cast<int>(std::lround((semitones - relativeNote) * 128.0));
    fineTune = std::clamp(fineTune, -128, 127);
}

void writeInstrument(const XmInstrument& in, std::vector<uint8_t>& out) {
    // 263 bytes of instrument header; the fields written below fill 241 of them and the loop after
    // the fade-out pads the rest with zeros.
    const size_t headerSize = 263;
    size_t start = out.size();
    put32(out, headerSize);
    putText(out, in.name, 22);
    put8(out, 0);
    put16(out, 1);
    // 40 is the size of each sample header written further down: three 32-bit fields, six bytes
    // and the 22-byte name.
    put32(out, 40);
    // An all-zero note map sends every note to sample 0, the only one.
    for (int i = 0; i < 96; ++i) put8(out, 0);
    const auto& env = in.shape.envelope;
    for (int i = 0; i < 12; ++i) {
        put16(out, i < int(env.size()) ? env[i].first : 0);
        put16(out, i < int(env.size()) ? env[i].second : 0);
    }
    for (int i = 0; i < 24; ++i) put16(out, 0);
    put8(out, static_cast<int>(env.size()));
    put8(out, 0);
    // With no sustain point -1 becomes 0, but the sustain bit in the envelope type below is then
    // clear, so the 0 is ignored.
    put8(out, std::max(0, in.shape.sustainPoint));
    put8(out, 0);
    put8(out, 0);
    put8(out, 0);
    put8(out, 0);
    put8(out, 0);
    // Bit 1 turns the volume envelope on, bit 2 its sustain; an empty envelope writes 0 and the
    // player ignores the points.
    put8(out, env.empty() ? 0 : (1 | (in.shape.sustainPoint >= 0 ? 2 : 0)));
    put8(out, 0);
    put8(out, 0);  // vibrato waveform: sine
    put8(out, in.shape.vibratoSweep);
    put8(out, in.shape.vibratoDepth);
    put8(out, in.shape.vibratoRate);
    put16(out, in.shape.fadeOut);
    while (out.size() - start < headerSize) put8(out, 0);

    const InstrumentSample& s = in.sample;
    bool looped = s.loopEnd > s.loopStart;
    int relativeNote = 0, fineTune = 0;
    tuning(s.rate, relativeNote, fineTune);
    // Lengths and loop positions are in bytes, two per 16-bit sample; type byte 0x10 marks 16-bit
    // data and bit 1 a forward loop.
    put32(out, static_cast<uint32_t>(s.data.size() * 2));
    put32(out, static_cast<uint32_t>(looped ? s.loopStart * 2 : 0));
    put32(out, static_cast<uint32_t>(looped ? (s.loopEnd - s.loopStart) * 2 : 0));
    put8(out, in.volume);
    // Masking stores the signed value as a two's-complement byte, e.g. -5 becomes 0xFB.
    put8(out, fineTune & 0xFF);
    put8(out, (looped ? 1 : 0) | 0x10);
    put8(out, in.panning);
    put8(out, relativeNote & 0xFF);
    put8(out, 0);
    putText(out, in.name, 22);

    // Delta coding: each value is stored as the difference from the previous one, wrapped to 16
    // bits, e.g. 1000 then -1000 stores 1000 then -2000 (0xF830).
    int previous = 0;
    for (float v : s.data) {
        int value = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        put16(out, (value - previous) & 0xFFFF);
        previous = value;
    }
}

}  // namespace

bool writeXm(const XmModule& module, std::vector<uint8_t>& out) {
    if (module.order.empty() || module.order.size() > 256 || module.patterns.size() > 256 ||
        module.instruments.size() > 128 || module.channels < 1 || module.channels > 32) {
        std::fprintf(stderr, "writeXm: %s: song too large for the format\n", module.name.c_str());
        return false;
    }
    for (const XmPattern& p : module.patterns) {
        // Cells must be exactly rows × channels because writePattern packs them one after another
        // with no row markers.
        if (p.rows < 1 || p.rows > 256 || p.cells.size() != size_t(p.rows) * module.channels) {
            std::fprintf(stderr, "writeXm: %s: malformed pattern\n", module.name.c_str());
            return false;
        }
    }
    // Cleared only after every check has passed, so a rejected module leaves `out` as it was.
    out.clear();
    putText(out, "Extended Module: ", 17);
    putText(out, module.name, 20);
    put8(out, 0x1A);
    putText(out, "Quorvane music", 20);
    put16(out, 0x0104);
    // 276 is the header size counted from this field: eight 16-bit fields after it plus the
    // 256-byte order table.
    put32(out, 276);
    put16(out, static_cast<int>(module.order.size()));
    put16(out, 0);
    put16(out, module.channels);
    put16(out, static_cast<int>(module.patterns.size()));
    put16(out, static_cast<int>(module.instruments.size()));
    put16(out, 1);  // linear frequency table
    put16(out, module.speed);
    put16(out, module.tempo);
    // The order table is always 256 bytes; entries past the song length are zero.
    for (int i = 0; i < 256; ++i) put8(out, i < int(module.order.size()) ? module.order[i] : 0);
    for (const XmPattern& p : module.patterns) writePattern(p, module.channels, out);
    for (const XmInstrument& in : module.instruments) writeInstrument(in, out);
    return true;
}
