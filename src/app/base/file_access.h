// Opening data files that are either plain files or entries of zip archives
// ("zip:ARCHIVE,ENTRY", split at the last comma, prefix case-insensitive).
#pragma once
#include <string>

struct SDL_RWops;

// True when `path` starts with "zip:" in any letter case.
bool isArchivePath(const char* path);

// Turns any data path into the name of a plain file that fopen can read. A plain path is
// returned unchanged. For an archive path a loose file named like the entry (relative to the
// working directory) wins; otherwise the entry is extracted to SDL.tmp in this run's private
// temporary directory, which every extraction overwrites. False (no message) on any failure.
bool resolveFilePath(const char* path, std::string& fileName);

// Opens any data path as an SDL read stream; archive entries are read whole into memory that
// the stream frees when closed. Null (no message) on any failure, including a short read.
SDL_RWops* openReadStream(const char* path);

// This run's private temporary directory (mode 0700, made on first use, removed at exit).
// Empty when it could not be made.
const std::string& privateTempDirectory();
