// libmikmod's software mixer played through SDL 1.2 audio, and an MREADER over SDL_RWops.
#include "sound/sdl_mikmod.h"

#include <SDL/SDL.h>

#include <cstdio>
#include <cstring>

namespace {

bool ready = false;
bool registered = false;

// The library's driver list is a linked chain through the driver records themselves, so
// each driver and loader may be registered once per process only.
void registerOnce() {
    if (registered) return;
    MikMod_RegisterDriver(&drv_nos);
    MikMod_RegisterLoader(&load_xm);
    MikMod_RegisterLoader(&load_mod);
    registered = true;
}

// The no-sound driver only keeps the library's mixer state; the mixing itself happens here,
// on SDL's audio thread, which also advances the module player one tick at a time.
void mixAudio(void*, Uint8* stream, int length) {
    VC_WriteBytes(reinterpret_cast<SBYTE*>(stream), static_cast<ULONG>(length));
}

// An MREADER reading an SDL_RWops. The library passes absolute offsets to Seek and expects
// end of file as soon as the position reaches the end of the data.
struct RWopsReader {
    MREADER core;
    SDL_RWops* stream;
    long size;
};

RWopsReader* self(MREADER* reader) { return reinterpret_cast<RWopsReader*>(reader); }

// Offsets are computed in full width: the WAV loader skips an unknown chunk by its 32-bit
// length, which does not fit SDL's int offset. A target past the end goes to the end (as a file
// allows, and end of file follows); a target before the start is refused and nothing moves.
// (Truncated to int, a length of 2^31 or more became a step backwards, and a memory stream,
// which clamps at its start, sent the loader round the same chunks for ever.)
int readerSeek(MREADER* reader, long offset, int whence) {
    SDL_RWops* stream = self(reader)->stream;
    long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long>(SDL_RWtell(stream)) : self(reader)->size;
    if (base < 0 || (offset < 0 && base < -offset)) return -1;
    long target = offset > self(reader)->size - base ? self(reader)->size : base + offset;
    return SDL_RWseek(stream, static_cast<int>(target), RW_SEEK_SET) < 0 ? -1 : 0;
}

long readerTell(MREADER* reader) { return SDL_RWtell(self(reader)->stream); }

BOOL readerRead(MREADER* reader, void* buffer, size_t count) {
    if (count == 0) return 1;
    return SDL_RWread(self(reader)->stream, buffer, 1, static_cast<int>(count)) == static_cast<int>(count);
}

int readerGet(MREADER* reader) {
    unsigned char byte = 0;
    if (SDL_RWread(self(reader)->stream, &byte, 1, 1) != 1) return EOF;
    return byte;
}

BOOL readerEof(MREADER* reader) { return SDL_RWtell(self(reader)->stream) >= self(reader)->size; }

// Fills `reader` for `stream`, positioned at its start; false when the stream cannot seek.
bool openReader(RWopsReader& reader, SDL_RWops* stream) {
    reader.core = MREADER{readerSeek, readerTell, readerRead, readerGet, readerEof, 0, 0};
    reader.stream = stream;
    int start = SDL_RWtell(stream);
    int end = SDL_RWseek(stream, 0, RW_SEEK_END);
    if (start < 0 || end < 0 || SDL_RWseek(stream, start, RW_SEEK_SET) < 0) return false;
    reader.size = end;
    return true;
}

// The library's WAV loader trusts the format chunk: no channels divides by zero inside it,
// and a depth it does not know is read as 16-bit noise. So the chunks are walked here first,
// the way the loader walks them (from offset 12, each skipped by its length, up to "data"), and
// the sample is only handed over when every "fmt " chunk before the data describes what the
// game's effects are: PCM, one channel, 8 or 16 bits, a sane rate, and the data chunk exists.
bool waveLayoutUsable(SDL_RWops* stream, long size) {
    int start = SDL_RWtell(stream);
    if (start < 0) return false;
    auto readAt = [stream](long at, unsigned char* out, int count) {
        return SDL_RWseek(stream, static_cast<int>(at), RW_SEEK_SET) == at && SDL_RWread(stream, out, 1, count) == count;
    };
    auto u16 = [](const unsigned char* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); };
    auto u32 = [](const unsigned char* p) {
        return static_cast<unsigned long>(p[0]) | (static_cast<unsigned long>(p[1]) << 8) |
               (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
    };
    unsigned char header[12];
    bool usable = false;
    if (size - start >= 12 && readAt(start, header, 12) && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0) {
        long at = start + 12;
        bool format = false;
        for (;;) {
            unsigned char chunk[8];
            if (size - at < 8 || !readAt(at, chunk, 8)) break;
            unsigned long length = u32(chunk + 4);
            at += 8;
            if (std::memcmp(chunk, "data", 4) == 0) {
                usable = format;
                break;
            }
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                unsigned char f[16];
                if (length < 16 || size - at < 16 || !readAt(at, f, 16)) break;
                unsigned tag = u16(f), channels = u16(f + 2), bits = u16(f + 14);
                unsigned long rate = u32(f + 4);
                if (tag != 1 || channels != 1 || (bits != 8 && bits != 16) || rate == 0 || rate > 192000) break;
                format = true;
            }
            if (length > static_cast<unsigned long>(size - at)) break;  // the loader would run off the end
            at += static_cast<long>(length);
        }
    }
    SDL_RWseek(stream, start, RW_SEEK_SET);
    return usable;
}

}  // namespace

