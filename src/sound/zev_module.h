// ZevModule: one tracker module loaded into the library's player.
#pragma once
#include <mikmod.h>

class ZevModule {
public:
    ZevModule() = default;
    // Does what release does and frees `data`.
    virtual ~ZevModule();
    ZevModule(const ZevModule&) = delete;
    ZevModule& operator=(const ZevModule&) = delete;

    // Loads the module at data path `path` (plain or archive). A missing stream or a module
    // the library refuses goes through the fatal reporter; false only when that returns.
    bool load(const char* path);
    // Starts the player on this module at volume 60, unless it already plays.
    void play();
    // Silences the player and rewinds the module to its start.
    void stop();
    // Silences the player, keeping the song position.
    void pause();
    // Sets the player volume, clamped to 0..128.
    void setVolume(int v);
    int position() const;
    void setPosition(int p);
    int row() const;
    int length() const;
    // Stops the module and frees it from the player.
    void release();

    MODULE* module = nullptr;
    unsigned char* data = nullptr;
    unsigned char playing = 0;
    int volume = 0;
};
