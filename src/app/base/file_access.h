// Opening data files that are either plain files or entries of zip archives
// ("zip:ARCHIVE,ENTRY", split at the last comma, prefix case-insensitive).
#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

struct SDL_RWops;

// The largest archive entry either service reads (64 MiB, far above any game file): an entry
// whose directory claims more is refused before anything is allocated or extracted for it, and
// one that inflates past it is refused when it gets there.
constexpr size_t MaxArchiveEntryBytes = size_t(64) << 20;

// True when `path` starts with "zip:" in any letter case.
bool isArchivePath(const char* path);

// Turns any data path into the name of a plain file that fopen can read. A plain path is
// returned unchanged. For an archive path a loose file named like the entry (relative to the
// working directory) wins; otherwise the entry is extracted to SDL.tmp in this run's private
// temporary directory, which every extraction replaces. False (no message) on any failure: an
// entry over MaxArchiveEntryBytes, a damaged stream or a CRC error; a failed extraction leaves
// no partial file (SDL.tmp keeps what the last good extraction put there).
bool resolveFilePath(const char* path, std::string& fileName);

// Opens any data path as an SDL read stream; archive entries are read whole into memory that
// the stream frees when closed. Null (no message) on any failure, including a short read, an
// entry longer than its directory says, one over MaxArchiveEntryBytes and a CRC error.
SDL_RWops* openReadStream(const char* path);

// This run's private temporary directory (mode 0700, made on first use, removed at exit).
// Empty when it could not be made.
const std::string& privateTempDirectory();

// Writes the plain file `path` whole or not at all: `writer` fills a new temporary file in the
// same directory (".<name>.XXXXXX"), which is flushed, synced to disk and then renamed over
// `path`. The new file gets the old file's permissions (or 0666 less the umask). On any failure
// -- the temporary file cannot be made, `writer` returns false, a write, the sync, the close or
// the rename fails -- the temporary file is removed, `path` is left exactly as it was, and the
// result is false. Prints nothing: the caller reports the failure in its own words.
bool writeFileReplacing(const std::string& path, const std::function<bool(FILE*)>& writer);
// The same for a block of bytes.
bool writeFileReplacing(const std::string& path, const void* data, size_t size);
// Removes the temporary files that replacing writes of `path` left beside it when they were
// killed half-way (".<name>.XXXXXX" in its directory), if not modified for `minimumAgeSeconds`
// (a younger one may be another running copy's write in progress). Returns how many went.
int removeWriterLeftovers(const std::string& path, int minimumAgeSeconds = 60);
