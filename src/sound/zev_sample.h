// ZevSample: one sound effect loaded into the library.
#pragma once
#include <mikmod.h>

class ZevSample {
public:
    ZevSample() = default;
    // Stops the voices still playing the sample, then frees it.
    virtual ~ZevSample();
    ZevSample(const ZevSample&) = delete;
    ZevSample& operator=(const ZevSample&) = delete;

    // Loads the WAV at data path `path` (plain or archive), centred, in place of the sample held
    // so far (whose voices are stopped first). A missing or unreadable file goes through the
    // fatal reporter; false only when that returns, and the sample held so far stays.
    bool load(const char* path);
    // Starts the effect over whatever plays, as a voice no other effect may cut.
    void play();
    // The sample's own volume, 0..64.
    void setVolume(int v);
    // The sample's panning, 0 (left) .. 255 (right).
    void setPanning(int p);
    // Length in seconds; 0 when nothing is loaded.
    float duration() const;

    SAMPLE* sample = nullptr;

private:
    // Stops every voice this object started that still plays: the library's mixer keeps
    // reading a sample's data through its voices, so a sample is never freed under one.
    void stopVoices();
    unsigned voices = 0;  // bit v: voice v was started by play()
};
