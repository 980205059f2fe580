// Data paths: plain files, zip-archive entries, the loose-file override and the temporary file.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "app/base/file_access.h"
#include "temp_dir.h"

namespace {

// Creates a new zip at `path` with one entry per pair. Method 0 stores entries uncompressed at
// level 0; any other method deflates at the default level. A failed ASSERT returns only from this
// helper.
void makeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
             int method = Z_DEFLATED) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method,
                                      method ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        // The results of writing and closing the entry are not checked; an entry broken here shows
        // up later as a failed read.
        zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

// Reads in chunks of 100 bytes until SDL_RWread returns 0 or less, then closes `rw`, so the caller
// must not use the stream again.
std::string readStream(SDL_RWops* rw) {
    std::string out;
    char buffer[100];
    int n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    SDL_RWclose(rw);
    return out;
}

// resolveFilePath yields a file on disk (for an archive entry, the extracted copy), which is then
// read. "<failed>" marks a refused path.
std::string resolvedContents(const char* path) {
    std::string name;
    if (!resolveFilePath(path, name)) return "<failed>";
    return TempDir::read(name);
}

// Uses the same "<failed>" marker for a null stream, so each case can check both services against
// one expected string.
std::string streamContents(const char* path) {
    SDL_RWops* rw = openReadStream(path);
    return rw ? readStream(rw) : "<failed>";
}

class Archives : public ::testing::Test {
protected:
    // `dir` is a member, so it is built before SetUp runs and the archives are made inside it. The
    // comma in "a,b.zip" checks that the path still splits into the right archive and entry.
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
    // The cases show that the "zip:" prefix and entry names match ignoring case, that an empty
    // entry reads as empty, and that a missing entry, a missing archive or a path with no entry
    // are refused.
    for (const Case& c : cases) {
        EXPECT_EQ(resolvedContents(c.path), c.expected) << c.path;
        EXPECT_EQ(streamContents(c.path), c.expected) << c.path;
    }
}

TEST_F(Archives, LooseFileOverridesTheEntry) {
    mkdir("sfx", 0755);
    TempDir::write("sfx/clic.wav", "loose click");
    EXPECT_EQ(resolvedContents("zip:data/pack.zip,sfx/clic.wav"), "loose click");
    // The stream service also finds the loose file when the entry path is written with a
    // backslash.
    EXPECT_EQ(streamContents("zip:data/pack.zip,sfx\\clic.wav"), "loose click");
}

// Both resolutions return the same name, and after the second the file holds "levels". Each
// extraction overwrites SDL.tmp in the private directory, so a caller must use the file before
// resolving another entry.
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
    // "archived click" is 14 bytes. After seeking to 9, only "click" (5 bytes) is left, so a read
    // of 8 returns 5, and the zeroed buffer supplies the terminator. A write returns -1.
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_END), 14);
    EXPECT_EQ(SDL_RWseek(rw, 9, RW_SEEK_SET), 9);
    char buffer[8] = {};
    EXPECT_EQ(SDL_RWread(rw, buffer, 1, 8), 5);
    EXPECT_STREQ(buffer, "click");
    EXPECT_EQ(SDL_RWwrite(rw, buffer, 1, 1), -1);
    SDL_RWclose(rw);
}

