// The music fader stepped frame by frame, the enabled switches, loading from streams, and
// running without an audio device.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/base/logging.h"
#include "sound/sdl_mikmod.h"
#include "sound/sound_manager.h"
#include "sound/zev_module.h"
#include "sound/zev_sample.h"

namespace {

std::vector<char> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void step(int frames, float frameStep = 1.0f) {
    for (int i = 0; i < frames; ++i) updateMusic(frameStep);
}

// Sound started on the dummy audio driver, with the game's data in the working directory.
class MusicFader : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setErrorMode(true);
        ASSERT_TRUE(initSound());
        ASSERT_TRUE(SDLMikMod_IsReady());
        setSoundEnabled(1);
        setMusicEnabled(1);
        setMusicLooping(0);
    }
    void TearDown() override {
        stopMusic();
        shutdownSound();
    }
    // Starts `track` and fades it fully in.
    void playing(int track) {
        startTrack(track);
        step(124);
        ASSERT_EQ(musicState(), MusicPlaying);
    }
};

TEST_F(MusicFader, FadeInTakes124StepsOfOneAndNeverPasses31) {
    startTrack(0);
    ASSERT_NE(currentModule(), nullptr);
    EXPECT_EQ(currentTrack(), 0);
    EXPECT_EQ(musicState(), MusicFadingIn);
    EXPECT_EQ(musicVolume(), 0.0f);
    for (int i = 1; i < 124; ++i) {
        updateMusic(1.0f);
        ASSERT_EQ(musicState(), MusicFadingIn) << "step " << i;
        ASSERT_FLOAT_EQ(musicVolume(), 0.25f * i);
        ASSERT_EQ(currentModule()->module->volume, static_cast<int>(0.25f * i));
    }
    updateMusic(1.0f);
    EXPECT_EQ(musicState(), MusicPlaying);
    EXPECT_EQ(musicVolume(), 31.0f);
    step(50, 3.0f);
    EXPECT_EQ(musicVolume(), 31.0f);
    EXPECT_EQ(currentModule()->module->volume, 31);
}

TEST_F(MusicFader, LargeFrameStepsFadeFasterButLandExactly) {
    startTrack(0);
    step(12, 10.0f);
    EXPECT_EQ(musicState(), MusicFadingIn);
    updateMusic(10.0f);
    EXPECT_EQ(musicState(), MusicPlaying);
    EXPECT_EQ(musicVolume(), 31.0f);
}

TEST_F(MusicFader, CrossFadeToSilenceStopsAndDeletesTheModule) {
    playing(0);
    crossFadeMusic(-1);
    EXPECT_EQ(musicState(), MusicFadingOut);
    EXPECT_EQ(musicVolume(), 31.0f);
    step(123);
    EXPECT_EQ(musicState(), MusicFadingOut);
    EXPECT_NE(currentModule(), nullptr);
    updateMusic(1.0f);
    EXPECT_EQ(musicState(), MusicSilent);
    EXPECT_EQ(currentModule(), nullptr);
    EXPECT_EQ(musicVolume(), 0.0f);
    step(10);  // nothing left to fade or delete
    EXPECT_EQ(currentModule(), nullptr);
}

TEST_F(MusicFader, CrossFadeToAnotherTrackFadesOutThenStartsItFadingIn) {
    playing(0);
    ZevModule* menu = currentModule();
    crossFadeMusic(1);
    EXPECT_EQ(nextTrack(), 1);
    step(123);
    EXPECT_EQ(currentModule(), menu);
    updateMusic(1.0f);
    EXPECT_EQ(currentTrack(), 1);
    EXPECT_EQ(nextTrack(), -1);
    EXPECT_EQ(musicState(), MusicFadingIn);
    EXPECT_EQ(musicVolume(), 0.0f);
    ASSERT_NE(currentModule(), nullptr);
    EXPECT_EQ(currentModule()->position(), 0);
    step(124);
    EXPECT_EQ(musicState(), MusicPlaying);
}

