// Shared pieces of the fuzz targets: the real game directory the running state is loaded from,
// a private scratch directory each target works in, file helpers, and QV_CHECK, which turns a
// broken property into a crash that libFuzzer records (the message goes to standard output,
// which the targets keep open while -close_fd_mask=2 silences the game's own messages).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The built game directory (QV_FUZZ_GAME_DIR, else the one named at configure time).
const std::string& gameDirectory();
// Makes this process's scratch directory (removed at exit) and makes it the working directory.
const std::string& enterScratch();
// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);
// Writes a whole file in place (no temporary file: the targets rewrite theirs every run).
void writeFile(const std::string& path, const void* data, size_t size);
void writeFile(const std::string& path, const std::string& text);
// Copies a file of the game directory (relative path) to `to` (relative to the scratch dir).
void copyGameFile(const std::string& relative, const std::string& to);
// mkdir -p.
void makeDirectories(const std::string& path);
// The regular files of a directory, sorted.
std::vector<std::string> listDirectory(const std::string& path);

// Targets whose real inputs are made rather than found (saved games, score tables, archives)
// make them from the real game files at start-up: when QV_FUZZ_MAKE_SEEDS names a directory,
// each such input is written there (scripts/fuzz.sh adds them to the seeds).
void addSeed(const std::string& name, const std::vector<uint8_t>& bytes);

[[noreturn]] void checkFailed(const char* file, int line, const char* condition, const std::string& detail);

}  // namespace fuzz

#define QV_CHECK(condition, detail)                                                      \
    do {                                                                                \
        if (!(condition)) ::fuzz::checkFailed(__FILE__, __LINE__, #condition, (detail)); \
    } while (0)