bool startSoftwareMixer(int frequency, int effectVoices, int mixQuality) {
    registerOnce();
    md_device = 0;
    md_mixfreq = static_cast<UWORD>(frequency);
    md_mode = DMODE_16BITS | DMODE_STEREO | DMODE_SOFT_MUSIC | DMODE_SOFT_SNDFX;
    if (mixQuality & 1) md_mode |= DMODE_INTERP;
    if (mixQuality & 2) md_mode |= DMODE_HQMIXER;
    md_reverb = 0;
    md_pansep = 128;
    if (MikMod_Init("")) {
        std::fprintf(stderr, "startSoftwareMixer: %s\n", MikMod_strerror(MikMod_errno));
        return false;
    }
    if (MikMod_SetNumVoices(-1, effectVoices) || MikMod_EnableOutput()) {
        std::fprintf(stderr, "startSoftwareMixer: %s\n", MikMod_strerror(MikMod_errno));
        MikMod_Exit();
        return false;
    }
    return true;
}

void stopSoftwareMixer() {
    Player_Stop();
    MikMod_Exit();
}

bool SDLMikMod_Init(int frequency, int bufferSamples, int effectVoices, int mixQuality) {
    if (ready) return true;
    if (!startSoftwareMixer(frequency, effectVoices, mixQuality)) return false;
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = static_cast<Uint16>(bufferSamples);
    wanted.callback = mixAudio;
    // Without an obtained audio format SDL converts to whatever the device wants.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        std::fprintf(stderr, "SDLMikMod_Init: no audio device (%s), sound is off\n", SDL_GetError());
        MikMod_Exit();
        return false;
    }
    ready = true;
    SDL_PauseAudio(0);
    return true;
}

bool SDLMikMod_IsReady() { return ready; }

MODULE* SDLMikMod_LoadModuleRW(SDL_RWops* stream) {
    RWopsReader reader;
    if (!ready || !stream || !openReader(reader, stream)) return nullptr;
    AudioLock lock;
    return Player_LoadGeneric(&reader.core, 64, 0);
}

SAMPLE* SDLMikMod_LoadSampleRW(SDL_RWops* stream) {
    RWopsReader reader;
    if (!ready || !stream || !openReader(reader, stream) || !waveLayoutUsable(stream, reader.size)) return nullptr;
    AudioLock lock;
    SAMPLE* sample = Sample_LoadGeneric(&reader.core);
    // The library hands back a sample whose data it could not load (a data chunk shorter than
    // its header says) with the handle -1: the mixer would index its sample table with it as
    // soon as the sample plays, and Sample_Free would unload it there too. Such a sample is
    // refused, freed without going through the driver.
    if (sample && sample->handle < 0) {
        MikMod_free(sample);
        sample = nullptr;
    }
    return sample;
}

void SDLMikMod_Quit() {
    if (!ready) return;
    SDL_CloseAudio();
    ready = false;
    stopSoftwareMixer();
}

AudioLock::AudioLock() : locked(ready) {
    if (locked) SDL_LockAudio();
}

AudioLock::~AudioLock() {
    if (locked) SDL_UnlockAudio();
}