TEST_F(MusicFader, LoopingTrackRestartsThroughAFadeAtItsLastPosition) {
    setMusicLooping(1);
    playing(1);
    ZevModule* module = currentModule();
    ASSERT_GT(module->length(), 2);
    module->setPosition(module->length() - 2);
    step(5);
    EXPECT_EQ(musicState(), MusicPlaying) << "only the last position starts the fade";
    module->setPosition(module->length() - 1);
    updateMusic(1.0f);
    EXPECT_EQ(musicState(), MusicFadingOut);
    EXPECT_EQ(nextTrack(), 1);
    step(124);
    EXPECT_EQ(musicState(), MusicFadingIn);
    EXPECT_EQ(currentTrack(), 1);
    ASSERT_NE(currentModule(), nullptr);
    EXPECT_LT(currentModule()->position(), 2);  // from its beginning (the mixer may have moved on a little)
}

TEST_F(MusicFader, WithoutLoopingTheLastPositionJustPlaysOn) {
    playing(0);
    currentModule()->setPosition(currentModule()->length() - 1);
    step(20);
    EXPECT_EQ(musicState(), MusicPlaying);
    EXPECT_EQ(currentModule()->module->wrap, 1);
}

TEST_F(MusicFader, MusicSwitchedOffStaysSilentUntilTheNextTrackStart) {
    setMusicEnabled(0);
    startTrack(0);
    ASSERT_NE(currentModule(), nullptr);  // loaded, but kept at volume 0
    EXPECT_EQ(musicState(), MusicSilent);
    step(200);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(currentModule()->module->volume, 0);
    crossFadeMusic(1);  // ignored while music is off
    EXPECT_EQ(musicState(), MusicSilent);
    setMusicEnabled(1);
    step(200);
    EXPECT_EQ(musicState(), MusicSilent);
    EXPECT_EQ(currentModule()->module->volume, 0);
    // The next cross-fade brings the music in, without first jumping up to full volume.
    crossFadeMusic(1);
    EXPECT_EQ(musicVolume(), 0.0f);
    EXPECT_EQ(currentModule()->module->volume, 0);
    updateMusic(1.0f);
    EXPECT_EQ(currentTrack(), 1);
    EXPECT_EQ(musicState(), MusicFadingIn);
}

TEST_F(MusicFader, SwitchingMusicOffMidFadeSilencesAtOnce) {
    startTrack(0);
    step(60);
    setMusicEnabled(0);
    EXPECT_EQ(musicState(), MusicSilent);
    updateMusic(1.0f);
    EXPECT_EQ(currentModule()->module->volume, 0);
}

TEST_F(MusicFader, PauseRewindsAndResumeComesBackAtFullVolume) {
    playing(0);
    currentModule()->setPosition(3);
    pauseMusic();
    EXPECT_EQ(musicState(), MusicSilent);
    EXPECT_EQ(currentModule()->playing, 0);
    EXPECT_EQ(currentModule()->position(), 0);
    step(5);
    resumeMusic();
    EXPECT_EQ(musicState(), MusicPlaying);
    EXPECT_EQ(currentModule()->playing, 1);
    updateMusic(1.0f);
    EXPECT_EQ(currentModule()->module->volume, 31);
}

TEST_F(MusicFader, StopMusicDeletesTheModuleInAnyState) {
    startTrack(2);
    step(30);
    stopMusic();
    EXPECT_EQ(currentModule(), nullptr);
    EXPECT_EQ(musicState(), MusicSilent);
    crossFadeMusic(3);
    step(124);
    EXPECT_EQ(currentTrack(), 3);
    EXPECT_NE(currentModule(), nullptr);
}

TEST_F(MusicFader, EveryTrackAndEffectLoadsAndEffectsAreSubSecondOrShort) {
    for (int track = 0; track <= 4; ++track) {
        startTrack(track);
        ASSERT_NE(currentModule(), nullptr) << track;
        EXPECT_GT(currentModule()->length(), 3);
    }
    ZevSample sample;
    ASSERT_TRUE(sample.load("data/sfx/levelok.wav"));
    EXPECT_EQ(sample.sample->panning, 128);
    EXPECT_GT(sample.duration(), 1.0f);
    EXPECT_LT(sample.duration(), 2.5f);
    for (int i = 0; i < SampleCount; ++i) playSample(i);
    playSample(-1);
    playSample(SampleCount);  // out of range: ignored
}

