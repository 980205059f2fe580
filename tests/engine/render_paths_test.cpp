// Materials and render paths on screen: every path gives the same picture, opaque objects
// first, env-mapped materials unlit, textures in their layouts, bitmaps and particles blended.
#include <gtest/gtest.h>
#include <SDL/SDL.h>

#include <cmath>
#include <cstring>

#include "engine/gl_bitmap2d.h"
#include "engine/particles.h"
#include "engine/render_paths.h"
#include "gl_test_window.h"
#include "model_fixture.h"

namespace {

// Every test needs a display and starts from reset GL state, with model and texture lookups
// pointed at the scratch directory, mipmapping off, an orthographic view and one light. TearDown
// empties the global material table so that materials do not carry over between tests.
class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        resetGLState();
        // The loads below pass bare file names, so these directories must end in a slash.
        setModelDirectory((scratchDirectory() + "/").c_str());
        setTextureDirectory((scratchDirectory() + "/").c_str());
        // Mipmapping is a global setting; TextureLayoutsAndUploads turns it on for one texture and
        // back off.
        MipmapTextures = 0;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // With the 320x240 frame read back, x from -1 to 1 maps to pixels 0..320, so 160 pixels
        // make one unit and pixel (160, 120) is the origin.
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // One white directional light from the viewer, no ambient light.
        const float direction[4] = {0.3f, 0.5f, 1, 0}, white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        // With no ambient light anywhere, a lit pixel's brightness comes only from the diffuse
        // term.
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
        glEnable(GL_LIGHT0);
    }
    void TearDown() override { Materials.clearAll(); }
    std::string path(const std::string& file) { return scratchDirectory() + "/" + file; }
    // A solid-colour PNG (RGB or RGBA).
    std::string solidPng(const std::string& file, int r, int g, int b, int a = -1) {
        // 4x4 gives 16 pixels; PNG colour type 6 is RGBA and type 2 is RGB.
        std::vector<unsigned char> pixels;
        for (int i = 0; i < 16; ++i) {
            pixels.insert(pixels.end(), {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                         static_cast<unsigned char>(b)});
            if (a >= 0) pixels.push_back(static_cast<unsigned char>(a));
        }
        writePng(path(file), 4, 4, a >= 0 ? 6 : 2, pixels);
        return file;
    }
};

// Ambient and diffuse get the same colour.
ModelFileWriter::MaterialRecord materialRecord(const std::string& name, float r, float g, float b) {
    ModelFileWriter::MaterialRecord m;
    m.name = name;
    m.ambient[0] = r, m.ambient[1] = g, m.ambient[2] = b;
    m.diffuse[0] = r, m.diffuse[1] = g, m.diffuse[2] = b;
    return m;
}

// A pyramid of four faces (each with its own points) seen from above, plus a flat base.
ModelFileWriter::Object pyramid(const std::string& material) {
    // Each face gets its own three points, so neighbouring faces share no vertex, and the apex is
    // off centre so the faces meet the light at different angles. Only the four side faces are
    // built.
    ModelFileWriter::Object o;
    o.name = "pyramid";
    o.material = material;
    const float apex[3] = {0.1f, 0.05f, 0.6f};
    const float base[4][3] = {{-0.8f, -0.8f, 0}, {-0.8f, 0.8f, 0}, {0.8f, 0.8f, 0}, {0.8f, -0.8f, 0}};
    for (int i = 0; i < 4; ++i) {
        const float* a = base[i];
        const float* b = base[(i + 1) % 4];
        // Points are stored flat, three floats each, so this is the index of the first point of
        // the new face.
        uint32_t first = static_cast<uint32_t>(o.points.size() / 3);
        o.points.insert(o.points.end(), {a[0], a[1], a[2], b[0], b[1], b[2], apex[0], apex[1], apex[2]});
        // Clockwise seen from outside (from above).
        o.faces.insert(o.faces.end(), {first, first + 1, first + 2});
    }
    return o;
}

// Clears, draws with the given path and reads back the 320x240 frame for comparison.
std::vector<unsigned char> frameAfter(void (*draw)(const Modele3D&), const Modele3D& model) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(model);
    return readFrame(320, 240);
}

