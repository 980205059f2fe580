// theme.ini: a theme's lights, shadow, reflection and outline settings and its letter font.
#pragma once
#include <string>

struct ThemeSettings {
    float light0Position[3], light0Ambient[3], light0Diffuse[3];
    float light1Position[3], light1Ambient[3], light1Diffuse[3];
    float shadowColor[3];
    float shadowStrength;
    float reflectStrength;
    float cartoonLineWidth;
    float cartoonColor[3];
    float groundLetterColor[3];
    float cartoonAlpha;
    std::string font;
};

// The settings of the first theme: warm light from the upper left, a cool fill from behind.
ThemeSettings firstThemeSettings();
// The canonical text: three groups of Key=value lines separated by empty lines, numbers with two
// decimals, triples as "x,y,z", ending with an empty line.
std::string themeIniText(const ThemeSettings& settings);
// Writes the canonical text; false after a one-line message when the file cannot be written.
bool writeThemeIni(const std::string& path, const ThemeSettings& settings);