// Streams as the file layer hands them out, archive entries included (memory streams).
TEST_F(MusicFader, ModulesAndSamplesLoadFromMemoryStreamsAndRejectDamagedOnes) {
    std::vector<char> module = readFile("data/sfx/musicjeu1.zik");
    std::vector<char> wave = readFile("data/sfx/clic.wav");
    ASSERT_GT(module.size(), 1000u);
    ASSERT_GT(wave.size(), 100u);
    SDL_RWops* stream = SDL_RWFromMem(module.data(), static_cast<int>(module.size()));
    MODULE* loaded = SDLMikMod_LoadModuleRW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(loaded, nullptr);
    EXPECT_GT(loaded->numpos, 3);
    Player_Free(loaded);
    stream = SDL_RWFromMem(wave.data(), static_cast<int>(wave.size()));
    SAMPLE* sample = SDLMikMod_LoadSampleRW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->length, (wave.size() - 44) / 2);
    Sample_Free(sample);

    struct Case {
        const char* name;
        std::vector<char> bytes;
        bool isModule;
    };
    std::vector<char> garbage(4000, 'x');
    Case cases[] = {
        {"truncated module", std::vector<char>(module.begin(), module.begin() + module.size() / 3), true},
        {"module header only", std::vector<char>(module.begin(), module.begin() + 60), true},
        {"not a module", garbage, true},
        {"empty module", {}, true},
        {"wave header only", std::vector<char>(wave.begin(), wave.begin() + 30), false},
        {"not a wave", garbage, false},
    };
    for (Case& c : cases) {
        char none = 0;
        SDL_RWops* s = SDL_RWFromMem(c.bytes.empty() ? &none : c.bytes.data(), static_cast<int>(c.bytes.size()));
        if (c.isModule) {
            MODULE* m = SDLMikMod_LoadModuleRW(s);
            EXPECT_EQ(m, nullptr) << c.name;
            if (m) Player_Free(m);
        } else {
            SAMPLE* m = SDLMikMod_LoadSampleRW(s);
            EXPECT_EQ(m, nullptr) << c.name;
            if (m) Sample_Free(m);
        }
        SDL_RWclose(s);
    }
}

// A WAV whose data chunk is shorter than its header says: the library returns a sample with the
// handle -1, which crashed the mixer as soon as it played. It is refused with the loader's
// message, the sample loaded before stays, and mixing goes on.
TEST_F(MusicFader, AWaveShorterThanItsHeaderSaysIsRefusedAndTheOldSampleStays) {
    std::vector<char> wave = readFile("data/sfx/clic.wav");
    ASSERT_GT(wave.size(), 1000u);
    std::vector<char> cut(wave.begin(), wave.begin() + 44 + (wave.size() - 44) / 2);
    SDL_RWops* s = SDL_RWFromMem(cut.data(), static_cast<int>(cut.size()));
    SAMPLE* direct = SDLMikMod_LoadSampleRW(s);
    SDL_RWclose(s);
    EXPECT_EQ(direct, nullptr) << "a sample without a valid handle is not handed out";
    if (direct) {
        EXPECT_GE(direct->handle, 0);
        if (direct->handle >= 0) Sample_Free(direct);
    }

    char dir[] = "/tmp/qvwav-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/short.wav";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(cut.data(), static_cast<std::streamsize>(cut.size()));
    }
    ZevSample sample;
    ASSERT_TRUE(sample.load("data/sfx/clic.wav"));
    SAMPLE* before = sample.sample;
    setErrorMode(false);
    EXPECT_FALSE(sample.load(path.c_str()));
    EXPECT_TRUE(errorReported()) << "\"Couldn't Load Sample\" through the reporter";
    setErrorMode(true);
    EXPECT_EQ(sample.sample, before) << "the sample loaded before stays";
    sample.play();
    std::vector<char> mixed(8192);
    {
        AudioLock lock;
        VC_WriteBytes(reinterpret_cast<SBYTE*>(mixed.data()), static_cast<ULONG>(mixed.size()));
    }
    std::remove(path.c_str());
    rmdir(dir);
}