// Wraps glCallList so the model list fits the same function signature as the draw paths.
void callModelList(const Modele3D& model) { glCallList(model.displayList); }
void drawObjectLists(const Modele3D& model) {
    for (const Objet3D& o : model.objects) drawList(o);
}

TEST_F(RenderTest, EveryPathDrawsTheSamePicture) {
    for (int shading : {1, 0}) {  // flat, then smooth
        ModelFileWriter file;
        file.add(pyramid("stone"));
        auto m = materialRecord("stone", 0.9f, 0.6f, 0.3f);
        m.shading = shading;
        file.add(m);
        file.write(path("pyramid.3do"));
        Modele3D model;
        ASSERT_EQ(model.load("pyramid.3do"), 1);
        // The rotation builds up on the modelview matrix, so each pass ends with glLoadIdentity.
        glRotatef(-30, 1, 0, 0);
        std::vector<unsigned char> immediate = frameAfter(drawModelImmediate, model);
        std::vector<unsigned char> arrays = frameAfter(drawModelArrays, model);
        // Each list is built just before the frame that replays it, after the immediate and array
        // paths have drawn.
        buildModelList(model);
        std::vector<unsigned char> modelList = frameAfter(callModelList, model);
        for (Objet3D& o : model.objects) buildList(o);
        std::vector<unsigned char> objectLists = frameAfter(drawObjectLists, model);
        // The last frame is saved to the scratch directory for inspection.
        writeFramePng(path(shading ? "pyramid_flat.png" : "pyramid_smooth.png"));
        // The frames must match byte for byte, so any path that changes normals, colours or face
        // order fails.
        EXPECT_TRUE(arrays == immediate) << "shading " << shading;
        EXPECT_TRUE(modelList == immediate) << "shading " << shading;
        EXPECT_TRUE(objectLists == immediate) << "shading " << shading;
        // Lit faces differ in brightness: the picture is not one flat colour.
        Rgb left = pixelAt(100, 120), right = pixelAt(220, 120);
        EXPECT_GT(left.r + right.r, 0);
        // Only flat shading needs the two sample points to differ in red; with smooth shading the
        // check is only that something lit was drawn.
        if (shading == 1) {
            EXPECT_NE(left.r, right.r);
        }
        glLoadIdentity();
        // model.clear() frees the first model before the second pass loads the file again.
        model.clear();
    }
}

