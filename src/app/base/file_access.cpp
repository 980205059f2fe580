// Plain and zip-archive data paths, with the loose-file override and a private temporary file.
#include "app/base/file_access.h"

#include <SDL/SDL.h>
#include <minizip/unzip.h>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

struct ArchivePath {
    std::string archive;
    std::string entry;
};

// Splits "zip:A,E" at the last comma; false when there is no comma.
bool splitArchivePath(const char* path, ArchivePath& out) {
    std::string rest(path + 4);
    size_t comma = rest.rfind(',');
    if (comma == std::string::npos) return false;
    out.archive = rest.substr(0, comma);
    out.entry = rest.substr(comma + 1);
    return true;
}

std::string withForwardSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool fileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// Opens the archive and makes the named entry current and open; null on failure.
unzFile openArchiveEntry(const ArchivePath& ap) {
    unzFile zip = unzOpen(ap.archive.c_str());
    if (!zip) return nullptr;
    // 2: case-insensitive name comparison.
    if (unzLocateFile(zip, ap.entry.c_str(), 2) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) {
        unzClose(zip);
        return nullptr;
    }
    return zip;
}

// The current entry's size as its directory states it; false when that cannot be read or is
// past the cap.
bool entrySizeAllowed(unzFile zip, size_t& size) {
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size > MaxArchiveEntryBytes)
        return false;
    size = info.uncompressed_size;
    return true;
}

// Closes the current entry; false when it was read to its end and its CRC does not match
// (minizip checks the CRC only then) or closing fails otherwise.
bool closeEntryChecked(unzFile zip) { return unzCloseCurrentFile(zip) == UNZ_OK; }

std::string tempDirectory;

void removeTempDirectory() {
    if (tempDirectory.empty()) return;
    std::remove((tempDirectory + "/SDL.tmp").c_str());
    rmdir(tempDirectory.c_str());
    tempDirectory.clear();
}

// A read-only memory stream whose close frees the entry buffer it reads from.
int writeMemory(SDL_RWops*, const void*, int, int) { return -1; }

struct OwnedBuffer {
    unsigned char* base;
    size_t size;
    size_t pos;
};

int seekMemory(SDL_RWops* rw, int offset, int whence) {
    auto* b = static_cast<OwnedBuffer*>(rw->hidden.unknown.data1);
    long target = whence == RW_SEEK_SET ? offset
                : whence == RW_SEEK_CUR ? static_cast<long>(b->pos) + offset
                                        : static_cast<long>(b->size) + offset;
    if (target < 0) target = 0;
    if (target > static_cast<long>(b->size)) target = static_cast<long>(b->size);
    b->pos = static_cast<size_t>(target);
    return static_cast<int>(b->pos);
}

int readMemory(SDL_RWops* rw, void* ptr, int size, int maxnum) {
    auto* b = static_cast<OwnedBuffer*>(rw->hidden.unknown.data1);
    if (size <= 0 || maxnum <= 0) return 0;
    size_t available = (b->size - b->pos) / static_cast<size_t>(size);
    size_t count = std::min(available, static_cast<size_t>(maxnum));
    std::memcpy(ptr, b->base + b->pos, count * static_cast<size_t>(size));
    b->pos += count * static_cast<size_t>(size);
    return static_cast<int>(count);
}

int closeOwnedBuffer(SDL_RWops* rw) {
    auto* b = static_cast<OwnedBuffer*>(rw->hidden.unknown.data1);
    std::free(b->base);
    delete b;
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* streamOverOwnedBuffer(unsigned char* data, size_t size) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        std::free(data);
        return nullptr;
    }
    rw->seek = seekMemory;
    rw->read = readMemory;
    rw->write = writeMemory;
    rw->close = closeOwnedBuffer;
    rw->hidden.unknown.data1 = new OwnedBuffer{data, size, 0};
    return rw;
}

}  // namespace

bool isArchivePath(const char* path) {
    return path && std::strlen(path) >= 4 && strncasecmp(path, "zip:", 4) == 0;
}

const std::string& privateTempDirectory() {
    if (tempDirectory.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvane-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data())) {  // mkdtemp creates the directory with mode 0700
            tempDirectory = buffer.data();
            std::atexit(removeTempDirectory);
        }
    }
    return tempDirectory;
}

