// The game's music written as text (.song, described in songs/README.md) and its arrangement
// into a tracker module: chord voicings with voice leading, arpeggios, bass lines, drum grids.
#pragma once
#include <string>

#include "xm_writer.h"

// Reads the song file `path` and arranges it into `module` (instruments synthesized at
// `sampleRate` Hz). False with a one-line message naming the file and line on any error.
bool buildSong(const char* path, double sampleRate, XmModule& module);
