// qv_music: builds the game's music modules and effects, and renders them for listening.
//   qv_music song SONG OUT.zik          arrange a .song file into a module
//   qv_music effect NAME OUT.wav        synthesize one of the seven effects
//   qv_music render OUT.wav SECONDS MODULE [options]
//        mixes like the game does (44100 Hz, 16-bit stereo, music at volume 31):
//        --volume V      player volume instead of 31
//        --position P    start at song position P
//        --effect WAV T  play an effect T seconds in (repeatable)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "effects.h"
#include "song.h"
#include "sound/sdl_mikmod.h"

namespace {

// Instrument samples are synthesized at C-4 = 33452 Hz (two octaves above the player's base).
const double InstrumentRate = 8363.0 * 4.0;
const int EffectRate = 44100;
const int MixRate = 44100;

bool writeFile(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "qv_music: cannot write %s\n", path);
        return false;
    }
    return true;
}

int song(const char* in, const char* out) {
    XmModule module;
    std::vector<uint8_t> bytes;
    if (!buildSong(in, InstrumentRate, module) || !writeXm(module, bytes)) return 1;
    return writeFile(out, bytes) ? 0 : 1;
}

int effect(const char* name, const char* out) {
    std::vector<float> data;
    if (!makeEffect(name, EffectRate, data)) {
        std::fprintf(stderr, "qv_music: unknown effect '%s'\n", name);
        return 1;
    }
    return writeFile(out, wavBytes(toPcm(data), EffectRate, 1)) ? 0 : 1;
}

struct Cue {
    SAMPLE* sample;
    double at;
};

int render(int argc, char** argv) {
    if (argc < 5) return 2;
    const char* out = argv[2];
    double seconds = std::atof(argv[3]);
    const char* modulePath = argv[4];
    int volume = 31, position = 0;
    std::vector<std::pair<std::string, double>> cueFiles;
    for (int i = 5; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--volume") && i + 1 < argc) volume = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--position") && i + 1 < argc) position = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--effect") && i + 2 < argc) {
            cueFiles.emplace_back(argv[i + 1], std::atof(argv[i + 2]));
            i += 2;
        } else return 2;
    }
    // The same mixer settings as the game's SDLMikMod_Init(44100, 4096, 4, 3).
    if (!startSoftwareMixer(MixRate, 4, 3)) return 1;
    MODULE* module = nullptr;
    if (std::strcmp(modulePath, "-") != 0) {
        module = Player_Load(const_cast<char*>(modulePath), 64, 0);
        if (!module) {
            std::fprintf(stderr, "qv_music: %s: %s\n", modulePath, MikMod_strerror(MikMod_errno));
            stopSoftwareMixer();
            return 1;
        }
        module->wrap = 1;
        module->initvolume = 0;
        Player_Start(module);
        Player_SetVolume(static_cast<SWORD>(volume));
        if (position) Player_SetPosition(static_cast<UWORD>(position));
    }
    std::vector<Cue> cues;
    for (auto& [file, at] : cueFiles) {
        SAMPLE* s = Sample_Load(const_cast<char*>(file.c_str()));
        if (!s) {
            std::fprintf(stderr, "qv_music: %s: %s\n", file.c_str(), MikMod_strerror(MikMod_errno));
            return 1;
        }
        s->panning = PAN_CENTER;
        s->volume = 63;
        cues.push_back({s, at});
    }
    // Mix in blocks of 1024 frames, like a sound card asking for its next buffer.
    const int block = 1024;
    size_t frames = static_cast<size_t>(seconds * MixRate);
    std::vector<int16_t> pcm(frames * 2);
    for (size_t done = 0; done < frames; done += block) {
        double now = double(done) / MixRate;
        for (Cue& cue : cues)
            if (cue.sample && cue.at <= now) {
                Sample_Play(cue.sample, 0, SFX_CRITICAL);
                cue.at = 1e30;
            }
        size_t n = std::min<size_t>(block, frames - done);
        VC_WriteBytes(reinterpret_cast<SBYTE*>(&pcm[done * 2]), static_cast<ULONG>(n * 4));
    }
    if (module) {
        Player_Stop();
        Player_Free(module);
    }
    for (Cue& cue : cues) Sample_Free(cue.sample);
    stopSoftwareMixer();
    return writeFile(out, wavBytes(pcm, MixRate, 2)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int rc = 2;
    if (argc == 4 && !std::strcmp(argv[1], "song")) rc = song(argv[2], argv[3]);
    else if (argc == 4 && !std::strcmp(argv[1], "effect")) rc = effect(argv[2], argv[3]);
    else if (argc >= 5 && !std::strcmp(argv[1], "render")) rc = render(argc, argv);
    if (rc == 2)
        std::fprintf(stderr, "usage: qv_music song SONG OUT.zik | effect NAME OUT.wav | "
                             "render OUT.wav SECONDS MODULE|- [--volume V] [--position P] [--effect WAV T]...\n");
    return rc;
}
