// What really reaches the audio output: the game's mixer writing to SDL's disk audio driver.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/sdl_mikmod.h"
#include "sound/sound_manager.h"

namespace {

// 44100 frames a second, times 2 channels, times 2 bytes: 176400 bytes for each second of output.
const long BytesPerSecond = 44100 * 4;  // 16-bit stereo

// Each test gets its own temporary file, which SDL's disk driver keeps appending mixed output to.
// The tests measure stretches of sound as byte offsets into that file.
class DiskOutput : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override {
        char name[] = "/tmp/qv-disk-audio-XXXXXX";
        // mkstemp creates the file under a unique name. It is closed at once because the driver
        // opens the path itself.
        int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        // These variables must be set before initSound, since the audio driver is chosen when
        // sound starts.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        // Writes a 4096-frame buffer every 20 ms: several times faster than real time.
        setenv("SDL_DISKAUDIODELAY", "20", 1);
        ASSERT_TRUE(initSound());
        ASSERT_TRUE(SDLMikMod_IsReady());
    }
    void TearDown() override {
        stopMusic();
        shutdownSound();
        // This puts back the driver the other sound tests expect.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::remove(path.c_str());
    }

    // Returns how far the driver has written. A file that can't be opened counts as 0.
    long written() {
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return 0;
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fclose(f);
        return size;
    }
    // Waits until `seconds` of sound were written after `from`, then returns them.
    std::vector<int16_t> captured(long from, double seconds) {
        // For example, from = 0 and 0.2 s gives until = 35280 bytes, which is 17640 int16 values.
        long until = from + static_cast<long>(seconds * BytesPerSecond);
        // Polls for at most 500 × 10 ms = 5 s. If the driver lags behind, the read below gets
        // fewer values and the vector shrinks to the count actually read.
        for (int i = 0; i < 500 && written() < until; ++i) SDL_Delay(10);
        std::vector<int16_t> pcm(static_cast<size_t>(until - from) / 2);
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return {};
        std::fseek(f, from, SEEK_SET);
        size_t got = std::fread(pcm.data(), 2, pcm.size(), f);
        std::fclose(f);
        pcm.resize(got);
        return pcm;
    }
    static int peak(const std::vector<int16_t>& pcm) {
        int p = 0;
        for (int16_t v : pcm) p = std::max(p, std::abs(int(v)));
        return p;
    }
    static double rms(const std::vector<int16_t>& pcm) {
        double sum = 0;
        for (int16_t v : pcm) sum += double(v) * v;
        // An empty capture gives 0 instead of a division by zero.
        return pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
    }
};

TEST_F(DiskOutput, AStartedTrackIsHeardAtTheFaderVolumeAndAnEffectMixesOverIt) {
    setMusicEnabled(1);
    setSoundEnabled(1);
    std::vector<int16_t> before = captured(written(), 0.2);
    EXPECT_EQ(peak(before), 0) << "nothing plays before a track starts";
    startTrack(1);
    for (int i = 0; i < 124; ++i) updateMusic(1.0f);
    ASSERT_EQ(musicState(), MusicPlaying);
    // The capture starts a quarter second (44100 bytes) past the current end. This leaves out
    // output that may have been mixed before the fade finished.
    std::vector<int16_t> music = captured(written() + BytesPerSecond / 4, 1.5);
    ASSERT_FALSE(music.empty());
    EXPECT_GT(rms(music), 200.0) << "the track is audible";
    EXPECT_LT(peak(music), 32000) << "and never clips at the game's volume";
    // The offset is taken before the effect starts, so the capture holds its beginning.
    long at = written();
    playSample(SampleLevelSolved);
    std::vector<int16_t> mixed = captured(at, 1.0);
    EXPECT_GT(rms(mixed), 1.5 * rms(music)) << "the fanfare rises above the music";
    EXPECT_GT(peak(mixed), peak(music)) << "the fanfare rises above the music";
    EXPECT_LT(peak(mixed), 32000);
    EXPECT_EQ(musicState(), MusicPlaying) << "the effect does not stop the music";
    EXPECT_NE(currentModule(), nullptr);
}

TEST_F(DiskOutput, WithSoundOffNoEffectIsHeard) {
    setMusicEnabled(0);
    setSoundEnabled(0);
    long at = written();
    // Every effect is played with sound off, and a full second must stay at zero.
    for (int i = 0; i < SampleCount; ++i) playSample(i);
    EXPECT_EQ(peak(captured(at, 1.0)), 0);
    setSoundEnabled(1);
    at = written();
    playSample(SampleNewWord);
    EXPECT_GT(peak(captured(at, 1.0)), 1000) << "the same effect with sound on";
}

TEST_F(DiskOutput, MusicSwitchedOffIsNotHeardThoughItsTrackIsLoaded) {
    setMusicEnabled(0);
    startTrack(0);
    for (int i = 0; i < 200; ++i) updateMusic(1.0f);
    EXPECT_EQ(peak(captured(written() + BytesPerSecond / 4, 1.0)), 0);
}

TEST_F(DiskOutput, AFadeOutEndsInSilence) {
    setMusicEnabled(1);
    startTrack(0);
    for (int i = 0; i < 124; ++i) updateMusic(1.0f);
    crossFadeMusic(-1);
    for (int i = 0; i < 124; ++i) updateMusic(1.0f);
    // 124 steps of 1 finish the fade-out, and the module is deleted, so nothing is left to mix.
    ASSERT_EQ(currentModule(), nullptr);
    EXPECT_EQ(peak(captured(written() + BytesPerSecond / 4, 0.5)), 0);
}

}  // namespace
