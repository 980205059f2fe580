// The game's seven sound effects, synthesized, and a 16-bit mono WAV writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Renders effect `name` (menuchoix, menuclic, clic, impsell, levelok, oneword, back) at
// `rate` Hz; false when the name is unknown.
bool makeEffect(const std::string& name, double rate, std::vector<float>& out);
// The bytes of a 16-bit PCM WAV file holding interleaved `pcm` with `channels` channels.
std::vector<uint8_t> wavBytes(const std::vector<int16_t>& pcm, int rate, int channels);
// Converts -1..1 samples to 16-bit ones.
std::vector<int16_t> toPcm(const std::vector<float>& data);
