// ZevSample: one sound effect loaded into the library.
#pragma once
#include <mikmod.h>

class ZevSample {
public:
    ZevSample() = default;
    // Frees the sample when one is loaded.
    virtual ~ZevSample();
    ZevSample(const ZevSample&) = delete;
    ZevSample& operator=(const ZevSample&) = delete;

    // Loads the WAV at data path `path` (plain or archive), centred. A missing or unreadable
    // file goes through the fatal reporter; false only when that returns.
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
};