bool resolveFilePath(const char* path, std::string& fileName) {
    if (!path) return false;
    if (!isArchivePath(path)) {
        fileName = path;
        return true;
    }
    ArchivePath ap;
    if (!splitArchivePath(path, ap)) return false;
    std::string loose = withForwardSlashes(ap.entry);
    if (fileExists(loose)) {
        fileName = loose;
        return true;
    }
    const std::string& dir = privateTempDirectory();
    if (dir.empty()) return false;
    unzFile zip = openArchiveEntry(ap);
    if (!zip) return false;
    std::string tempName = dir + "/SDL.tmp";
    // Written through a temporary file renamed into place: an extraction that fails part-way
    // (a damaged stream, a CRC error, an entry past the size cap) leaves no partial file.
    size_t size = 0;
    bool ok = entrySizeAllowed(zip, size) && writeFileReplacing(tempName, [zip, size](FILE* out) {
        char chunk[4096];
        size_t total = 0;
        for (;;) {
            int n = unzReadCurrentFile(zip, chunk, sizeof chunk);
            if (n < 0) return false;
            if (n == 0) break;
            total += static_cast<size_t>(n);
            if (total > MaxArchiveEntryBytes) return false;
            if (std::fwrite(chunk, 1, static_cast<size_t>(n), out) != static_cast<size_t>(n)) return false;
        }
        // A stream that ends before the size the directory states is cut short (minizip then
        // skips the CRC check); closing an entry read to its end checks its CRC.
        return total == size && closeEntryChecked(zip);
    });
    unzCloseCurrentFile(zip);
    unzClose(zip);
    if (!ok) return false;
    fileName = tempName;
    return true;
}

SDL_RWops* openReadStream(const char* path) {
    if (!path) return nullptr;
    if (!isArchivePath(path)) return SDL_RWFromFile(withForwardSlashes(path).c_str(), "rb");
    ArchivePath ap;
    if (!splitArchivePath(path, ap)) return nullptr;
    std::string loose = withForwardSlashes(ap.entry);
    if (fileExists(loose)) return SDL_RWFromFile(loose.c_str(), "rb");
    unzFile zip = openArchiveEntry(ap);
    if (!zip) return nullptr;
    unz_file_info info;
    SDL_RWops* rw = nullptr;
    // The size is checked against the cap before anything is allocated for it.
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= MaxArchiveEntryBytes) {
        size_t size = info.uncompressed_size;
        // One extra byte so that an empty entry still gets a valid buffer, and so that an entry
        // longer than its directory says is noticed.
        auto* data = static_cast<unsigned char*>(std::malloc(size + 1));
        if (data) {
            size_t got = 0;
            bool failed = false;
            while (got <= size) {
                int n = unzReadCurrentFile(zip, data + got, static_cast<unsigned>(std::min<size_t>(size + 1 - got, 1u << 20)));
                if (n < 0) failed = true;
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            // Whole, no more than announced, and its CRC right (checked when the entry closes).
            if (!failed && got == size && closeEntryChecked(zip))
                rw = streamOverOwnedBuffer(data, size);
            else
                std::free(data);
        }
    }
    unzCloseCurrentFile(zip);
    unzClose(zip);
    return rw;
}

namespace {

// The directory part of a path ("." when it has none) and its last component.
void splitDirectory(const std::string& path, std::string& directory, std::string& name) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        directory = ".";
        name = path;
    } else {
        directory = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Makes a rename in `directory` durable; failures are ignored (not every file system can).
void syncDirectory(const std::string& directory) {
    int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool writeFileReplacing(const std::string& path, const std::function<bool(FILE*)>& writer) {
    std::string directory, name;
    splitDirectory(path, directory, name);
    if (name.empty()) return false;
    std::string pattern = (directory == "/" ? std::string() : directory) + "/." + name + ".XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    int fd = mkstemp(tempName.data());
    if (fd < 0) return false;
    // mkstemp makes the file 0600: give it the mode the old file had, or the usual one.
    struct stat old;
    mode_t mode;
    if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0;
    FILE* f = ok ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        close(fd);
        ok = false;
    }
    if (ok) ok = writer ? writer(f) : false;
    if (ok) ok = std::fflush(f) == 0 && !std::ferror(f);
    if (ok) ok = fsync(fileno(f)) == 0;
    if (f && std::fclose(f) != 0) ok = false;
    if (ok) ok = std::rename(tempName.data(), path.c_str()) == 0;
    if (!ok) {
        int why = errno;  // the failing step's reason, for the caller's message
        std::remove(tempName.data());
        errno = why;
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool writeFileReplacing(const std::string& path, const void* data, size_t size) {
    return writeFileReplacing(path, [&](FILE* f) { return size == 0 || std::fwrite(data, 1, size, f) == size; });
}

namespace {

// True when `entry` is a name mkstemp made for a replacing write of `name`: "." + name + "."
// and six letters or digits.
bool isTemporaryNameOf(const std::string& entry, const std::string& name) {
    std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

}  // namespace

int removeWriterLeftovers(const std::string& path, int minimumAgeSeconds) {
    std::string directory, name;
    splitDirectory(path, directory, name);
    DIR* dir = name.empty() ? nullptr : opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    time_t now = std::time(nullptr);
    while (struct dirent* entry = readdir(dir)) {
        if (!isTemporaryNameOf(entry->d_name, name)) continue;
        std::string file = (directory == "/" ? std::string() : directory) + "/" + entry->d_name;
        struct stat info;
        // A younger one may belong to a write another copy of the game is making right now.
        if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || now - info.st_mtime < minimumAgeSeconds) continue;
        if (std::remove(file.c_str()) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}
