// The sound manager: the seven effects, the current music track and its fade state machine.
#include "sound/sound_manager.h"

#include <new>

#include "sound/sdl_mikmod.h"
#include "sound/zev_module.h"
#include "sound/zev_sample.h"

namespace {

// Five tracks; startTrack ignores any index outside 0..4.
const int TrackCount = 5;
// Track 0 plays in the menus, 1..4 during play.
const char TrackFiles[TrackCount][255] = {
    "data/sfx/musicmenu.zik", "data/sfx/musicjeu1.zik", "data/sfx/musicjeu2.zik",
    "data/sfx/musicjeu3.zik", "data/sfx/musicjeu4.zik",
};

// Indexed by the SampleIndex values, so the names must stay in the enum's order.
const char* const SampleFiles[SampleCount] = {
    "data/sfx/menuchoix.wav", "data/sfx/menuclic.wav", "data/sfx/clic.wav", "data/sfx/impsell.wav",
    "data/sfx/levelok.wav",   "data/sfx/oneword.wav",  "data/sfx/back.wav",
};

// The music never goes above this volume of the library's 0..128 range.
const float FullMusicVolume = 31.0f;
// Volume change per tick of fading: a full fade takes 124 ticks.
const float FadeRate = 0.25f;

// nextTrack is -1 when no track waits for the fade-out to end. musicVolume is a float so that
// quarter steps can add up between frames; it is truncated to int each time it is sent to the
// player.
struct SoundManager {
    int soundEnabled = 0;
    int musicEnabled = 0;
    int musicLooping = 0;
    int currentTrack = 0;
    int nextTrack = -1;
    float musicVolume = 0.0f;
    MusicState musicState = MusicSilent;
    ZevModule* currentModule = nullptr;
    ZevSample* samples[SampleCount] = {};
};

// The one instance that every function here reads and changes.
SoundManager sound;

// The audio lock keeps the mixing callback from running while the library's volume changes.
void setPlayerVolume(int volume) {
    AudioLock lock;
    Player_SetVolume(static_cast<SWORD>(volume));
}

void deleteCurrentModule() {
    if (!sound.currentModule) return;
    sound.currentModule->stop();
    delete sound.currentModule;
    sound.currentModule = nullptr;
}

// One frame step of 1 adds 0.25, so a fade from 0 takes 124 frames; a step of 2 halves that.
// Volumes below 1 are sent as 0. Reaching the cap clamps the volume and ends the fade in
// MusicPlaying.
void fadeIn(float step) {
    sound.musicVolume += step * FadeRate;
    if (sound.musicVolume >= FullMusicVolume) {
        sound.musicVolume = FullMusicVolume;
        sound.musicState = MusicPlaying;
        setPlayerVolume(static_cast<int>(FullMusicVolume));
    } else {
        setPlayerVolume(static_cast<int>(sound.musicVolume));
    }
}

// At zero with no track waiting, the music stops and the module is deleted. Otherwise the waiting
// track is started, and nextTrack is cleared only after startTrack has run.
void fadeOut(float step) {
    sound.musicVolume -= step * FadeRate;
    if (sound.musicVolume > 0.0f) {
        setPlayerVolume(static_cast<int>(sound.musicVolume));
        return;
    }
    sound.musicVolume = 0.0f;
    setPlayerVolume(0);
    if (sound.nextTrack == -1) {
        stopMusic();
        return;
    }
    int next = sound.nextTrack;
    sound.musicState = MusicFadingIn;
    startTrack(next);
    sound.nextTrack = -1;
}

// In looping mode, once the song reaches its last position (length minus one), the same track is
// faded out and started again. crossFadeMusic sets nextTrack itself, but it returns early while
// music is disabled.
void keepPlaying() {
    setPlayerVolume(static_cast<int>(sound.musicVolume));
    ZevModule* module = sound.currentModule;
    if (sound.musicLooping && module && module->position() == module->length() - 1) {
        sound.nextTrack = sound.currentTrack;
        crossFadeMusic(sound.currentTrack);
    }
}

}  // namespace

// Mixing runs at 44100 Hz with a 4096-frame buffer and 4 effect voices; quality 3 sets both mixing
// bits. Readiness is checked instead of Init's result, so the game stays silent without audio and
// the samples stay null. The switches start off until the caller sets them.
bool initSound() {
    SDLMikMod_Init(44100, 4096, 4, 3);
    if (SDLMikMod_IsReady()) {
        for (int i = 0; i < SampleCount; ++i) {
            sound.samples[i] = new (std::nothrow) ZevSample;
            if (!sound.samples[i]) return false;
            sound.samples[i]->load(SampleFiles[i]);
            sound.samples[i]->setVolume(63);
        }
    }
    sound.soundEnabled = 0;
    sound.musicEnabled = 0;
    sound.nextTrack = -1;
    sound.currentModule = nullptr;
    sound.musicVolume = 0.0f;
    sound.musicState = MusicSilent;
    return true;
}