// The translucent square is the list head, and blend mode 1 turns off depth writes. If it were
// drawn first, the green square behind it would still pass the depth test and paint over it. Drawn
// last, it gives half red over green: red 0.5×255 ≈ 128, green 0.5×255 ≈ 127.
TEST_F(RenderTest, OpaqueObjectsComeFirst) {
    ModelFileWriter file;
    file.add(squareObject("behind", "green", -0.5f, -0.5f, 0.5f, 0.5f, -0.5f));
    file.add(squareObject("front", "glass", -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));  // list head
    // Unlit materials draw their texture as it is (untextured they would be white).
    auto glass = materialRecord("glass", 1, 0, 0);
    glass.unlit = 1;
    glass.opacity = 0.5f;
    glass.texture = solidPng("red.png", 255, 0, 0);
    auto green = materialRecord("green", 0, 1, 0);
    green.unlit = 1;
    green.texture = solidPng("green.png", 0, 255, 0);
    file.add(glass);
    file.add(green);
    file.write(path("layers.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("layers.3do"), 1);
    ASSERT_STREQ(model.objectAt(0)->name, "front");
    model.setBlendMode(1);  // no depth writes: drawn first, it would be painted over
    for (auto draw : {drawModelImmediate, drawModelArrays}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(model);
        Rgb p = pixelAt(160, 120);
        EXPECT_NEAR(p.r, 128, 2);
        EXPECT_NEAR(p.g, 127, 2);
        EXPECT_EQ(p.b, 0);
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        // After a draw, depth writes must be back on and blending off, whatever the materials set.
        EXPECT_TRUE(depthWrites);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

// The material is lit and black, so a lit draw would be black; seeing the orange of the
// environment texture shows that lighting is off and the environment map replaces the blue base
// texture.
TEST_F(RenderTest, EnvMappedMaterialIsUnlitAndHidesTheTexture) {
    ModelFileWriter file;
    file.add(squareObject("chrome", "chrome", -0.5f, -0.5f, 0.5f, 0.5f));
    auto m = materialRecord("chrome", 0, 0, 0);  // lit, black: lighting would give black
    m.texture = solidPng("blue.png", 0, 0, 255);
    m.envTexture = solidPng("orange.png", 250, 120, 10);
    file.add(m);
    file.write(path("chrome.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("chrome.3do"), 1);
    Objet3D& object = *model.objectAt(0);
    // Loading a material with an environment texture gives its object smooth normals.
    EXPECT_EQ(object.normalMode, NormalSmooth);
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    // The texture coordinates come from the current modelview matrix, which is the identity after
    // SetUp.
    computeModelEnvMapCoords(model, modelview);
    // In a sphere map, a normal facing the viewer maps to the centre, (0.5, 0.5).
    EXPECT_FLOAT_EQ(object.texCoords[0][0][0], 0.5f);  // normal (0,0,1): centre of the sphere map
    EXPECT_FLOAT_EQ(object.texCoords[0][0][1], 0.5f);
    for (auto draw : {drawImmediate, drawArrays}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(object);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        Rgb p = pixelAt(160, 120);
        EXPECT_NEAR(p.r, 250, 2);
        EXPECT_NEAR(p.g, 120, 2);
        EXPECT_NEAR(p.b, 10, 2);
    }
}

// A lit material uses GL_MODULATE, so the light scales the texel, while an unlit one uses
// GL_REPLACE and shows the texel as it is. The left square, x from -0.9 to -0.1, covers pixels
// 16..144 and is sampled at 80; the right square, x from 0.1 to 0.9, covers pixels 176..304 and is
// sampled at 240.
TEST_F(RenderTest, TextureModesFollowLighting) {
    ModelFileWriter file;
    file.add(squareObject("lit", "lit", -0.9f, -0.5f, -0.1f, 0.5f));
    file.add(squareObject("flat", "flat", 0.1f, -0.5f, 0.9f, 0.5f));
    auto lit = materialRecord("lit", 0.5f, 0.5f, 0.5f);
    lit.texture = solidPng("white.png", 255, 255, 255);
    auto flat = materialRecord("flat", 0, 0, 0);
    flat.unlit = 1;
    // Reuses the PNG already written for the lit material.
    flat.texture = "white.png";
    file.add(lit);
    file.add(flat);
    file.write(path("modes.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("modes.3do"), 1);
    EXPECT_EQ(Materials.find("lit")->texture->envMode, GL_MODULATE);
    EXPECT_EQ(Materials.find("flat")->texture->envMode, GL_REPLACE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawModelImmediate(model);
    // Diffuse 0.5 × white texel × a light of at most 1, with no ambient light, keeps red near 128
    // at most.
    EXPECT_LT(pixelAt(80, 120).r, 200);   // modulated by the light
    EXPECT_EQ(pixelAt(240, 120).r, 255);  // replaced: the texture as it is
}

// Colour type 3 with a two-entry palette and indices {0, 1}: loading expands it to 24-bit RGB, so
// texel 0 is red (byte 0) and texel 1 is blue (byte 5).
TEST_F(RenderTest, TextureLayoutsAndUploads) {
    // Paletted PNG: 24-bit RGB.
    writePng(path("palette.png"), 2, 1, 3, {0, 1}, {255, 0, 0, 0, 0, 255});
    GLTexture paletted;
    ASSERT_EQ(paletted.loadFile(path("palette.png").c_str()), 1);
    EXPECT_EQ(paletted.surface->format->BitsPerPixel, 24);
    EXPECT_EQ(paletted.format, GL_RGB);
    EXPECT_EQ(paletted.internalFormat, GL_RGB8);
    ASSERT_EQ(paletted.upload(), 1);
    GLuint name = paletted.glName;
    // A second upload keeps the same GL texture name and replaces the image in place.
    ASSERT_EQ(paletted.upload(), 1);
    EXPECT_EQ(paletted.glName, name);
    unsigned char texels[6];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    EXPECT_EQ(texels[0], 255);
    EXPECT_EQ(texels[5], 255);

    // 32-bit PNG in a material: blended, mode 1, alpha 1; mipmapped with MipmapTextures.
    solidPng("alpha.png", 10, 20, 30, 128);
    // An RGBA texture marks the material as transparent with blend mode 1 and alpha 1, so
    // translucency comes from the texture's alpha rather than from the material.
    Material& m = *Materials.findOrCreate("alpha");
    MipmapTextures = 1;
    GLTexture* t = loadTexture(m, path("alpha.png").c_str());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, GL_RGBA);
    EXPECT_TRUE(m.flags & Transparency);
    EXPECT_EQ(m.blendMode, 1u);
    EXPECT_FLOAT_EQ(m.alpha, 1.0f);
    GLint filter = 0, level1 = 0;
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    // Level 1 of a 4x4 texture is 2x2, so a width of 2 shows that mipmaps were built.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &level1);
    EXPECT_EQ(filter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(level1, 2);
    MipmapTextures = 0;

    // 16-bit 5-6-5: red in the low bits, described to the GL as such.
    GLTexture packed;
    ASSERT_EQ(packed.createBlank(3, 1, 16), 1);
    EXPECT_EQ(packed.internalFormat, GL_RGB5);
    auto* px = static_cast<Uint16*>(packed.surface->pixels);
    // In 5-6-5, the low five bits, the middle six and the top five are read back here as red,
    // green and blue; the tolerance of 8 allows for the coarse channels.
    px[0] = 0x001F, px[1] = 0x07E0, px[2] = 0xF800;
    ASSERT_EQ(packed.upload(), 1);
    unsigned char rgb[9];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    const unsigned char expected[9] = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rgb[i], expected[i], 8) << i;
    // An 8-bit blank texture is refused.
    EXPECT_EQ(packed.createBlank(4, 4, 8), 0);

    // 24-bit texture 5 pixels wide: SDL pads its rows, the upload must not shear it.
    std::vector<unsigned char> stripes;
    // Five RGB pixels make 15 bytes per row, which SDL pads to 16, so an upload that ignored the
    // padding would shift each row by a byte more than the last. Index 3×5×2 + 3×4 = 42 is the red
    // of row 2, column 4, which is 4×50 = 200.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) stripes.insert(stripes.end(), {static_cast<unsigned char>(x * 50), 0, 0});
    writePng(path("odd.png"), 5, 3, 2, stripes);
    GLTexture odd;
    ASSERT_EQ(odd.loadFile(path("odd.png").c_str()), 1);
    ASSERT_EQ(odd.upload(), 1);
    unsigned char oddTexels[45];
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, oddTexels);
    EXPECT_EQ(oddTexels[3 * 5 * 2 + 3 * 4], 200);  // last row, last column
}

// Whatever mipmap filter is asked for magnification, upload sets GL_LINEAR and raises no GL error,
// while GL_NEAREST passes through unchanged.
TEST_F(RenderTest, MipmapFiltersNeverReachMagnification) {
    // Mipmap filters only minify: asked for magnification they would be GL_INVALID_ENUM.
    struct Case {
        GLint asked, expected;
    } cases[] = {
        {GL_NEAREST, GL_NEAREST},
        {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR},
        {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
        {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR},
    };
    for (const Case& c : cases) {
        // Drains any earlier GL errors so that the check below sees only those raised by this
        // upload.
        while (glGetError() != GL_NO_ERROR) {
        }
        GLTexture t;
        ASSERT_EQ(t.createBlank(4, 4, 24), 1);
        t.magFilter = c.asked;
        ASSERT_EQ(t.upload(), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << std::hex << c.asked;
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, c.expected) << std::hex << c.asked;
    }
}

// A missing file and an unreadable file both fail with the same one-line message, and a texture
// that never loaded cannot be uploaded.
TEST_F(RenderTest, BadTexturesAreReported) {
    GLTexture t;
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.loadFile(path("missing.png").c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't load texture " + path("missing.png") + "\n");
    writeBytes(path("garbage.png"), {1, 2, 3, 4, 5});
    testing::internal::CaptureStderr();
    EXPECT_EQ(t.loadFile(path("garbage.png").c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't load texture " + path("garbage.png") + "\n");
    EXPECT_EQ(t.upload(), 0);

    ModelFileWriter file;
    file.add(squareObject("o", "m", 0, 0, 1, 1));
    auto m = materialRecord("m", 1, 1, 1);
    m.texture = "missing.png";
    file.add(m);
    file.write(path("notexture.3do"));
    Modele3D model;
    testing::internal::CaptureStderr();
    // A material whose texture is missing makes the whole model load fail, and clearing the model
    // then leaves the global material table empty.
    EXPECT_EQ(model.load("notexture.3do"), 0);
    // The captured message is discarded; only the failure and the empty table are checked.
    testing::internal::GetCapturedStderr();
    model.clear();
    EXPECT_EQ(Materials.count(), 0u);
}

// An object with no material draws in plain white on every path.
TEST_F(RenderTest, UnsafeObjectsDrawPlainly) {
    Modele3D model;
    Objet3D& bare = *model.addObject();  // no material at all
    ASSERT_EQ(bare.allocate(3, 1), 1);
    const float points[9] = {-0.5f, -0.5f, 0, 0, 0.5f, 0, 0.5f, -0.5f, 0};
    memcpy(bare.points, points, sizeof points);
    bare.faces[0][0] = 0, bare.faces[0][1] = 1, bare.faces[0][2] = 2;
    for (auto draw : {drawImmediate, drawArrays, drawList}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(bare);
        EXPECT_EQ(pixelAt(160, 125).r, 255);  // plain white
    }
    // Mapping without a texture is drawn untextured at half alpha, so white over black gives about
    // 128.
    Material* mapping = model.addMaterial("mapping without texture");
    mapping->flags = Mapping | Transparency;
    mapping->alpha = 0.5f;
    bare.setMaterial(mapping);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawArrays(bare);
    EXPECT_NEAR(pixelAt(160, 125).r, 128, 2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    // An invisible object draws nothing on any path, and the draw leaves blending off.
    bare.visible = 0;  // invisible: nothing drawn, no state left
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto draw : {drawImmediate, drawArrays, drawList}) draw(bare);
    drawRaw(bare, 0, DrawPositions);
    EXPECT_EQ(pixelAt(160, 125).r, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    bare.visible = 1;
    drawRaw(bare, 0, 3);  // not a mode: nothing
    EXPECT_EQ(pixelAt(160, 125).r, 0);
}

// An object's list holds its geometry whether or not the object was visible when the list was
// built, and drawList checks visibility each time it is called. The model list, replayed by
// glCallList alone, draws nothing until it is rebuilt after the object is shown.
TEST_F(RenderTest, ObjectListBuiltWhileHiddenDrawsOnceShown) {
    Modele3D model;
    Objet3D& square = *model.addObject();  // no material: plain white
    ASSERT_EQ(square.allocate(4, 2), 1);
    const float points[12] = {-0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0};
    const uint32_t faces[6] = {0, 1, 2, 0, 2, 3};
    memcpy(square.points, points, sizeof points);
    memcpy(square.faces, faces, sizeof faces);
    square.visible = 0;
    buildList(square);
    buildModelList(model);
    square.visible = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawList(square);
    EXPECT_EQ(pixelAt(160, 120).r, 255) << "the object's list holds its geometry whatever its visibility";
    square.visible = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawList(square);
    EXPECT_EQ(pixelAt(160, 120).r, 0) << "visibility is checked when drawing";
    // The model list is replayed by glCallList alone: it keeps the visibility it was built with.
    square.visible = 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(model.displayList);
    EXPECT_EQ(pixelAt(160, 120).r, 0);
    buildModelList(model);
    glCallList(model.displayList);
    EXPECT_EQ(pixelAt(160, 120).r, 255);
}

// A 64x48 red image uploaded in 32x32 tiles needs 2 across and 2 down, since 48 rounds up to a
// second row. Drawn over a blue clear at alpha 0.5, it gives red about 128 and blue about 127.
TEST_F(RenderTest, BitmapBlendsAtHalfAlpha) {
    std::vector<unsigned char> red(64 * 48 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255;
    GLBitmap2D bitmap;
    ASSERT_EQ(bitmapFromRGBA(bitmap, red.data(), 64, 48), 1);
    ASSERT_EQ(uploadBitmap(bitmap, 32, 32), 1);
    EXPECT_EQ(bitmap.tilesX, 2);
    EXPECT_EQ(bitmap.tilesY, 2);
    struct Case {
        float alpha;
        int r, b;
    } cases[] = {{1.0f, 255, 0}, {0.5f, 128, 127}};
    for (const Case& c : cases) {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawBitmap(bitmap, c.alpha);
        // Corners and interior points are sampled, so every tile must cover its part of the view.
        for (Rgb p : {pixelAt(0, 0), pixelAt(319, 239), pixelAt(200, 100), pixelAt(160, 232)}) {
            EXPECT_NEAR(p.r, c.r, 2) << c.alpha;
            EXPECT_NEAR(p.b, c.b, 2) << c.alpha;
        }
    }
    glClearColor(0, 0, 0, 1);
    // Grabbed back from the screen: the lower-left corner, top row first.
    ASSERT_EQ(grabScreen(bitmap, 16, 8), 1);
    EXPECT_EQ(bitmap.surface->w, 16);
    EXPECT_EQ(bitmap.tiles, nullptr);
    // Once released, the bitmap cannot be uploaded and the failure is printed.
    releaseBitmap(bitmap);
    testing::internal::CaptureStderr();
    EXPECT_EQ(uploadBitmap(bitmap, 32, 32), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GLBitmap2D : image non charg\xe9" "e\n");
}

// A red particle at alpha 0.5 over a clear of green 0.5: additive blending keeps green at 128 and
// adds red 0.5×255 ≈ 128, while alpha blending halves the green to 64.
TEST_F(RenderTest, ParticlesFaceTheCameraAndBlend) {
    ParticleSystem s;
    setCapacity(s, 1);
    s.lifeStep = 0.01f;
    s.startSize = s.endSize = 0.3f;
    s.startColour[0] = 1, s.startColour[3] = 0.5f;
    s.endColour[0] = 1, s.endColour[3] = 0.5f;
    spawnParticle(s);
    struct Case {
        int blend;
        int r, g;
    } cases[] = {{ParticleAdditive, 128, 128}, {ParticleAlpha, 128, 64}};
    for (const Case& c : cases) {
        s.blendMode = c.blend;
        glLoadIdentity();
        glRotatef(70, 0, 1, 0);  // seen from the side, a fixed quad would be a sliver
        glClearColor(0, 0.5f, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawParticleSystem(s);
        // In this view 40 pixels are 0.25 units; a quad turned 70 degrees away would keep only
        // about cos 70° ≈ 0.34 of its width, so covering that point shows the quad faces the
        // camera.
        Rgb centre = pixelAt(160, 120), edge = pixelAt(160 + 40, 120);
        EXPECT_NEAR(centre.r, c.r, 2) << c.blend;
        EXPECT_NEAR(centre.g, c.g, 2) << c.blend;
        EXPECT_NEAR(edge.r, c.r, 2) << "the quad keeps its full width";
    }
    glClearColor(0, 0, 0, 1);
    glLoadIdentity();
}

// Any negative start delay, even -0.001, keeps the system from being drawn, while zero or a
// positive delay draws it; depth writes and blending end the same way in every case.
TEST_F(RenderTest, DelayedParticlesStayOffScreen) {
    ParticleSystem s;
    setCapacity(s, 1);
    s.lifeStep = 0.01f;
    s.startSize = s.endSize = 0.3f;
    s.startColour[0] = s.startColour[3] = 1;
    s.endColour[0] = s.endColour[3] = 1;
    spawnParticle(s);
    struct Case {
        float delay;
        int r;
    } cases[] = {{-1.0f, 0}, {-0.001f, 0}, {0.0f, 255}, {2.0f, 255}};
    for (const Case& c : cases) {
        s.startDelay = c.delay;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawParticleSystem(s);
        EXPECT_EQ(pixelAt(160, 120).r, c.r) << c.delay;
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites) << "the state after drawing does not depend on the delay";
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

}  // namespace

namespace {

// Blend modes 1 and 5 use GL_ONE_MINUS_SRC_ALPHA and modes 2 and 6 use GL_ONE; modes 1 and 2 turn
// off depth writes while 5 and 6 keep them. TwoSided turns off culling and turns on two-sided
// lighting. The opaque last case expects GL_ONE only because the case before it set that blend
// function, so reordering the table changes its result.
TEST_F(RenderTest, MaterialStateFollowsTheBlendTable) {
    struct Case {
        uint32_t flags, blendMode;
        GLint destination;
        bool depthWrites, culling, twoSidedLight;
    } cases[] = {
        {Transparency, 1, GL_ONE_MINUS_SRC_ALPHA, false, true, false},
        {Transparency, 2, GL_ONE, false, true, false},
        {Transparency, 5, GL_ONE_MINUS_SRC_ALPHA, true, true, false},
        {Transparency, 6, GL_ONE, true, true, false},
        {Transparency | TwoSided, 2, GL_ONE, false, false, true},
        {TwoSided | Lighted, 1, GL_ONE, true, false, true},  // opaque: the blend function is left as it was
    };
    for (const Case& c : cases) {
        Material m;
        m.flags = c.flags;
        m.blendMode = c.blendMode;
        m.alpha = 0.5f;
        // apply sets the state checked first; unapply then restores depth writes and turns off
        // two-sided lighting and blending, but leaves culling as apply set it.
        apply(&m);
        GLint destination = 0;
        GLboolean depthWrites = GL_TRUE, twoSided = GL_FALSE;
        glGetIntegerv(GL_BLEND_DST, &destination);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
        EXPECT_EQ(destination, c.destination) << c.flags << "/" << c.blendMode;
        EXPECT_EQ(depthWrites == GL_TRUE, c.depthWrites) << c.flags << "/" << c.blendMode;
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.culling);
        EXPECT_EQ(twoSided == GL_TRUE, c.twoSidedLight);
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, (c.flags & Transparency) != 0);
        unapply(&m);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
        EXPECT_TRUE(depthWrites);
        EXPECT_FALSE(twoSided);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE) == GL_TRUE, c.culling) << "culling stays until the next apply";
    }
}

// The square's two triangles are coplanar, so the diagonal they share has no bend and is below the
// 45-degree threshold, cos(π/4) ≈ 0.707, while the outer edges have no neighbour and are drawn.
TEST_F(RenderTest, CreaseEdgesOutlineASquare) {
    ModelFileWriter file;
    file.add(squareObject("tile", "m", -0.5f, -0.5f, 0.5f, 0.5f));
    file.add(materialRecord("m", 1, 1, 1));
    file.write(path("tile.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("tile.3do"), 1);
    ASSERT_EQ(model.computeAdjacency(), 1);
    ASSERT_EQ(model.computeCreaseEdges(std::cos(float(M_PI) / 4)), 1);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    model.drawCreaseEdges();
    // The outline is drawn; the shared diagonal between the two triangles is not.
    int outline = 0, diagonal = 0;
    // The square covers pixels 80..240 across and rows 60..180, so its diagonal drops 120 rows
    // over 160 pixels, 3/4 of a row per pixel. Row 59 is also sampled because a line on the border
    // may land on either row.
    for (int i = -10; i <= 10; ++i) {
        outline += pixelAt(160 + i, 60).r + pixelAt(160 + i, 59).r + pixelAt(160 + i, 180).r;
        diagonal += pixelAt(160 + i, 120 - i * 3 / 4).r;
    }
    // 21 columns over three rows must add up to more than 15 fully lit pixels.
    EXPECT_GT(outline, 255 * 15);
    EXPECT_EQ(diagonal, 0);
    GLint modes[2];
    // Drawing the edges leaves the polygon mode at GL_FILL.
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], GL_FILL);
}

}  // namespace
