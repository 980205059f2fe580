// Data paths: plain files, zip-archive entries, the loose-file override and the temporary file.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include "app/base/file_access.h"
#include "temp_dir.h"

namespace {

void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

std::string readStream(SDL_RWops* rw) {
    std::string out;
    char buffer[100];
    int n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    SDL_RWclose(rw);
    return out;
}

std::string resolvedContents(const char* path) {
    std::string name;
    if (!resolveFilePath(path, name)) return "<failed>";
    return TempDir::read(name);
}

std::string streamContents(const char* path) {
    SDL_RWops* rw = openReadStream(path);
    return rw ? readStream(rw) : "<failed>";
}

class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir("data", 0755);
        makeZip("data/pack.zip", {{"sfx/clic.wav", "archived click"}, {"Level/En.LVL", "levels"}, {"empty", ""}});
        makeZip("data/a,b.zip", {{"x.txt", "comma archive"}});
    }
    TempDir dir;
};

TEST_F(Archives, BothServicesReadEntriesAndRefuseBadPaths) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"zip:data/pack.zip,sfx/clic.wav", "archived click"},
        {"ZiP:data/pack.zip,sfx/clic.wav", "archived click"},
        {"zip:data/pack.zip,level/en.lvl", "levels"},
        {"zip:data/a,b.zip,x.txt", "comma archive"},
        {"zip:data/pack.zip,empty", ""},
        {"zip:data/pack.zip,missing", "<failed>"},
        {"zip:data/none.zip,sfx/clic.wav", "<failed>"},
        {"zip:data/pack.zip", "<failed>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvedContents(c.path), c.expected) << c.path;
        EXPECT_EQ(streamContents(c.path), c.expected) << c.path;
    }
}

TEST_F(Archives, LooseFileOverridesTheEntry) {
    mkdir("sfx", 0755);
    TempDir::write("sfx/clic.wav", "loose click");
    EXPECT_EQ(resolvedContents("zip:data/pack.zip,sfx/clic.wav"), "loose click");
    EXPECT_EQ(streamContents("zip:data/pack.zip,sfx\\clic.wav"), "loose click");
}

TEST_F(Archives, ExtractionsShareOnePrivateTemporaryFile) {
    std::string first, second;
    ASSERT_TRUE(resolveFilePath("zip:data/pack.zip,sfx/clic.wav", first));
    ASSERT_TRUE(resolveFilePath("zip:data/pack.zip,level/en.lvl", second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(TempDir::read(first), "levels");
    const std::string& directory = privateTempDirectory();
    EXPECT_EQ(first, directory + "/SDL.tmp");
    struct stat st;
    ASSERT_EQ(stat(directory.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Archives, PlainPathsPassThrough) {
    TempDir::write("data/plain.txt", "plain");
    EXPECT_EQ(resolvedContents("data/plain.txt"), "plain");
    EXPECT_EQ(streamContents("data\\plain.txt"), "plain");
    EXPECT_EQ(streamContents("data/absent.txt"), "<failed>");
}

TEST_F(Archives, MemoryStreamSeeksWithinTheEntry) {
    SDL_RWops* rw = openReadStream("zip:data/pack.zip,sfx/clic.wav");
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), 14);
    EXPECT_EQ(SDL_RWseek(rw, 9, RW_SEEK_SET), 9);
    char buffer[8] = {};
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, 8), 5);
    EXPECT_STREQ(buffer, "click");
    EXPECT_EQ(SDL_RWwrite(rw, buffer, 1, 1), -1);
    SDL_RWclose(rw);
}

}  // namespace
