// The .3do loader: order, snapping, shared materials, malformed files, reference counting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/model3d.h"
#include "gl_test_window.h"
#include "model_fixture.h"

namespace {

// SetUp points both lookup directories at the scratch directory, so load("x.3do") reads
// path("x.3do"). TearDown empties the global material library so each test's Materials.count()
// checks start from nothing.
class ModelLoader : public testing::Test {
protected:
    void SetUp() override {
        setModelDirectory((scratchDirectory() + "/").c_str());
        setTextureDirectory((scratchDirectory() + "/").c_str());
    }
    void TearDown() override { Materials.clearAll(); }
    std::string path(const std::string& file) { return scratchDirectory() + "/" + file; }
};

// Only the name is set; every other field keeps the writer's default.
ModelFileWriter::MaterialRecord material(const std::string& name) {
    ModelFileWriter::MaterialRecord m;
    m.name = name;
    return m;
}

TEST_F(ModelLoader, EmptyFileLoads) {
    ModelFileWriter().write(path("empty.3do"));
    Modele3D model;
    // A file written with no objects and no materials still loads, and the model's name is the
    // file name exactly as passed to load.
    EXPECT_EQ(model.load("empty.3do"), 1);
    EXPECT_EQ(model.objectCount, 0u);
    EXPECT_STREQ(model.name, "empty.3do");
}

TEST_F(ModelLoader, ObjectsInReverseFileOrderAndCloneKeepsIt) {
    ModelFileWriter file;
    file.add(squareObject("first", "m", 0, 0, 1, 1));
    file.add(squareObject("second", "m", 0, 0, 2, 2));
    file.add(squareObject("third", "m", 0, 0, 3, 3));
    file.add(material("m"));
    file.write(path("three.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("three.3do"), 1);
    ASSERT_EQ(model.objectCount, 3u);
    // Objects come out in reverse file order, so the last one written is at index 0 and index 3 is
    // past the end.
    EXPECT_STREQ(model.objectAt(0)->name, "third");
    EXPECT_STREQ(model.objectAt(2)->name, "first");
    EXPECT_EQ(model.objectAt(3), nullptr);
    EXPECT_EQ(model.totalPoints, 12u);
    EXPECT_EQ(model.totalFaces, 6u);
    // findObject ignores case while findObjectExact does not, which is why "SECOND" finds one and
    // not the other.
    EXPECT_EQ(model.findObject("SECOND"), model.objectAt(1));
    EXPECT_EQ(model.findObjectExact("SECOND"), nullptr);

    Modele3D copy;
    ASSERT_EQ(copy.clone(model), 1);
    // The clone records its source in morphFrom, shares the material pointer rather than copying
    // it, and repeats the points byte for byte (4 points x 3 floats x 4 bytes = 48).
    EXPECT_EQ(copy.morphFrom, &model);
    ASSERT_EQ(copy.objectCount, 3u);
    EXPECT_STREQ(copy.objectAt(0)->name, "third");
    EXPECT_STREQ(copy.objectAt(2)->name, "first");
    EXPECT_EQ(copy.objectAt(1)->material, model.objectAt(1)->material);
    EXPECT_EQ(memcmp(copy.objectAt(0)->points, model.objectAt(0)->points, 4 * 12), 0);
    // Bounds hold snapped values: the third square's x of 3 in the file becomes 2.998.
    EXPECT_FLOAT_EQ(copy.boundsMax[0], 2.998f);
}

TEST_F(ModelLoader, CoordinatesSnapToTheGrid) {
    ModelFileWriter file;
    ModelFileWriter::Object o;
    o.name = "p";
    o.material = "m";
    o.points = {1.0f, 1.0f, 1.0f, -0.5f, 0.25f, -0.25f};
    file.add(o);
    file.add(material("m"));
    file.write(path("snap.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("snap.3do"), 1);
    const Objet3D& object = *model.objectAt(0);
    // Snapping is not round-to-nearest. The x and y values move down (1 to 0.998, -0.5 to -0.501,
    // 0.25 to 0.248), and z moves up (1 to 1.001, -0.25 to -0.248). An object with points but no
    // faces also loads.
    EXPECT_FLOAT_EQ(object.points[0][0], 0.998f);
    EXPECT_FLOAT_EQ(object.points[0][1], 0.998f);
    EXPECT_FLOAT_EQ(object.points[0][2], 1.001f);
    EXPECT_FLOAT_EQ(object.points[1][0], -0.501f);
    EXPECT_FLOAT_EQ(object.points[1][1], 0.248f);
    EXPECT_FLOAT_EQ(object.points[1][2], -0.248f);
}

TEST_F(ModelLoader, FirstDefinitionOfAMaterialWins) {
    ModelFileWriter a, b;
    a.add(squareObject("a", "shared", 0, 0, 1, 1));
    auto red = material("shared");
    red.diffuse[0] = 1, red.diffuse[1] = 0, red.diffuse[2] = 0;
    a.add(red);
    b.add(squareObject("b", "shared", 0, 0, 1, 1));
    auto blue = material("shared");
    blue.diffuse[0] = 0, blue.diffuse[1] = 0, blue.diffuse[2] = 1;
    blue.opacity = 0.5f;
    b.add(blue);
    a.write(path("a.3do"));
    b.write(path("b.3do"));
    Modele3D first, second;
    ASSERT_EQ(first.load("a.3do"), 1);
    ASSERT_EQ(second.load("b.3do"), 1);
    // Both loads end up with one Material. The second file's blue colour and 0.5 opacity are
    // dropped, so the shared material stays red and opaque, and the library holds a single entry.
    Material* m = first.objectAt(0)->material;
    EXPECT_EQ(second.objectAt(0)->material, m);
    EXPECT_FLOAT_EQ(m->diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m->diffuse[2], 0.0f);
    EXPECT_EQ(m->flags & Transparency, 0u);
    EXPECT_EQ(Materials.count(), 1u);
}

TEST_F(ModelLoader, MaterialFlagsChooseTheNormals) {
    struct Case {
        int32_t shading, unlit, twoSided;
        uint32_t flags;
        int normalMode;
    } cases[] = {
        {1, 0, 0, Lighted, NormalFlat},
        {0, 0, 1, Lighted | SmoothShaded | TwoSided, NormalSmooth},
        {1, 1, 0, 0, NormalNone},
        {2, 7, 2, SmoothShaded, NormalNone},
    };
    int n = 0;
    for (const Case& c : cases) {
        ModelFileWriter file;
        // Each case gets its own material name, because within one test the library keeps the
        // first definition of a name.
        std::string name = "flags" + std::to_string(n++);
        file.add(squareObject("o", name, 0, 0, 1, 1));
        auto m = material(name);
        m.shading = c.shading, m.unlit = c.unlit, m.twoSided = c.twoSided;
        file.add(m);
        file.write(path(name + ".3do"));
        Modele3D model;
        ASSERT_EQ(model.load((name + ".3do").c_str()), 1);
        EXPECT_EQ(model.objectAt(0)->material->flags, c.flags) << name;
        EXPECT_EQ(model.objectAt(0)->normalMode, c.normalMode) << name;
        if (c.normalMode == NormalFlat) {
            // A flat normal of +z confirms that the square's winding faces +z.
            EXPECT_FLOAT_EQ(model.objectAt(0)->faceNormals[0][2], 1.0f);
        }
        if (c.normalMode == NormalSmooth) {
            EXPECT_FLOAT_EQ(model.objectAt(0)->normals[0][2], 1.0f);
        }
    }
}

TEST_F(ModelLoader, TranslucentRecordBlendsInMode5) {
    ModelFileWriter file;
    file.add(squareObject("o", "glass", 0, 0, 1, 1));
    auto m = material("glass");
    m.opacity = 0.25f;
    file.add(m);
    file.write(path("glass.3do"));
    Modele3D model;
    ASSERT_EQ(model.load("glass.3do"), 1);
    Material* glass = model.objectAt(0)->material;
    EXPECT_TRUE(glass->flags & Transparency);
    EXPECT_EQ(glass->blendMode, 5u);
    EXPECT_FLOAT_EQ(glass->alpha, 0.25f);
    // The threshold is exactly 1: alpha 1 clears Transparency and 0.999 sets it again;
    // setBlendMode likewise reaches the shared material.
    model.setAlpha(1.0f);
    EXPECT_FALSE(glass->flags & Transparency);
    model.setAlpha(0.999f);
    EXPECT_TRUE(glass->flags & Transparency);
    model.setBlendMode(2);
    EXPECT_EQ(glass->blendMode, 2u);
}

// Offsets into a file with one object of 3 points and 1 face, and one material.
std::vector<unsigned char> soundFile() {
    ModelFileWriter file;
    ModelFileWriter::Object o;
    o.name = "tri";
    o.material = "m";
    o.points = {0, 0, 0, 0, 1, 0, 1, 0, 0};
    o.faces = {0, 1, 2};
    file.add(o);
    file.add(material("m"));
    return file.bytes();
}
// Offsets into soundFile's bytes. The object count sits at byte 7 and the object record starts at
// 11. The point and face counts follow 160 bytes later. The faces come after 36 bytes of
// coordinates and 24 more, and the material count after the 12 bytes of one triangle.
const size_t ObjectStart = 11, NbpAt = ObjectStart + 160, NbfAt = NbpAt + 4, PointsAt = NbfAt + 4,
             FacesAt = PointsAt + 36 + 24, MaterialCountAt = FacesAt + 12;

void putU32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
    // Little-endian: the lowest byte goes first.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST_F(ModelLoader, MalformedFilesAreRefusedWithAMessage) {
    struct Case {
        const char* what;
        void (*spoil)(std::vector<unsigned char>&);
        const char* message;
    } cases[] = {
        {"short header", [](std::vector<unsigned char>& b) { b.resize(9); }, "truncated header"},
        {"huge object count", [](std::vector<unsigned char>& b) { putU32(b, 7, 0x7FFFFFFF); },
         "object count larger than the file"},
        {"negative points", [](std::vector<unsigned char>& b) { putU32(b, NbpAt, 0xFFFFFFFE); },
         "negative point or face count"},
        {"huge faces", [](std::vector<unsigned char>& b) { putU32(b, NbfAt, 0x10000000); },
         "point or face count larger than the file"},
        {"index past the points", [](std::vector<unsigned char>& b) { putU32(b, FacesAt + 4, 3); },
         "a triangle index is not below the point count"},
        {"object name without end", [](std::vector<unsigned char>& b) { memset(&b[ObjectStart], 'x', 80); },
         "object or material name without end"},
        {"material name without end",
         [](std::vector<unsigned char>& b) { memset(&b[MaterialCountAt + 4], 'x', 80); },
         "material name without end"},
        {"texture name without end",
         [](std::vector<unsigned char>& b) { memset(&b[MaterialCountAt + 4 + 132], 'x', 80); },
         "texture name without end"},
        {"cut in the points", [](std::vector<unsigned char>& b) { b.resize(PointsAt + 10); },
         "point or face count larger than the file"},
        {"cut before the materials", [](std::vector<unsigned char>& b) { b.resize(MaterialCountAt + 2); },
         "truncated before the material count"},
        {"cut in a material", [](std::vector<unsigned char>& b) { b.resize(b.size() - 1); },
         "material count larger than the file"},
        {"not a number", [](std::vector<unsigned char>& b) { putU32(b, PointsAt + 4, 0x7FC00000); },
         "a point is not a finite number"},
        // Finite in the file, infinite once snapped to the 0.001 grid (x snaps down, z up).
        {"largest float", [](std::vector<unsigned char>& b) { putU32(b, PointsAt, 0x7F7FFFFF); },
         "a point is not a finite number"},
        {"lowest float", [](std::vector<unsigned char>& b) { putU32(b, PointsAt + 8, 0xFF7FFFFF); },
         "a point is not a finite number"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = soundFile();
        c.spoil(bytes);
        std::string name = "bad" + std::to_string(n++) + ".3do";
        // Every case gets its own file name, so the expected message holds that case's full path.
        writeBytes(path(name), bytes);
        Modele3D model;
        testing::internal::CaptureStderr();
        EXPECT_EQ(model.load(name.c_str()), 0) << c.what;
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, "Modele3D::load: " + path(name) + ": " + c.message + "\n") << c.what;
        EXPECT_EQ(model.objectCount, 0u) << c.what;
        // A refused file leaves no objects and no materials behind, even when the failure comes
        // after the material records were reached.
        EXPECT_EQ(Materials.count(), 0u) << c.what;
    }
    // The unspoilt file loads.
    writeBytes(path("good.3do"), soundFile());
    Modele3D model;
    EXPECT_EQ(model.load("good.3do"), 1);
}

TEST_F(ModelLoader, CutOrScrambledFilesNeverCrash) {
    const std::vector<unsigned char> sound = soundFile();
    // Every proper prefix of the file, from 0 bytes up to one short of the whole, must be refused;
    // stderr is captured only to keep the output quiet.
    for (size_t length = 0; length < sound.size(); ++length) {
        writeBytes(path("cut.3do"), std::vector<unsigned char>(sound.begin(), sound.begin() + length));
        Modele3D model;
        testing::internal::CaptureStderr();
        EXPECT_EQ(model.load("cut.3do"), 0) << length;
        testing::internal::GetCapturedStderr();
    }
    unsigned seed = 99;
    // 300 rounds, each overwriting 4 bytes chosen by a fixed-seed generator, so any failure
    // repeats. Only a file that loads is checked, and then no object may lack a material.
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned char> bytes = sound;
        for (int flips = 0; flips < 4; ++flips) {
            seed = seed * 1103515245u + 12345u;
            bytes[(seed >> 8) % bytes.size()] = static_cast<unsigned char>(seed >> 24);
        }
        writeBytes(path("scrambled.3do"), bytes);
        Modele3D model;
        testing::internal::CaptureStderr();
        int loaded = model.load("scrambled.3do");
        testing::internal::GetCapturedStderr();
        if (loaded) {
            for (const Objet3D& o : model.objects) EXPECT_NE(o.material, nullptr);
        }
        model.clear();
        // The model and the library are emptied every round, so materials from one scrambled file
        // never serve the next.
        Materials.clearAll();
    }
}

TEST_F(ModelLoader, MissingFileAndMissingMaterial) {
    Modele3D model;
    testing::internal::CaptureStderr();
    EXPECT_EQ(model.load("nothing.3do"), 0);
    // A file that cannot be opened gives this message rather than one of the "Modele3D::load:"
    // ones.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Couldn't load Objet3D " + path("nothing.3do") + "\n");

    ModelFileWriter file;
    file.add(squareObject("orphan", "nowhere", 0, 0, 1, 1));
    file.write(path("orphan.3do"));
    testing::internal::CaptureStderr();
    // A material named but never defined does not refuse the file. The load warns and gives the
    // object a lit material with smooth normals.
    ASSERT_EQ(model.load("orphan.3do"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing material 'nowhere'"), std::string::npos);
    Objet3D& object = *model.objectAt(0);
    ASSERT_NE(object.material, nullptr);
    EXPECT_EQ(object.normalMode, NormalSmooth);
    EXPECT_TRUE(object.material->flags & Lighted);
}

TEST_F(ModelLoader, MaterialLivesWhileAnyModelUsesIt) {
    ModelFileWriter a, b;
    a.add(squareObject("a", "shared", 0, 0, 1, 1));
    a.add(material("shared"));
    // b's object names the material without a record of its own.
    b.add(squareObject("b", "shared", 0, 0, 1, 1));
    a.write(path("owner.3do"));
    b.write(path("user.3do"));
    Modele3D owner, user;
    ASSERT_EQ(owner.load("owner.3do"), 1);
    ASSERT_EQ(user.load("user.3do"), 1);
    Material* shared = user.objectAt(0)->material;
    ASSERT_EQ(shared, owner.objectAt(0)->material);
    // Clearing the owner only drops its reference; the material stays while the user holds one,
    // and goes from the library when the user clears too.
    owner.clear();
    ASSERT_EQ(Materials.find("shared"), shared);
    EXPECT_GE(shared->refCount, 1u);
    user.clear();
    EXPECT_EQ(Materials.count(), 0u);
}

// A plain TEST, so no fixture clears the library afterwards; the two releases at the end leave it
// empty by themselves.
TEST(MaterialLibraryTest, CountsReferences) {
    // A new entry starts with one reference and blend mode 1; asking again returns the same entry
    // with the count raised to 2.
    Material* m = Materials.findOrCreate("x");
    EXPECT_EQ(m->refCount, 1u);
    EXPECT_EQ(m->blendMode, 1u);
    EXPECT_EQ(Materials.findOrCreate("x"), m);
    EXPECT_EQ(m->refCount, 2u);
    EXPECT_EQ(Materials.find("X"), nullptr);
    Material stranger;
    // Releasing a material that is not in the library changes no count.
    Materials.release(&stranger);  // not in the library: ignored
    Materials.release(m);
    EXPECT_EQ(Materials.count(), 1u);
    Materials.release(m);
    EXPECT_EQ(Materials.count(), 0u);
}

}  // namespace
