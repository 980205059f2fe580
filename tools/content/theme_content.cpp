// The first theme: sandstone walls on a slate floor under a night sky.
#include "theme_content.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "theme_models.h"
#include "theme_settings.h"
#include "theme_textures.h"
#include "wall_pieces.h"

namespace {

// Materials are shared by name across every loaded model, so each carries the theme's prefix.
ModelFileWriter::MaterialRecord material(const char* name, const char* texture, bool lit, float ambient, float diffuse) {
    // One grey level fills all three channels of ambient and of diffuse, and `third` is zeroed. An
    // unlit material gets unlit = 1. Shading defaults to 1; the arrow's chrome overrides it.
    ModelFileWriter::MaterialRecord m;
    m.name = name;
    for (int i = 0; i < 3; ++i) m.ambient[i] = ambient, m.diffuse[i] = diffuse, m.third[i] = 0;
    m.shading = 1;
    m.unlit = lit ? 0 : 1;
    m.texture = texture;
    return m;
}

bool makeDirectory(const std::string& path) {
    // An existing directory counts as success, so a theme can be written again over an earlier
    // one.
    if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
    fprintf(stderr, "writeFirstTheme: %s: cannot create the directory\n", path.c_str());
    return false;
}

// `alpha` chooses an RGBA file over RGB, for the star, halo and shadow images.
bool save(const Image& image, const std::string& path, bool alpha) {
    if (alpha ? image.saveRgba(path) : image.saveRgb(path)) return true;
    fprintf(stderr, "writeFirstTheme: %s: cannot write the image\n", path.c_str());
    return false;
}

// Every model file carries the records of the materials its objects use. The first file that fails
// to save stops the rest.
bool writeModels(const std::string& models) {
    WallStyle style;
    style.stoneMaterial = "theme1_mur";
    style.trimMaterial = "theme1_murhaut";
    for (const WallPieceName& piece : WallPieceNames) {
        ModelFileWriter file = wallPiece(piece.arms, style);
        file.add(material("theme1_mur", "mur.png", true, 0.45f, 0.85f));
        file.add(material("theme1_murhaut", "murhaut.png", true, 0.45f, 0.85f));
        if (!file.save(models + piece.file)) return false;
    }

    ArrowShape arrow;
    // The chrome is unlit and has no base texture; it shows flecheof.png as its environment
    // texture, with shading 0.
    ModelFileWriter::MaterialRecord chrome = material("theme1_fleche", "", false, 1, 1);
    chrome.envTexture = "flecheof.png";
    chrome.shading = 0;
    // The pulse target is built from pulsedArrow's proportions. Both files use the same material
    // name and each carries the record.
    ModelFileWriter fleche = arrowModel(arrow, chrome.name), morph = arrowModel(pulsedArrow(arrow), chrome.name);
    fleche.add(chrome);
    morph.add(chrome);
    if (!fleche.save(models + "fleche.3do") || !morph.save(models + "flechemorph.3do")) return false;

    // The stars are placed at 0.96 of this radius, just inside the sky sphere.
    ModelFileWriter fond = backgroundModel(20.0f, "theme1_fond", "theme1_etoile");
    fond.add(material("theme1_fond", "fond.png", false, 1, 1));
    fond.add(material("theme1_etoile", "etoile.png", false, 1, 1));
    if (!fond.save(models + "fond.3do")) return false;

    ModelFileWriter sol = groundModel("theme1_sol");
    sol.add(material("theme1_sol", "sol.png", true, 0.5f, 0.8f));
    return sol.save(models + "sol.3do");
}

bool writeTextures(const std::string& t) {
    // One floor image gives sol.png at full size and echec.png downsampled by 2.
    Image floor = floorTexture();
    // The && chain stops at the first failed save, and the later images are not written.
    return save(stoneWallTexture(), t + "mur.png", false) && save(capstoneTexture(), t + "murhaut.png", false) &&
           save(floor, t + "sol.png", false) && save(floor.downsampled(2), t + "echec.png", false) &&
           save(skyTexture(), t + "fond.png", false) && save(starTexture(), t + "etoile.png", true) &&
           save(ivoryTexture(false), t + "objet.png", false) && save(ivoryTexture(true), t + "objeton.png", false) &&
           save(lapisTexture(), t + "lettrefx.png", false) && save(arrowSphereMap(true), t + "flecheon.png", false) &&
           save(arrowSphereMap(false), t + "flecheof.png", false) && save(haloTexture(false), t + "halo.png", true) &&
           save(haloTexture(true), t + "halo2.png", true) && save(borderTexture(), t + "bordure.png", false) &&
           save(arrowShadowTexture(arrowOutline(ArrowShape())), t + "shadowarrow.png", true);
}

}  // namespace

bool writeFirstTheme(const std::string& directory) {
    // A trailing slash is added unless the directory is empty; an empty directory leaves paths
    // relative to the current directory, such as "3d/".
    std::string root = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    // Directories are made first, then models, textures and theme.ini. A failure stops the chain
    // and leaves the files already written in place.
    return makeDirectory(root) && makeDirectory(root + "3d/") && makeDirectory(root + "texture/") &&
           writeModels(root + "3d/") && writeTextures(root + "texture/") &&
           writeThemeIni(root + "theme.ini", firstThemeSettings());
}