// The mixer reads a sample through the voices that play it: a sample replaced or freed while
// it still plays must have those voices stopped first (the fuzzer found the mixer reading a
// freed, then reused, sample slot past its end).
TEST_F(MusicFader, ASampleIsNeverFreedUnderAVoiceThatPlaysIt) {
    auto anyEffectVoicePlays = [] {
        for (int v = 0; v < 4; ++v)
            if (!Voice_Stopped(static_cast<SBYTE>(v))) return true;
        return false;
    };
    std::vector<char> mixed(4096);
    auto mix = [&] {
        AudioLock lock;
        VC_WriteBytes(reinterpret_cast<SBYTE*>(mixed.data()), static_cast<ULONG>(mixed.size()));
    };
    {
        ZevSample sample;
        ASSERT_TRUE(sample.load("data/sfx/levelok.wav"));  // about 1.7 s long
        sample.play();
        sample.play();
        mix();
        EXPECT_TRUE(anyEffectVoicePlays());
        ASSERT_TRUE(sample.load("data/sfx/clic.wav"));
        EXPECT_FALSE(anyEffectVoicePlays()) << "the voices of the replaced sample are stopped";
        mix();
        sample.play();
        mix();
        EXPECT_TRUE(anyEffectVoicePlays());
    }
    EXPECT_FALSE(anyEffectVoicePlays()) << "the voices of a destroyed sample are stopped";
    mix();
}

// A WAV chunk whose length is 2^31 or more: the loader skips it by seeking that far ahead. The
// offset was cut to SDL's int and became a step backwards; a memory stream (an archive entry)
// clamped it at its start and the loader went round the file for ever. Now the load ends at
// once (the alarm ends the test program if it does not).
TEST_F(MusicFader, AChunkLongerThan2GiBEndsTheLoadInsteadOfLoopingForEver) {
    std::vector<char> wave = readFile("data/sfx/clic.wav");
    ASSERT_GT(wave.size(), 100u);
    const unsigned char chunk[8] = {'j', 'u', 'n', 'k', 0x3A, 0xF7, 0x8C, 0xF8};  // length 0xF88CF73A
    for (size_t at : {size_t(12), wave.size()}) {
        std::vector<char> bytes(wave.begin(), wave.begin() + static_cast<long>(at));
        bytes.insert(bytes.end(), chunk, chunk + 8);
        bytes.insert(bytes.end(), wave.begin() + static_cast<long>(at), wave.end());
        // The RIFF length points at the long chunk, so that a step back to the start of the
        // stream leads straight to it again (as in the file the fuzzer found).
        uint32_t riff = static_cast<uint32_t>(at - 8);
        for (int k = 0; k < 4; ++k) bytes[4 + k] = static_cast<char>((riff >> (8 * k)) & 0xFF);
        alarm(20);
        SDL_RWops* s = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        SAMPLE* sample = SDLMikMod_LoadSampleRW(s);
        SDL_RWclose(s);
        alarm(0);
        if (sample) {
            EXPECT_GE(sample->handle, 0);
            Sample_Free(sample);
        }
    }
}

