// writeFileReplacing: every file the game writes goes through a temporary file in the same
// directory that is renamed into place; a write that fails at any step leaves the old file as
// it was and no temporary file behind.
#include <dirent.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/base/config_file.h"
#include "app/base/file_access.h"
#include "app/base/logging.h"
#include "temp_dir.h"
#include "write_limit.h"

namespace {

// Skips "." and "..". The names are sorted so they can be compared with a literal vector. A
// directory that cannot be opened gives an empty list.
std::vector<std::string> directoryEntries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t fileMode(const std::string& path) {
    struct stat st;
    // Keeps the permission bits along with setuid, setgid and sticky. A path that cannot be
    // stat'ed gives 0.
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(WriteFileReplacing, WritesANewFileWithTheUsualModeAndNothingElse) {
    TempDir dir;
    // Under umask 022 a new file must come out 0644, which is 0666 less 022. The old mask is
    // restored right after the call so other tests are unaffected.
    mode_t mask = umask(022);
    ASSERT_TRUE(writeFileReplacing("fresh.bin", "abc", 3));
    umask(mask);
    EXPECT_EQ("abc", TempDir::read("fresh.bin"));
    EXPECT_EQ(0644u, fileMode("fresh.bin"));
    // Only the target is left, so no temporary file remains after the rename.
    EXPECT_EQ(std::vector<std::string>{"fresh.bin"}, directoryEntries("."));
    // Covers an absolute path and a zero-length write in one call.
    ASSERT_TRUE(writeFileReplacing(dir.path() + "/empty.bin", "", 0)) << "absolute path, empty file";
    EXPECT_EQ("", TempDir::read("empty.bin"));
}

TEST(WriteFileReplacing, ReplacesTheOldFileAndKeepsItsPermissions) {
    TempDir dir;
    TempDir::write("kept.ini", "old contents");
    chmod("kept.ini", 0600);
    // Here the writer overload gets the open FILE* and reports success through its return value.
    ASSERT_TRUE(writeFileReplacing("kept.ini", [](FILE* f) { return std::fputs("new", f) >= 0; }));
    EXPECT_EQ("new", TempDir::read("kept.ini"));
    // The replacement takes the old file's 0600 mode, not the one the umask would give.
    EXPECT_EQ(0600u, fileMode("kept.ini"));
    EXPECT_EQ(std::vector<std::string>{"kept.ini"}, directoryEntries("."));
}

TEST(WriteFileReplacing, AWriterThatFailsPartWayLeavesTheOldFile) {
    TempDir dir;
    TempDir::write("score.zev", "the good old scores");
    bool called = false;
    EXPECT_FALSE(writeFileReplacing("score.zev", [&](FILE* f) {
        called = true;
        std::fputs("half of the new", f);
        // The flush puts the partial bytes into the temporary file. The check then shows they
        // never reach score.zev.
        std::fflush(f);
        return false;
    }));
    EXPECT_TRUE(called);
    EXPECT_EQ("the good old scores", TempDir::read("score.zev"));
    EXPECT_EQ(std::vector<std::string>{"score.zev"}, directoryEntries(".")) << "the temporary file is removed";
}

TEST(WriteFileReplacing, AWriteTheDiskRefusesPartWayLeavesTheOldFile) {
    TempDir dir;
    TempDir::write("save00.zev", "a saved game");
    // 256 KiB is far past the 4096-byte limit, so the write fails part-way with EFBIG.
    std::vector<char> big(256 * 1024, 'x');
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(writeFileReplacing("save00.zev", big.data(), big.size()));
    }
    EXPECT_EQ("a saved game", TempDir::read("save00.zev"));
    EXPECT_EQ(std::vector<std::string>{"save00.zev"}, directoryEntries("."));
}

TEST(WriteFileReplacing, ADirectoryThatCannotTakeTheFileIsRefused) {
    TempDir dir;
    // Each of these is refused: a missing parent directory, an empty name, and a name that ends in
    // a slash.
    EXPECT_FALSE(writeFileReplacing("missing/dir/file.txt", "x", 1));
    EXPECT_FALSE(writeFileReplacing("", "x", 1));
    EXPECT_FALSE(writeFileReplacing("dir/", "x", 1));
    // A target that is a directory: the temporary file is written, the rename fails.
    mkdir("target", 0755);
    TempDir::write("target/inside", "kept");
    EXPECT_FALSE(writeFileReplacing("target", "x", 1));
    EXPECT_EQ("kept", TempDir::read("target/inside"));
    EXPECT_EQ(std::vector<std::string>{"target"}, directoryEntries("."));
}

TEST(WriteFileReplacing, ConfigSaveThatFailsPartWayLeavesTheOldConfig) {
    TempDir dir;
    std::string original;
    // Each line is 26 to 28 bytes, so the file is about 11 KB, well past the 1024-byte limit.
    for (int i = 0; i < 400; ++i) original += "Key" + std::to_string(i) + "=" + std::string(20, 'v') + "\n";
    TempDir::write("config.ini", original);
    ZevConfigFile config;
    ASSERT_TRUE(config.load("config.ini"));
    ASSERT_TRUE(config.set("Key7", "changed"));
    {
        FileSizeLimit limit(1024);
        EXPECT_FALSE(config.save("config.ini"));
    }
    EXPECT_EQ(original, TempDir::read("config.ini")) << "config.ini is not truncated";
    EXPECT_EQ(std::vector<std::string>{"config.ini"}, directoryEntries("."));
    // With the limit gone the save succeeds, and the change and all 400 keys survive a reload.
    ASSERT_TRUE(config.save("config.ini"));
    ZevConfigFile again;
    ASSERT_TRUE(again.load("config.ini"));
    std::string value;
    ASSERT_TRUE(again.get("Key7", value));
    EXPECT_EQ("changed", value);
    EXPECT_EQ(400u, again.keyCount());
}

// A write killed half-way leaves ".<name>.XXXXXX" beside its file: start-up removes those of
// the files it writes once they are a minute old (a younger one may be another copy's write in
// progress), and nothing else.
TEST(WriteFileReplacing, LeftoversOfKilledWritesAreRemoved) {
    TempDir dir;
    struct Case {
        const char* name;
        int ageSeconds;
        bool removed;
    } cases[] = {
        {".score.zev.Ab12Cd", 3600, true},  {".score.zev.zzzzzz", 120, true},
        {".score.zev.Qw34Er", 5, false},    {".score.zev.bak", 3600, false},
        {".score.zev.Ab12C_", 3600, false}, {".other.zev.Ab12Cd", 3600, false},
        {"score.zev", 3600, false},
    };
    for (const Case& c : cases) {
        TempDir::write(c.name, "x");
        struct timespec times[2] = {};
        // Both access and modification times are set back by the case's age.
        times[0].tv_sec = times[1].tv_sec = time(nullptr) - c.ageSeconds;
        ASSERT_EQ(0, utimensat(AT_FDCWD, c.name, times, 0));
    }
    // Two are removed: those with a six-character suffix of letters and digits, at least a minute
    // old, and beside score.zev. A five-second-old file, ".bak", a suffix with '_', another file's
    // leftover and score.zev itself all stay.
    EXPECT_EQ(2, removeWriterLeftovers("score.zev"));
    std::vector<std::string> left = directoryEntries(".");
    for (const Case& c : cases)
        EXPECT_EQ(!c.removed, std::find(left.begin(), left.end(), c.name) != left.end()) << c.name;
    // A path whose directory does not exist removes nothing and gives 0.
    EXPECT_EQ(0, removeWriterLeftovers(dir.path() + "/missing/score.zev"));
}

}  // namespace
