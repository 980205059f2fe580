// The settings of a theme (theme.ini): its two lights, shadow, reflection and outline values and
// the letter font, and the lights they give the scene.
#pragma once

struct ThemeSettings {
    float light0Position[3] = {};
    float light0Ambient[3] = {};
    float light0Diffuse[3] = {};
    float light1Position[3] = {};
    float light1Ambient[3] = {};
    float light1Diffuse[3] = {};
    float shadowColor[3] = {};
    float shadowStrength = 0;
    float reflectStrength = 0;
    float cartoonLineWidth = 0;  // kept; the outline pass draws 2 pixels wide
    float cartoonColor[3] = {};
    float cartoonAlpha = 0;
    float groundLetterColor[3] = {};
    char font[256] = {};          // file name of the letter font inside the theme directory
};

// The settings of the last theme read (one global instance).
extern ThemeSettings Theme;

// Reads themeDirectory + "theme.ini" into Theme. A missing file is fatal ("Cannot Load : %s");
// a key the file lacks keeps its previous value. true when the file was read.
bool readThemeSettings(const char* themeDirectory);
// Writes `settings` as a canonical theme.ini (three groups, two decimals). false when the file
// cannot be written.
bool writeThemeSettings(const char* path, const ThemeSettings& settings);
// Sends the theme's two lights to GL_LIGHT0 and GL_LIGHT1 (directional) and enables both.
void applyThemeLights();
