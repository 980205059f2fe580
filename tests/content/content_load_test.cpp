// Every generated model loads through the engine the way the theme and the menu load them,
// with every texture it names (needs a GL context for the texture uploads).
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/model3d.h"
#include "gl_test_window.h"

namespace {

struct LoadCase {
    const char* directory;  // under data/gfx: models in 3d/ and textures in texture/ for a theme
    const char* file;
    int normalMode;         // what the material makes of the objects
};

TEST(ContentLoad, EveryModelLoadsWithItsTextures) {
    REQUIRE_DISPLAY();
    const LoadCase cases[] = {
        {"theme1", "mur_Blocf.3do", NormalFlat},   {"theme1", "mur_Blocdgo.3do", NormalFlat},
        {"theme1", "mur_Blochbo.3do", NormalFlat}, {"theme1", "mur_Blocco.3do", NormalFlat},
        {"theme1", "mur_Blocdbo.3do", NormalFlat}, {"theme1", "mur_Blocbgo.3do", NormalFlat},
        {"theme1", "mur_Blochdo.3do", NormalFlat}, {"theme1", "mur_Blochgo.3do", NormalFlat},
        {"theme1", "mur_Blocdo.3do", NormalFlat},  {"theme1", "mur_Blocgo.3do", NormalFlat},
        {"theme1", "mur_Blocbo.3do", NormalFlat},  {"theme1", "mur_Blocho.3do", NormalFlat},
        {"theme1", "mur_Blocgf.3do", NormalFlat},  {"theme1", "mur_Blocdf.3do", NormalFlat},
        {"theme1", "mur_Blochf.3do", NormalFlat},  {"theme1", "mur_Blocbf.3do", NormalFlat},
        {"theme1", "fleche.3do", NormalSmooth},    {"theme1", "flechemorph.3do", NormalSmooth},
        {"theme1", "fond.3do", NormalNone},        {"theme1", "sol.3do", NormalFlat},
        {"2d", "fondmenu.3do", NormalSmooth},      {"2d", "fondmenumorph.3do", NormalSmooth},
        {"2d", "logo.3do", NormalFlat},            {"2d", "logomorph.3do", NormalFlat},
    };
    for (const LoadCase& c : cases) {
        std::string root = gfxPath(c.directory) + "/";
        bool theme = std::string(c.directory) != "2d";
        setModelDirectory((theme ? root + "3d/" : root).c_str());
        setTextureDirectory((theme ? root + "texture/" : root).c_str());
        MipmapTextures = std::string(c.file) == "fond.3do" ? 0 : 1;
        Modele3D model;
        ASSERT_EQ(model.load(c.file), 1) << c.file;
        EXPECT_GT(model.objectCount, 0u) << c.file;
        for (const Objet3D& o : model.objects) {
            ASSERT_NE(o.material, nullptr) << c.file << ": " << o.name;
            EXPECT_TRUE(o.material->texture || o.material->envTexture) << c.file << ": " << o.name << " is untextured";
            EXPECT_EQ(o.normalMode, c.normalMode) << c.file << ": " << o.name;
        }
        if (std::string(c.file) == "sol.3do") {
            // The board takes its floor from the first object's material.
            ASSERT_NE(model.objectAt(0), nullptr);
            EXPECT_NE(model.objectAt(0)->material->texture, nullptr);
        }
        model.clear();
    }
    MipmapTextures = 1;
    Materials.clearAll();
}

}  // namespace
