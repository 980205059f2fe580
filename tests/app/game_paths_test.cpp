// The portable and installed layouts: where the data is read and each player's files go.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/base/game_paths.h"
#include "app/base/settings.h"
#include "temp_dir.h"

namespace {

// `value` is the variable's content, null meaning unset; `expected` is the directory the lookup
// gives for the home /home/p.
struct XdgCase {
    const char* value;
    const char* expected;
};

// Only an absolute value counts. An unset, empty, relative, "./" or "~/" value falls back to the
// home directory plus ".config".
TEST(GamePaths, XdgVariablesCountOnlyWhenAbsolute) {
    const XdgCase cases[] = {
        {nullptr, "/home/p/.config"},
        {"", "/home/p/.config"},
        {"/srv/conf", "/srv/conf"},
        {"relative/conf", "/home/p/.config"},
        {"./conf", "/home/p/.config"},
        {"~/conf", "/home/p/.config"},
    };
    for (const XdgCase& c : cases)
        EXPECT_EQ(xdgBaseDirectory(c.value, "/home/p", ".config"), c.expected) << (c.value ? c.value : "(unset)");
}

// An install tree under a scratch directory (bin/, share/quorvane/ with data/, the shipped
// game.ini and default settings), a home directory, and the environment restored afterwards.
class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Records whether each variable was set as well as its value, so TearDown can tell unset
        // from empty.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? v : "", v != nullptr});
        }
        root_ = dir_.path() + "/";
        for (const char* d : {"prefix", "prefix/bin", "home", "elsewhere"}) mkdir((root_ + d).c_str(), 0755);
        // The data where the program looks for it from prefix/bin (share/quorvane by default).
        std::string data = root_ + "prefix/bin/" + QV_DATA_FROM_BIN + "/data/level";
        if (std::system(("mkdir -p '" + data + "'").c_str()) != 0) std::abort();
        char resolved[4096];
        // realpath removes any "../" parts, so data_ can be compared with installedDataDirectory
        // and getcwd.
        if (!realpath((root_ + "prefix/bin/" + QV_DATA_FROM_BIN).c_str(), resolved)) std::abort();
        data_ = std::string(resolved) + "/";
        TempDir::write(data_ + "default-config.ini", "Width=800\nLang=en\n");
        // This GamePath points at elsewhere/; the installed test checks that it is ignored.
        TempDir::write(data_ + "game.ini", "[Path]\nGamePath=" + root_ + "elsewhere/\n");
        TempDir::write(data_ + "data/level/english.lvl", "shipped");
        setenv("HOME", (root_ + "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        // elsewhere/ holds no config.ini, so setUpGamePaths picks the installed layout unless a
        // test writes one there.
        if (chdir((root_ + "elsewhere").c_str()) != 0) std::abort();
    }
    void TearDown() override {
        // Back to the portable layout for the other tests of this program.
        if (chdir(root_.c_str()) != 0) std::abort();
        TempDir::write("config.ini", "");
        setUpGamePaths(exe());
        GamePath = "./";
        // Each variable goes back to its saved value, or is unset if it was unset before.
        for (const Saved& s : saved_) s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
    }
    // No file is written at this path.
    std::string exe() const { return root_ + "prefix/bin/quorvane"; }
    const std::string& data() const { return data_; }
    // Returns "" when getcwd fails, so any comparison against it fails.
    static std::string cwd() {
        char buffer[4096];
        return getcwd(buffer, sizeof buffer) ? std::string(buffer) + "/" : "";
    }
    static bool exists(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }

    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    TempDir dir_;
    std::string root_;
    std::string data_;
    std::vector<Saved> saved_;
};

TEST_F(InstalledTree, AConfigIniInTheWorkingDirectoryKeepsEverythingBesideIt) {
    // A config.ini in the working directory selects the portable layout: every path stays relative
    // and nothing is made under the home directory.
    TempDir::write("config.ini", "Width=640\n");
    ASSERT_TRUE(setUpGamePaths(exe()));
    EXPECT_FALSE(installedLayout());
    EXPECT_EQ(cwd(), root_ + "elsewhere/");
    EXPECT_EQ(settingsFilePath(), "config.ini");
    EXPECT_EQ(gameIniPath(), "./game.ini");
    EXPECT_EQ(userFilePath("message.txt"), "message.txt");
    EXPECT_EQ(levelSetReadPath("english.lvl"), "data/level/english.lvl");
    EXPECT_EQ(levelSetWritePath("english.lvl"), "data/level/english.lvl");
    EXPECT_FALSE(exists(root_ + "home/.config"));
}

