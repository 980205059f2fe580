// Theme settings: theme.ini read into the global record, written canonically, and its lights.
#include "scene/theme_settings.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/config_file.h"
#include "app/base/file_access.h"

// readThemeSettings never resets this record, so a key missing from a theme.ini keeps the value of
// the theme read before.
ThemeSettings Theme;

namespace {

// The value must parse as three comma-separated floats: "0.5,1,0" sets all three, while "0.5,1"
// sets none, so `out` is never partly written.
void readTriple(const ZevConfigFile& file, const char* key, float out[3]) {
    std::string value;
    if (!file.get(key, value)) return;
    float v[3];
    if (std::sscanf(value.c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]) == 3)
        for (int k = 0; k < 3; ++k) out[k] = v[k];
}

// An absent or unparsable value leaves `out` unchanged.
void readSingle(const ZevConfigFile& file, const char* key, float& out) {
    std::string value;
    float v;
    if (file.get(key, value) && std::sscanf(value.c_str(), "%f", &v) == 1) out = v;
}

void sendLight(GLenum light, const float position[3], const float ambient[3], const float diffuse[3]) {
    // A w of 0 makes a directional light in fixed-function OpenGL, and the direction is
    // transformed by the modelview matrix current at this call.
    const GLfloat p[4] = {position[0], position[1], position[2], 0};
    const GLfloat a[4] = {ambient[0], ambient[1], ambient[2], 1};
    const GLfloat d[4] = {diffuse[0], diffuse[1], diffuse[2], 1};
    glLightfv(light, GL_POSITION, p);
    glLightfv(light, GL_AMBIENT, a);
    glLightfv(light, GL_DIFFUSE, d);
}

void writeTriple(FILE* f, const char* key, const float v[3]) {
    // Two decimals only, so 0.333 is written as "0.33" and a read-back can differ from the record.
    std::fprintf(f, "%s=%1.2f,%1.2f,%1.2f\n", key, v[0], v[1], v[2]);
}

}  // namespace

bool readThemeSettings(const char* themeDirectory) {
    std::string path = std::string(themeDirectory) + "theme.ini";
    ZevConfigFile file;
    // A missing or unreadable theme.ini fails here, before any field of Theme changes.
    if (!file.load(path.c_str())) return false;
    readTriple(file, "Light0_Position", Theme.light0Position);
    readTriple(file, "Light0_Ambient", Theme.light0Ambient);
    readTriple(file, "Light0_Diffuse", Theme.light0Diffuse);
    readTriple(file, "Light1_Position", Theme.light1Position);
    readTriple(file, "Light1_Ambient", Theme.light1Ambient);
    readTriple(file, "Light1_Diffuse", Theme.light1Diffuse);
    readTriple(file, "ShadowColor", Theme.shadowColor);
    readSingle(file, "ShadowStrength", Theme.shadowStrength);
    readSingle(file, "ReflectStrength", Theme.reflectStrength);
    readSingle(file, "CartoonLineWidth", Theme.cartoonLineWidth);
    readTriple(file, "CartoonColor", Theme.cartoonColor);
    readSingle(file, "CartoonAlpha", Theme.cartoonAlpha);
    readTriple(file, "GroundLetterColor", Theme.groundLetterColor);
    std::string font;
    if (file.get("Font", font)) {
        // Zero-filling and copying at most size-1 bytes keeps the name terminated and cuts a
        // longer one; without a Font key the previous font stays.
        std::memset(Theme.font, 0, sizeof Theme.font);
        std::strncpy(Theme.font, font.c_str(), sizeof Theme.font - 1);
    }
    return true;
}

bool writeThemeSettings(const char* path, const ThemeSettings& s) {
    // A null path fails without touching any file.
    if (!path) return false;
    // Through a temporary file renamed into place, like every file the game writes.
    return writeFileReplacing(path, [&s](FILE* f) {
        writeTriple(f, "Light0_Position", s.light0Position);
        writeTriple(f, "Light0_Ambient", s.light0Ambient);
        writeTriple(f, "Light0_Diffuse", s.light0Diffuse);
        std::fprintf(f, "\n");
        writeTriple(f, "Light1_Position", s.light1Position);
        writeTriple(f, "Light1_Ambient", s.light1Ambient);
        writeTriple(f, "Light1_Diffuse", s.light1Diffuse);
        std::fprintf(f, "\n");
        writeTriple(f, "ShadowColor", s.shadowColor);
        std::fprintf(f, "ShadowStrength=%1.2f\n", s.shadowStrength);
        std::fprintf(f, "ReflectStrength=%1.2f\n", s.reflectStrength);
        std::fprintf(f, "CartoonLineWidth=%1.2f\n", s.cartoonLineWidth);
        writeTriple(f, "CartoonColor", s.cartoonColor);
        writeTriple(f, "GroundLetterColor", s.groundLetterColor);
        // The order differs from readThemeSettings, which looks each key up by name, so the order
        // does not matter there.
        std::fprintf(f, "CartoonAlpha=%1.2f\n", s.cartoonAlpha);
        std::fprintf(f, "Font=%s\n\n", s.font);
        // The lambda reports false when any write to `f` set its error flag.
        return !std::ferror(f);
    });
}

void applyThemeLights() {
    sendLight(GL_LIGHT0, Theme.light0Position, Theme.light0Ambient, Theme.light0Diffuse);
    sendLight(GL_LIGHT1, Theme.light1Position, Theme.light1Ambient, Theme.light1Diffuse);
    // Only the two lights are enabled; GL_LIGHTING itself is not switched on here.
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
}