// Samples and the module are freed while the library is still open: ZevModule::release skips
// Player_Free once the binding is no longer ready.
void shutdownSound() {
    if (!SDLMikMod_IsReady()) return;
    for (ZevSample*& sample : sound.samples) {
        delete sample;
        sample = nullptr;
    }
    deleteCurrentModule();
    SDLMikMod_Quit();
    sound.musicVolume = 0.0f;
    sound.musicState = MusicSilent;
}

void setSoundEnabled(int flag) { sound.soundEnabled = flag; }
int soundEnabled() { return sound.soundEnabled; }

// Turning music off only resets the fader; the module keeps playing, and updateMusic holds the
// volume at 0 each frame.
void setMusicEnabled(int flag) {
    sound.musicEnabled = flag;
    if (!flag) {
        sound.musicVolume = 0.0f;
        sound.musicState = MusicSilent;
    }
}

void setMusicLooping(int flag) { sound.musicLooping = flag; }

void playSample(int index) {
    if (!sound.soundEnabled || !SDLMikMod_IsReady()) return;
    if (index < 0 || index >= SampleCount || !sound.samples[index]) return;
    sound.samples[index]->play();
}

// ZevModule::play sets volume 60, so the volume is forced back to 0 here for the fade-in to start
// from silence. If loading fails, the old module is already gone.
void startTrack(int index) {
    if (!SDLMikMod_IsReady() || index < 0 || index >= TrackCount) return;
    if (sound.currentModule) setPlayerVolume(0);
    deleteCurrentModule();
    ZevModule* module = new (std::nothrow) ZevModule;
    if (!module) return;
    if (!module->load(TrackFiles[index])) {
        // Only reached when the fatal reporter is switched off: stay silent without a track.
        delete module;
        sound.musicVolume = 0.0f;
        sound.musicState = MusicSilent;
        return;
    }
    sound.currentModule = module;
    module->play();
    setPlayerVolume(0);
    sound.currentTrack = index;
    sound.musicVolume = 0.0f;
    sound.musicState = sound.musicEnabled ? MusicFadingIn : MusicSilent;
}

// A track still fading in keeps its current volume; one at 12.5 fades out in 50 frames of step 1.
void crossFadeMusic(int index) {
    if (!sound.musicEnabled || !SDLMikMod_IsReady()) return;
    sound.nextTrack = index;
    // The fade-out starts from what is audible now: a silent track or one still fading in
    // must not jump up before it fades away.
    if (sound.musicState == MusicPlaying) sound.musicVolume = FullMusicVolume;
    else if (sound.musicState == MusicSilent) sound.musicVolume = 0.0f;
    setPlayerVolume(static_cast<int>(sound.musicVolume));
    sound.musicState = MusicFadingOut;
}

// stop rewinds the song, so resumeMusic starts the track from its beginning, at full volume and
// with no fade.
void pauseMusic() {
    if (!sound.musicEnabled || !SDLMikMod_IsReady()) return;
    if (sound.currentModule) sound.currentModule->stop();
    sound.musicVolume = 0.0f;
    sound.musicState = MusicSilent;
}

void resumeMusic() {
    if (!sound.musicEnabled || !SDLMikMod_IsReady()) return;
    if (sound.currentModule) sound.currentModule->play();
    sound.musicVolume = FullMusicVolume;
    sound.musicState = MusicPlaying;
}

void stopMusic() {
    if (!SDLMikMod_IsReady()) return;
    sound.musicVolume = 0.0f;
    sound.musicState = MusicSilent;
    setPlayerVolume(0);
    deleteCurrentModule();
}

// The Silent case sends 0 every frame, overriding any volume a module set on its own.
void updateMusic(float frameStep) {
    if (!SDLMikMod_IsReady()) return;
    switch (sound.musicState) {
    case MusicSilent: setPlayerVolume(0); break;
    case MusicFadingIn: fadeIn(frameStep); break;
    case MusicFadingOut: fadeOut(frameStep); break;
    case MusicPlaying: keepPlaying(); break;
    }
}

float musicVolume() { return sound.musicVolume; }
MusicState musicState() { return sound.musicState; }
int currentTrack() { return sound.currentTrack; }
int nextTrack() { return sound.nextTrack; }
ZevModule* currentModule() { return sound.currentModule; }
