// The sound manager: the current music track with its fades, and the seven effects.
#pragma once

// Effect indices, as the game requests them through playSample.
enum SampleIndex {
    SampleMenuMove = 0,   // the highlighted menu item changes
    SampleMenuChoose = 1, // a menu item is chosen or an option value changed
    SampleBlockLands = 2, // a sliding block comes to rest
    SampleSelect = 3,     // the selected block changes, or there is nothing to undo
    SampleLevelSolved = 4,
    SampleNewWord = 5,
    SampleUndo = 6,
    SampleCount = 7
};

// Opens audio and loads the seven effects (a missing effect is fatal). Without an audio
// device the game runs silent and this still succeeds. False only when a sample object
// cannot be allocated.
bool initSound();
void shutdownSound();
void setSoundEnabled(int flag);
// The effects switch as last set.
int soundEnabled();
void setMusicEnabled(int flag);
void setMusicLooping(int flag);
// Plays effect `index` when effects are on and audio is ready; otherwise does nothing.
void playSample(int index);
// Replaces the current module by track `index` (0 menus, 1..4 play) and fades it in.
void startTrack(int index);
// Fades the current track out, then starts `index` (-1: silence).
void crossFadeMusic(int index);
void pauseMusic();
void resumeMusic();
void stopMusic();
// Runs the music fade state machine; called once per frame with the frame step.
void updateMusic(float frameStep);

// What the music fader is doing.
enum MusicState { MusicSilent = 0, MusicPlaying = 1, MusicFadingIn = 2, MusicFadingOut = 3 };

class ZevModule;

// Read-only views of the fader, for tests and diagnostics.
float musicVolume();
MusicState musicState();
int currentTrack();
int nextTrack();
// The module playing now, or null.
ZevModule* currentModule();
