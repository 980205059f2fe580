// The game's seven sound effects, synthesized, and a 16-bit mono WAV writer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Renders effect `name` (menuchoix, menuclic, clic, impsell, levelok, oneword, back) at
// `rate` Hz; false when the name is unknown.
bool makeEffect(const std::string& name, double rate, std::vector<float>& out);
// The bytes of a 16-bit mono PCM WAV file holding `data` (-1..1).
std::vector<uint8_t> wavBytes(const std::vector<float>& data, int rate);
