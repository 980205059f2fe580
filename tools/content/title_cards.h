// The intro's full-screen title cards (data/gfx/2d/logo1.png .. logo3.png), 1024 x 768 so that
// they fill a 4:3 window without distortion.
#pragma once
#include <string>

#include "image.h"
#include "text_mask.h"

const int TitleCardWidth = 1024;
const int TitleCardHeight = 768;

// The fonts the cards are lettered with.
struct CardFonts {
    std::string bold;     // DejaVu Sans Bold
    std::string regular;  // DejaVu Sans
};

// The engine's card: a cube emblem in the logo's three colours over "PRAVEL3D".
bool engineCard(const CardFonts& fonts, Image& card);
// The title: QUORVANE in embossed gold with its tagline.
bool titleCard(const CardFonts& fonts, Image& card);
// The game's motif: rows of lettered blocks sliding into words, with the rule in one line.
bool blocksCard(const CardFonts& fonts, Image& card);

// One lettered block as the cards show them, on an image of any size: a soft shadow, the
// pillowed face (ivory, or gold for a found word) and the letter engraved in `bold`, centred on
// (cx, cy) with half-width `half` pixels.
void letterBlock(Image& card, TextFont& bold, char letter, float cx, float cy, float half, bool gold, float opacity);

// Writes logo1.png (engine), logo2.png (title) and logo3.png (blocks) into `directory`
// (created when missing); the fonts are DejaVuSans-Bold.ttf and DejaVuSans.ttf of `fontDirectory`.
// false after a one-line message naming what failed.
bool writeTitleCards(const std::string& directory, const std::string& fontDirectory);
