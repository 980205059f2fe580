// The SDL audio binding of libmikmod: the software mixer driven from an SDL 1.2 audio callback,
// and modules and samples loaded from SDL read streams (plain files and archive entries alike).
#pragma once
#include <mikmod.h>

struct SDL_RWops;

// Registers libmikmod's no-sound driver and the module loaders, starts the software mixer at
// `frequency` Hz (signed 16-bit stereo) with `effectVoices` voices for sound effects, and opens
// SDL audio with a buffer of `bufferSamples` sample frames whose callback mixes through the
// library. `mixQuality`: bit 0 interpolated mixing, bit 1 the high-quality (declicking) mixer.
// False, and the binding stays not ready, when the library or the audio device cannot start.
bool SDLMikMod_Init(int frequency, int bufferSamples, int effectVoices, int mixQuality);
// True between a successful SDLMikMod_Init and SDLMikMod_Quit.
bool SDLMikMod_IsReady();
// Loads a tracker module from `stream` (left open). Null when not ready or the library refuses
// it (MikMod_errno tells why).
MODULE* SDLMikMod_LoadModuleRW(SDL_RWops* stream);
// Loads a WAV sample from `stream` (left open). Null when not ready or on failure: a file that
// is not PCM mono 8- or 16-bit with a data chunk (checked here first, since the library's loader
// trusts the format chunk), or a sample the library returns without a valid handle (its data
// could not be loaded).
SAMPLE* SDLMikMod_LoadSampleRW(SDL_RWops* stream);
// Closes the audio device and the library; the binding is no longer ready.
void SDLMikMod_Quit();

// The library's software mixer alone, without an audio device: what SDLMikMod_Init starts
// before opening audio. Offline renderers pull the mixed sound with VC_WriteBytes.
bool startSoftwareMixer(int frequency, int effectVoices, int mixQuality);
void stopSoftwareMixer();

// Holds the audio callback off while the game calls into the library (no-op when not ready).
class AudioLock {
public:
    AudioLock();
    ~AudioLock();
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    bool locked;
};
