// The portable and installed layouts: finding the data, naming each player's files.
#include "app/base/game_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/base/file_access.h"
#include "app/base/settings.h"

// Set by the build: the data directory seen from the program's directory, and where it lies
// under the install prefix.
#ifndef QV_DATA_FROM_BIN
#define QV_DATA_FROM_BIN "../share/quorvane"
#endif
#ifndef QV_INSTALL_DATA_DIR
#define QV_INSTALL_DATA_DIR "/usr/local/share/quorvane"
#endif

namespace {

const char* const DefaultSettingsFile = "default-config.ini";

struct Layout {
    bool installed = false;
    std::string data;        // absolute, ends with '/'
    std::string userConfig;  // absolute, ends with '/'
    std::string userData;    // absolute, ends with '/'
};
Layout Paths;

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isAbsolute(const char* path) { return path && path[0] == '/'; }

std::string runningExecutable() {
    std::vector<char> buffer(PATH_MAX + 1);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? std::string(buffer.data(), static_cast<size_t>(n)) : std::string();
}

// The canonical form of `path` with a trailing '/', or empty when it is no directory holding
// the game's data tree.
std::string dataDirectoryAt(const std::string& path) {
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved)) return "";
    std::string dir = resolved;
    if (dir.back() != '/') dir += '/';
    return isDirectory(dir + "data") ? dir : "";
}

// The installed data beside the program (bin/../share/quorvane), else at the install prefix.
std::string findInstalledData(const std::string& executable) {
    size_t slash = executable.find_last_of('/');
    if (slash != std::string::npos) {
        std::string beside = dataDirectoryAt(executable.substr(0, slash + 1) + QV_DATA_FROM_BIN);
        if (!beside.empty()) return beside;
    }
    return dataDirectoryAt(QV_INSTALL_DATA_DIR);
}

// HOME when it is an absolute path, else the account's home directory; empty when neither.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (isAbsolute(home)) return home;
    const passwd* account = getpwuid(getuid());
    return account && isAbsolute(account->pw_dir) ? account->pw_dir : "";
}

// Makes `dir` and every missing directory above it (new ones mode 0700); false with one line
// when it cannot be made.
bool makeDirectories(const std::string& dir) {
    int error = 0;
    for (size_t i = 1; i <= dir.size() && !error; ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        if (mkdir(dir.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) error = errno;
    }
    if (isDirectory(dir)) return true;
    std::fprintf(stderr, "setUpGamePaths: %s: cannot be made (%s)\n", dir.c_str(),
                 std::strerror(error ? error : ENOTDIR));
    return false;
}

// Copies the shipped default settings into the user's config directory when it has none yet.
bool copyDefaultSettings(const Layout& layout) {
    std::string target = layout.userConfig + "config.ini";
    if (isFile(target)) return true;
    std::string source = layout.data + DefaultSettingsFile;
    std::vector<unsigned char> bytes;
    bool read = false;
    if (FILE* f = std::fopen(source.c_str(), "rb")) {
        unsigned char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() < 65536)
            bytes.insert(bytes.end(), chunk, chunk + n);
        read = !std::ferror(f);
        std::fclose(f);
    }
    if (!read) {
        std::fprintf(stderr, "setUpGamePaths: %s: cannot be read\n", source.c_str());
        return false;
    }
    if (writeFileReplacing(target, bytes.data(), bytes.size())) return true;
    std::fprintf(stderr, "setUpGamePaths: %s: cannot be written\n", target.c_str());
    return false;
}

bool isPlainFileName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

}  // namespace

std::string xdgBaseDirectory(const char* value, const std::string& home, const char* fallback) {
    if (isAbsolute(value)) return value;
    return home + "/" + fallback;
}

bool setUpGamePaths(const std::string& executable) {
    Paths = Layout{};
    if (isFile("config.ini")) return true;
    Layout layout;
    layout.data = findInstalledData(executable.empty() ? runningExecutable() : executable);
    if (layout.data.empty()) return true;
    std::string home = homeDirectory();
    if (home.empty()) {
        std::fprintf(stderr, "setUpGamePaths: no home directory to keep the player's files in\n");
        return false;
    }
    layout.userConfig = xdgBaseDirectory(std::getenv("XDG_CONFIG_HOME"), home, ".config") + "/quorvane/";
    layout.userData = xdgBaseDirectory(std::getenv("XDG_DATA_HOME"), home, ".local/share") + "/quorvane/";
    if (!makeDirectories(layout.userConfig) || !makeDirectories(layout.userData)) return false;
    if (!copyDefaultSettings(layout)) return false;
    if (chdir(layout.data.c_str()) != 0) {
        std::fprintf(stderr, "setUpGamePaths: %s: cannot be entered (%s)\n", layout.data.c_str(), std::strerror(errno));
        return false;
    }
    layout.installed = true;
    Paths = layout;
    return true;
}

bool installedLayout() { return Paths.installed; }
const std::string& installedDataDirectory() { return Paths.data; }
const std::string& userConfigDirectory() { return Paths.userConfig; }
const std::string& userDataDirectory() { return Paths.userData; }

std::string settingsFilePath() { return Paths.installed ? Paths.userConfig + "config.ini" : "config.ini"; }

std::string gameIniPath() {
    if (Paths.installed && isFile(Paths.userConfig + "game.ini")) return Paths.userConfig + "game.ini";
    return "./game.ini";
}

std::string userFilePath(const std::string& name) { return Paths.installed ? Paths.userData + name : name; }

std::string gameFilePath(const std::string& name) { return GamePath + name; }

std::string levelSetReadPath(const std::string& file) {
    if (Paths.installed && isPlainFileName(file) && isFile(Paths.userData + "level/" + file))
        return Paths.userData + "level/" + file;
    return "data/level/" + file;
}

std::string levelSetWritePath(const std::string& file) {
    if (!Paths.installed) return "data/level/" + file;
    if (!isPlainFileName(file)) return "";
    std::string dir = Paths.userData + "level/";
    mkdir(dir.c_str(), 0700);
    return dir + file;
}
