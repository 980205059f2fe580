// Themes: counting the theme directories, loading one theme's models, materials, textures and
// letters, and releasing them.
#include "scene/theme.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/base/app_state.h"
#include "app/base/file_access.h"
#include "app/base/settings.h"
#include "engine/gl_screen.h"
#include "engine/render_paths.h"
#include "scene/letters.h"
#include "scene/theme_settings.h"

ThemeAssets ThemeData;
int ThemeCount = 0;

const char* const WallPieceFiles[WallPieceCount] = {
    "mur_Blocf.3do",  "mur_Blocdgo.3do", "mur_Blochbo.3do", "mur_Blocco.3do",
    "mur_Blocdbo.3do", "mur_Blocbgo.3do", "mur_Blochdo.3do", "mur_Blochgo.3do",
    "mur_Blocdo.3do", "mur_Blocgo.3do",  "mur_Blocbo.3do",  "mur_Blocho.3do",
    "mur_Blocgf.3do", "mur_Blocdf.3do",  "mur_Blochf.3do",  "mur_Blocbf.3do",
};

namespace {

const char* const ThemeRoot = "data/gfx/theme";
const float CellSize = 0.0625f;
const float NoOffset[3] = {0, 0, 0};
const float CellScale[3] = {CellSize, CellSize, CellSize};

bool loadModel(Modele3D& model, const char* file) {
    if (model.load(file)) return true;
    std::fprintf(stderr, "Couldn't load 3D Objet %s\n", file);
    return false;
}

// One of the theme's materials: its own name in the library, the texture, the flags.
Material* loadMaterial(const char* name, const std::string& path, uint32_t flags, bool environment) {
    Material* m = Materials.findOrCreate(name);
    if (environment)
        loadEnvTexture(*m, path.c_str());
    else
        loadTexture(*m, path.c_str());
    m->flags = flags;
    m->ambient[0] = m->ambient[1] = m->ambient[2] = 0.5f;
    m->diffuse[0] = m->diffuse[1] = m->diffuse[2] = 1.0f;
    return m;
}

void releaseMaterial(Material*& m) {
    if (m) Materials.release(m);
    m = nullptr;
}

// The board's ground and walls fill much of every frame: their textures are read from the
// nearest mip-map level instead of a blend of two, which costs half as much to draw and
// cannot be told apart at the sizes the board is seen at.
void useNearestMipLevel(GLTexture* t) {
    if (!t || !t->mipmaps || t->minFilter != GL_LINEAR_MIPMAP_LINEAR) return;
    t->minFilter = GL_LINEAR_MIPMAP_NEAREST;
    if (t->glName == NoIndex) return;
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->minFilter);
}

void useNearestMipLevel(Modele3D& model) {
    for (Objet3D& o : model.objects)
        if (o.material) useNearestMipLevel(o.material->texture);
}

bool loadWallPieces() {
    for (int code = 0; code < WallPieceCount; ++code) {
        Modele3D& piece = ThemeData.wallPieces[code];
        if (!loadModel(piece, WallPieceFiles[code])) return false;
        piece.transform(NoOffset, CellScale);
        useNearestMipLevel(piece);
        buildModelList(piece);
    }
    return true;
}

bool loadArrows() {
    if (!loadModel(ThemeData.arrow, "fleche.3do")) return false;
    ThemeData.arrow.transform(NoOffset, CellScale);
    if (!loadModel(ThemeData.arrowTarget, "flechemorph.3do")) return false;
    ThemeData.arrowTarget.transform(NoOffset, CellScale);
    ThemeData.arrowMorph.clone(ThemeData.arrow);
    ThemeData.arrowMorph.setupMorph(&ThemeData.arrow, &ThemeData.arrowTarget);
    return true;
}

bool loadBackground() {
    MipmapTextures = 0;
    bool loaded = loadModel(ThemeData.background, "fond.3do");
    if (loaded) buildModelList(ThemeData.background);
    MipmapTextures = Config.mipmapping;
    return loaded;
}

bool loadGround() {
    if (!loadModel(ThemeData.ground, "sol.3do")) return false;
    ThemeData.groundMaterial = takeGroundMaterial(ThemeData.ground);
    ThemeData.groundTexture = ThemeData.groundMaterial ? ThemeData.groundMaterial->texture : nullptr;
    useNearestMipLevel(ThemeData.ground);
    return true;
}

void loadHaloAndBorder(const std::string& textures) {
    ThemeData.halo.loadFile((textures + "halo.png").c_str()) && ThemeData.halo.upload();
    ThemeData.halo2.loadFile((textures + "halo2.png").c_str()) && ThemeData.halo2.upload();
    GLTexture& border = ThemeData.border;
    if (!border.loadFile((textures + "bordure.png").c_str())) return;
    border.wrapS = GL_REPEAT;
    border.wrapT = EdgeClampSupported ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    border.minFilter = border.magFilter = Config.mipmapping ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;  // as the ground
    border.mipmaps = Config.mipmapping;
    border.upload();
}