TEST_F(InstalledTree, InstalledKeepsSettingsAndFilesInTheXdgDirectories) {
    setenv("XDG_CONFIG_HOME", "relative/config", 1);  // ignored: not an absolute path
    setenv("XDG_DATA_HOME", (root_ + "xdg-data").c_str(), 1);
    ASSERT_TRUE(setUpGamePaths(exe()));
    ASSERT_TRUE(installedLayout());
    EXPECT_EQ(installedDataDirectory(), data());
    // The installed layout moves into the data directory, so relative "data/..." paths find the
    // shipped files.
    EXPECT_EQ(cwd(), data());
    const std::string config = root_ + "home/.config/quorvane/";
    const std::string user = root_ + "xdg-data/quorvane/";
    EXPECT_EQ(settingsFilePath(), config + "config.ini");
    // On first run the shipped default-config.ini is copied as the player's settings.
    EXPECT_EQ(TempDir::read(config + "config.ini"), "Width=800\nLang=en\n");
    EXPECT_EQ(userFilePath("message.txt"), user + "message.txt");
    struct stat st;
    ASSERT_EQ(stat(user.c_str(), &st), 0);
    // The player's data directory is made with mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // game.ini's GamePath would send the player's files elsewhere: installed, it does not count.
    readGamePath();
    EXPECT_EQ(GamePath, user);
    EXPECT_EQ(gameFilePath("score.zev"), user + "score.zev");
    EXPECT_FALSE(exists(root_ + "elsewhere/save"));
    EXPECT_FALSE(exists(data() + "config.ini"));
}

TEST_F(InstalledTree, TheFirstRunsCopyOfTheSettingsIsKeptLater) {
    ASSERT_TRUE(setUpGamePaths(exe()));
    const std::string config = root_ + "home/.config/quorvane/config.ini";
    // Overwrites the copy and runs the setup again; the later run must not copy the defaults over
    // it.
    TempDir::write(config, "Width=1024\n");
    ASSERT_TRUE(setUpGamePaths(exe()));
    EXPECT_EQ(TempDir::read(config), "Width=1024\n");
}

TEST_F(InstalledTree, AnEditedLevelSetOverridesTheShippedOneAndStaysInTheUsersDirectory) {
    ASSERT_TRUE(setUpGamePaths(exe()));
    // With XDG_DATA_HOME unset, the player's files go under $HOME/.local/share.
    const std::string user = root_ + "home/.local/share/quorvane/level/";
    EXPECT_EQ(levelSetReadPath("english.lvl"), "data/level/english.lvl");
    EXPECT_EQ(levelSetWritePath("english.lvl"), user + "english.lvl");
    TempDir::write(user + "english.lvl", "edited");
    EXPECT_EQ(levelSetReadPath("english.lvl"), user + "english.lvl");
    // Names with a directory part, absolute paths, "..", names starting with a dot and the empty
    // name get no write path. Read paths are not filtered and pass through under data/level.
    for (const char* unsafe : {"../english.lvl", "sub/english.lvl", "/tmp/english.lvl", "..", ".hidden", ""})
        EXPECT_EQ(levelSetWritePath(unsafe), "") << unsafe;
    EXPECT_EQ(levelSetReadPath("../../elsewhere/x.lvl"), "data/level/../../elsewhere/x.lvl");
}

TEST_F(InstalledTree, APlayersOwnGameIniSetsTheSupervisorCode) {
    ASSERT_TRUE(setUpGamePaths(exe()));
    // Until the player has an own game.ini, the shipped one is used, named relative to the data
    // directory.
    EXPECT_EQ(gameIniPath(), "./game.ini");
    TempDir::write(root_ + "home/.config/quorvane/game.ini", "[Supervisor]\nCode=MINE-12345\n");
    EXPECT_EQ(gameIniPath(), root_ + "home/.config/quorvane/game.ini");
    readSupervisorCode();
    EXPECT_TRUE(isSupervisorCode("MINE-12345"));
}

TEST_F(InstalledTree, PerUserDirectoriesThatCannotBeMadeStopTheStart) {
    // A plain file where the player's directory must go makes the start fail with one stderr line
    // naming the path. The layout stays portable and the working directory is unchanged.
    TempDir::write(root_ + "blocker", "a file, not a directory");
    setenv("XDG_DATA_HOME", (root_ + "blocker").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(setUpGamePaths(exe()));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("blocker/quorvane/: cannot be made"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_FALSE(installedLayout());
    EXPECT_EQ(cwd(), root_ + "elsewhere/");
}

TEST_F(InstalledTree, NoInstalledDataLeavesThePortableLayout) {
    // No share/quorvane directory lies beside an executable in elsewhere/, so the portable layout
    // stays.
    ASSERT_TRUE(setUpGamePaths(root_ + "elsewhere/quorvane"));
    EXPECT_FALSE(installedLayout());
    EXPECT_EQ(settingsFilePath(), "config.ini");
    EXPECT_FALSE(exists(root_ + "home/.config"));
}

}  // namespace