// The names in the private temporary directory.
std::vector<std::string> temporaryFiles() {
    std::vector<std::string> names;
    // When the directory cannot be opened, the list comes back empty.
    if (DIR* d = opendir(privateTempDirectory().c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// Overwrites 4 little-endian bytes at `offset` of a file.
void patchU32(const std::string& path, size_t offset, uint32_t value) {
    std::string bytes = TempDir::read(path);
    ASSERT_LE(offset + 4, bytes.size());
    // Lowest byte first: 6000 (0x1770) becomes the bytes 70 17 00 00.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    TempDir::write(path, bytes);
}

TEST_F(Archives, AnEntryPastTheSizeCapIsRefusedByBothServices) {
    // 64 << 20 is 67,108,864 bytes; the entry below is one byte longer.
    ASSERT_EQ(MaxArchiveEntryBytes, size_t(64) << 20);
    // Zeros deflate to almost nothing: a small archive holding one entry just past the cap.
    makeZip("data/bomb.zip", {{"big.bin", std::string(MaxArchiveEntryBytes + 1, '\0')},
                              {"fits.bin", std::string(1000, 'f')}});
    EXPECT_EQ(resolvedContents("zip:data/bomb.zip,big.bin"), "<failed>");
    EXPECT_EQ(streamContents("zip:data/bomb.zip,big.bin"), "<failed>");
    EXPECT_EQ(resolvedContents("zip:data/bomb.zip,fits.bin"), std::string(1000, 'f'));
    // Only SDL.tmp remains, so the refused entry left no other file behind.
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{"SDL.tmp"});
}

TEST_F(Archives, AnEntryWhoseDirectoryClaimsGigabytesIsRefused) {
    makeZip("data/claim.zip", {{"claim.bin", "small"}});
    std::string bytes = TempDir::read("data/claim.zip");
    size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // 3u << 30 is 3 GiB, far above the cap, while the local header still gives the real 5-byte
    // size.
    patchU32("data/claim.zip", central + 24, 3u << 30);  // uncompressed size in the directory
    EXPECT_EQ(streamContents("zip:data/claim.zip,claim.bin"), "<failed>");
    EXPECT_EQ(resolvedContents("zip:data/claim.zip,claim.bin"), "<failed>");
}

TEST_F(Archives, ADamagedCrcRefusesTheEntry) {
    // Method 0 stores the text as it is, so its bytes can be found and changed; the stored CRC
    // then no longer matches.
    makeZip("data/stored.zip", {{"text.txt", "stored text that will be damaged"}}, 0);
    std::string bytes = TempDir::read("data/stored.zip");
    size_t at = bytes.find("that will");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'T';
    TempDir::write("data/stored.zip", bytes);
    EXPECT_EQ(streamContents("zip:data/stored.zip,text.txt"), "<failed>");
    EXPECT_EQ(resolvedContents("zip:data/stored.zip,text.txt"), "<failed>");
}

TEST_F(Archives, AFailedExtractionLeavesNoPartialFile) {
    std::string text;
    // Multiplying by 7919 modulo 100003 varies the numbers from line to line, so deflate cannot
    // shrink the text to a tiny stream. The loop stops once the text reaches 400,000 bytes.
    for (int i = 0; text.size() < 400000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + " of the entry\n";
    makeZip("data/broken.zip", {{"long.txt", text}});
    std::string bytes = TempDir::read("data/broken.zip");
    // Damage the deflate stream in its second half: the first part inflates, then it fails.
    size_t data = bytes.find("long.txt") + 8;
    size_t central = bytes.find("PK\x01\x02");
    ASSERT_LT(data, central);
    // Flips 64 bytes starting three quarters of the way from the data to the central directory.
    for (size_t k = data + (central - data) * 3 / 4; k < data + (central - data) * 3 / 4 + 64; ++k) bytes[k] ^= 0x5A;
    TempDir::write("data/broken.zip", bytes);

    std::string name;
    // A good extraction first gives SDL.tmp known contents, which the failing extraction must
    // leave untouched.
    ASSERT_TRUE(resolveFilePath("zip:data/pack.zip,sfx/clic.wav", name));
    EXPECT_FALSE(resolveFilePath("zip:data/broken.zip,long.txt", name));
    EXPECT_EQ(TempDir::read(privateTempDirectory() + "/SDL.tmp"), "archived click")
        << "the half-written extraction did not replace the last good one";
    EXPECT_EQ(temporaryFiles(), std::vector<std::string>{"SDL.tmp"});
    EXPECT_EQ(streamContents("zip:data/broken.zip,long.txt"), "<failed>");
}

TEST_F(Archives, AnEntryThatEndsBeforeItsStatedSizeIsRefusedByBothServices) {
    makeZip("data/short.zip", {{"short.txt", std::string(5000, 's')}});
    std::string bytes = TempDir::read("data/short.zip");
    size_t local = bytes.find("PK\x03\x04");
    size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(local, std::string::npos);
    ASSERT_NE(central, std::string::npos);
    // Both headers say 6000 bytes; the deflate stream holds 5000 (minizip checks no CRC then).
    patchU32("data/short.zip", local + 22, 6000);
    patchU32("data/short.zip", central + 24, 6000);
    EXPECT_EQ(streamContents("zip:data/short.zip,short.txt"), "<failed>");
    EXPECT_EQ(resolvedContents("zip:data/short.zip,short.txt"), "<failed>");
}

}  // namespace
