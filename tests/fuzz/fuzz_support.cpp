// Scratch directory, file helpers and the property check of the fuzz targets.
#include "fuzz_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef QV_FUZZ_DEFAULT_GAME_DIR
// Relative default, so the game directory is found from wherever the process starts; gameDirectory
// makes it absolute on first use.
#define QV_FUZZ_DEFAULT_GAME_DIR "build/game"
#endif

namespace fuzz {
namespace {

// Empty until enterScratch first runs; every later call reuses the same directory.
std::string scratch;

// Runs at exit through atexit. It first moves to "/" so that the directory being removed is not
// the working directory; if that move fails, nothing is removed.
void removeScratch() {
    if (scratch.empty()) return;
    if (chdir("/") != 0) return;
    // The path is single-quoted for the shell; mkdtemp names hold only the base directory plus
    // "qvfuzz-" and six generated characters.
    std::string command = "rm -rf '" + scratch + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stdout, "fuzz: could not remove %s\n", scratch.c_str());
}

}  // namespace

const std::string& gameDirectory() {
    // Computed once and kept for the process, so later changes of the working directory do not
    // move it.
    static std::string dir = [] {
        const char* env = std::getenv("QV_FUZZ_GAME_DIR");
        // An empty QV_FUZZ_GAME_DIR counts as unset.
        std::string d = env && *env ? env : QV_FUZZ_DEFAULT_GAME_DIR;
        if (d[0] != '/') {
            char cwd[4096];
            // If getcwd fails the path stays relative to whatever the working directory is later.
            if (getcwd(cwd, sizeof cwd)) d = std::string(cwd) + "/" + d;
        }
        return d;
    }();
    return dir;
}

const std::string& enterScratch() {
    if (scratch.empty()) {
        gameDirectory();  // resolved against the starting directory first
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvfuzz-XXXXXX";
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, terminated copy
        // of the pattern.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        scratch = buffer.data();
        // Registered only when the directory is made, so removal runs once however often targets
        // re-enter.
        std::atexit(removeScratch);
    }
    // Done on every call, so a target can come back into the scratch directory after moving
    // elsewhere.
    if (chdir(scratch.c_str()) != 0) {
        std::perror("fuzz: chdir");
        std::abort();
    }
    return scratch;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return data;
    // Reads in 64 KiB chunks until fread returns 0, at end of file or on an error; either way the
    // bytes read so far are returned.
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
    std::fclose(f);
    return data;
}

void writeFile(const std::string& path, const void* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // A zero size skips fwrite; fclose is checked too, since buffered bytes may only fail to write
    // when the file closes.
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::fprintf(stdout, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

void writeFile(const std::string& path, const std::string& text) { writeFile(path, text.data(), text.size()); }

void copyGameFile(const std::string& relative, const std::string& to) {
    std::vector<uint8_t> data = readFile(gameDirectory() + "/" + relative);
    // An empty game file is treated like a missing one, since readFile cannot tell them apart.
    if (data.empty()) {
        std::fprintf(stdout, "fuzz: %s/%s is missing or empty: build the game first (QV_FUZZ_GAME_DIR)\n",
                     gameDirectory().c_str(), relative.c_str());
        std::abort();
    }
    writeFile(to, data.data(), data.size());
}

void makeDirectories(const std::string& path) {
    // Makes each prefix that ends before a '/' and then the whole path, ignoring errors such as an
    // existing directory. "data/level" makes "data" then "data/level"; starting at 1 skips the
    // empty prefix of an absolute path.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    // Sorted so targets see directory entries in the same order on every run.
    std::sort(names.begin(), names.end());
    return names;
}

void addSeed(const std::string& name, const std::vector<uint8_t>& bytes) {
    const char* dir = std::getenv("QV_FUZZ_MAKE_SEEDS");
    // Without QV_FUZZ_MAKE_SEEDS nothing is written, and a seed file that cannot be opened is
    // skipped silently.
    if (!dir || !*dir) return;
    std::string path = std::string(dir) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void checkFailed(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stdout, "\nQV-FUZZ PROPERTY BROKEN at %s:%d: %s -- %s\n", file, line, condition, detail.c_str());
    // Flushed before abort, since abort does not flush stdio buffers.
    std::fflush(stdout);
    std::abort();
}

}  // namespace fuzz