// The library's WAV loader trusts the format chunk: no channels divided by zero inside it (the
// fuzzer found it), and depths it does not know came out as noise. Such files are refused before
// the library sees them; what the game ships (PCM mono 16-bit) and 8-bit mono still load.
TEST_F(MusicFader, AWaveTheLibraryCannotReadIsRefusedBeforeItReachesIt) {
    std::vector<char> wave = readFile("data/sfx/clic.wav");
    ASSERT_GT(wave.size(), 100u);
    ASSERT_EQ(std::string(wave.begin() + 12, wave.begin() + 16), "fmt ");
    auto load = [](std::vector<char> bytes) {
        SDL_RWops* s = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
        SAMPLE* sample = SDLMikMod_LoadSampleRW(s);
        SDL_RWclose(s);
        bool loaded = sample != nullptr;
        if (sample) Sample_Free(sample);
        return loaded;
    };
    auto with = [&](size_t offset, unsigned value, int bytes) {
        std::vector<char> copy = wave;
        for (int k = 0; k < bytes; ++k) copy[20 + offset + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
        return copy;
    };
    EXPECT_TRUE(load(wave));
    EXPECT_FALSE(load(with(2, 0, 2))) << "no channels";
    EXPECT_FALSE(load(with(2, 2, 2))) << "stereo";
    EXPECT_FALSE(load(with(14, 24, 2))) << "24 bits";
    EXPECT_FALSE(load(with(0, 3, 2))) << "floating point";
    EXPECT_FALSE(load(with(4, 0, 4))) << "no sample rate";
    std::vector<char> noData = wave;
    noData[36] = 'D';
    EXPECT_FALSE(load(noData)) << "no data chunk";
    std::vector<char> eight = with(14, 8, 2);
    EXPECT_TRUE(load(eight)) << "8-bit mono";
}

// With the fatal reporter switched off the failures become visible instead of ending the run.
TEST_F(MusicFader, MissingFilesGoThroughTheFatalReporter) {
    setErrorMode(false);
    ZevModule module;
    EXPECT_FALSE(module.load("data/sfx/nothere.zik"));
    EXPECT_TRUE(errorReported());
    clearErrorReported();
    EXPECT_FALSE(module.load("data/sfx/clic.wav"));  // a file the library refuses
    EXPECT_TRUE(errorReported());
    clearErrorReported();
    ZevSample sample;
    EXPECT_FALSE(sample.load("data/sfx/nothere.wav"));
    EXPECT_TRUE(errorReported());
    sample.play();  // nothing loaded: nothing happens
    setErrorMode(true);
}

// The shipped effects: 16-bit mono PCM, clearly audible, never clipped, no click at either end.
TEST(EffectFiles, AreAudibleUnclippedAndStartAndEndQuietly) {
    const char* names[SampleCount] = {"menuchoix", "menuclic", "clic", "impsell", "levelok", "oneword", "back"};
    for (const char* name : names) {
        std::string path = std::string("data/sfx/") + name + ".wav";
        std::vector<char> bytes = readFile(path.c_str());
        ASSERT_GT(bytes.size(), 44u + 200u) << path;
        auto u16 = [&](size_t at) { return (unsigned char)bytes[at] | (unsigned char)bytes[at + 1] << 8; };
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        EXPECT_EQ(u16(22), 1) << path << ": mono";
        EXPECT_EQ(u16(34), 16) << path << ": 16-bit";
        std::vector<int16_t> pcm((bytes.size() - 44) / 2);
        std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 32767 / 3) << path;
        EXPECT_LT(peak, 32000) << path;
        EXPECT_LT(std::abs(int(pcm.front())), 300) << path;
        EXPECT_LT(std::abs(int(pcm.back())), 30) << path;
    }
}

TEST(SoundWithoutDevice, EverythingIsSilentAndNothingFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(initSound());
    EXPECT_FALSE(SDLMikMod_IsReady());
    setSoundEnabled(1);
    setMusicEnabled(1);
    setMusicLooping(1);
    startTrack(0);
    EXPECT_EQ(currentModule(), nullptr);
    crossFadeMusic(1);
    for (int i = 0; i < SampleCount; ++i) playSample(i);
    pauseMusic();
    resumeMusic();
    step(200);
    stopMusic();
    EXPECT_EQ(musicState(), MusicSilent);
    shutdownSound();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SoundBeforeStart, PlaySampleIsHarmlessBeforeInit) {
    EXPECT_FALSE(SDLMikMod_IsReady());
    setSoundEnabled(1);
    playSample(SampleBlockLands);
    updateMusic(1.0f);
    setSoundEnabled(0);
}

}  // namespace
