// The menu scene: backdrop and title pairs and the menu images.
#include "menu_content.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "menu_images.h"
#include "menu_models.h"

namespace {

// One grey level fills all three ambient and diffuse channels, and `third` is zeroed. Every
// material made here is lit (unlit = 0).
ModelFileWriter::MaterialRecord material(const char* name, const char* texture, int shading, float ambient, float diffuse) {
    ModelFileWriter::MaterialRecord m;
    m.name = name;
    for (int i = 0; i < 3; ++i) m.ambient[i] = ambient, m.diffuse[i] = diffuse, m.third[i] = 0;
    m.shading = shading;
    m.unlit = 0;
    m.texture = texture;
    return m;
}

// alpha picks RGBA output, which the pointer, particle and selection images need. On failure the
// path is reported before returning false.
bool save(const Image& image, const std::string& path, bool alpha) {
    if (alpha ? image.saveRgba(path) : image.saveRgb(path)) return true;
    fprintf(stderr, "writeMenuScene: %s: cannot write the image\n", path.c_str());
    return false;
}

}  // namespace

bool writeMenuScene(const std::string& directory, const std::string& logoFont) {
    // A slash is appended unless the path is empty or already ends in one, so file names can be
    // joined straight on.
    std::string root = directory.empty() || directory.back() == '/' ? directory : directory + "/";
    // An existing directory is accepted, so the command can be rerun. mkdir creates only the last
    // component, so parent directories must already exist.
    if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "writeMenuScene: %s: cannot create the directory\n", root.c_str());
        return false;
    }
    // Smooth shading (any value but 1) for the curtain's soft folds; flat for the title's facets.
    ModelFileWriter::MaterialRecord velvet = material("menu_fondmenu", "fondmenu.png", 0, 0.35f, 1.0f);
    ModelFileWriter::MaterialRecord gold = material("menu_logo", "logo.png", 1, 0.55f, 0.9f);
    ModelFileWriter curtain = curtainModel(false, velvet.name), curtainMorph = curtainModel(true, velvet.name);
    curtain.add(velvet);
    curtainMorph.add(velvet);
    ModelFileWriter logo, logoMorph;
    // A bad font stops here, before any file is written.
    if (!logoModels(logoFont, gold.name, logo, logoMorph)) return false;
    logo.add(gold);
    logoMorph.add(gold);
    // The && chain stops at the first failed save. Files written before it stay on disk, and the
    // later ones are not written.
    return curtain.save(root + "fondmenu.3do") && curtainMorph.save(root + "fondmenumorph.3do") &&
           logo.save(root + "logo.3do") && logoMorph.save(root + "logomorph.3do") &&
           save(curtainTexture(), root + "fondmenu.png", false) && save(logoTexture(), root + "logo.png", false) &&
           save(pointerImage(), root + "pointeur.png", true) && save(particleImage(), root + "particule1.png", true) &&
           save(selectionImage(), root + "selection.png", true);
}