void loadThemeMaterials(const std::string& textures) {
    ThemeData.blockSelectedMaterial = loadMaterial("theme block selected", textures + "objeton.png", Mapping, false);
    ThemeData.blockTrailMaterial =
        loadMaterial("theme block trail", textures + "objeton.png", Mapping | Transparency, false);
    ThemeData.letterFxMaterial = loadMaterial("theme letter fx", textures + "lettrefx.png", Mapping | Lighted, false);
    ThemeData.arrowOffMaterial = loadMaterial("theme arrow off", textures + "flecheof.png", EnvMapping, true);
    ThemeData.arrowOnMaterial = loadMaterial("theme arrow on", textures + "flecheon.png", EnvMapping, true);
}

// Frees whatever a theme load left, complete or not.
void releaseThemeAssets() {
    deleteLetterTextures();
    freeLetterMeshes();
    ThemeData.background.clear();
    ThemeData.arrowMorph.clear();
    ThemeData.arrow.clear();
    ThemeData.arrowTarget.clear();
    ThemeData.ground.clear();
    for (Modele3D& piece : ThemeData.wallPieces) piece.clear();
    ThemeData.halo.reset();
    ThemeData.halo2.reset();
    ThemeData.border.reset();
    for (Material** m : {&ThemeData.blockMaterial, &ThemeData.blockSelectedMaterial, &ThemeData.blockTrailMaterial,
                         &ThemeData.letterFxMaterial, &ThemeData.arrowOnMaterial, &ThemeData.arrowOffMaterial})
        releaseMaterial(*m);
    ThemeData.groundMaterial = nullptr;
    ThemeData.groundTexture = nullptr;
    ThemeData.loaded = 0;
}

}  // namespace

Material* takeGroundMaterial(Modele3D& ground) {
    Objet3D* first = ground.objectAt(0);
    if (!first) return nullptr;
    Material* m = first->material;
    // Without a material of its own the object would hand over the shared default material,
    // and blending that one would turn every model that uses it transparent: the ground gets
    // a copy instead.
    if (!m || std::string(m->name) == "(default)") {
        Material* own = ground.addMaterial("theme ground");
        if (m) {
            own->flags = m->flags;
            for (int k = 0; k < 3; ++k) own->ambient[k] = m->ambient[k], own->diffuse[k] = m->diffuse[k];
        }
        first->setMaterial(own);
        m = own;
    }
    m->blendMode = BlendAlpha;
    m->flags |= Transparency;
    m->alpha = 1.0f;
    return m;
}

bool enumerateThemes() { return enumerateThemesUnder(ThemeRoot, MaxThemes); }

bool enumerateThemesUnder(const char* root, int maxThemes) {
    ThemeCount = 0;
    std::vector<bool> present(static_cast<size_t>(maxThemes) + 1, false);
    for (int n = 1; n <= maxThemes; ++n) {
        char path[1024];
        std::snprintf(path, sizeof path, "%s%d/%s", root, n, "theme.ini");
        std::string file;
        FILE* f = resolveFilePath(path, file) ? std::fopen(file.c_str(), "rb") : nullptr;
        if (!f) continue;
        std::fclose(f);
        present[n] = true;
        ++ThemeCount;
    }
    // Without a theme there is no board to play on: say so at start-up, not at New Game.
    if (ThemeCount == 0) {
        std::fprintf(stderr, "No theme found: %s1/theme.ini is missing\n", root);
        return false;
    }
    int sum = 0;
    for (int n = 1; n <= ThemeCount; ++n) sum += present[n] ? 1 : 0;
    if (sum != ThemeCount) {
        std::fputs("Erreur, les themes doivent avoir des num\xe9ros qui se suivent !\n", stderr);
        return false;
    }
    return true;
}

bool loadTheme(int index) {
    if (index < 0 || index >= ThemeCount) {
        std::fprintf(stderr, "loadTheme: theme %d does not exist (%d found)\n", index + 1, ThemeCount);
        return false;
    }
    // Models add to what they hold: the remains of a load that failed half-way go first.
    releaseThemeAssets();
    MipmapTextures = Config.mipmapping;
    char directory[1024];
    std::snprintf(directory, sizeof directory, "%s%d/", ThemeRoot, index + 1);
    std::string dir = directory, textures = dir + "texture/";
    setModelDirectory((dir + "3d/").c_str());
    setTextureDirectory(textures.c_str());
    if (!readThemeSettings(directory)) return false;
    applyThemeLights();
    if (!loadWallPieces() || !loadArrows() || !loadBackground()) return false;
    ThemeData.blockMaterial = loadMaterial("theme block", textures + "objet.png", Mapping, false);
    if (!buildLetterMeshes(directory, ThemeData.blockMaterial)) return false;
    if (!loadGround()) return false;
    buildLetterTextures(directory);
    loadHaloAndBorder(textures);
    loadThemeMaterials(textures);
    ThemeData.loaded = 1;
    return true;
}

void unloadTheme() {
    if (ThemeData.loaded) releaseThemeAssets();
}

int themeIndexForLevel(int level, int themeCount) { return themeCount > 0 ? (level / 4) % themeCount : 0; }

bool selectThemeForLevel(int level) {
    int index = themeIndexForLevel(level, ThemeCount);
    // The same theme serves as long as its letters are those of the loaded level set.
    if (index == AppState.currentTheme && (!ThemeData.loaded || lettersMatchLevelSet())) return true;
    AppState.currentTheme = index;
    unloadTheme();
    return loadTheme(index);
}
