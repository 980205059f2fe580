// "zip:" archive entries through both services, openReadStream and resolveFilePath,
// for every entry the fuzzed archive lists. An entry either service accepts is within the size
// cap and reads the same through both; an entry that is refused leaves no partial file, and
// the temporary file keeps what the last good extraction put there.
#include <SDL/SDL.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>

#include "app/base/file_access.h"
#include "fuzz_support.h"

namespace {

std::string streamContents(SDL_RWops* rw) {
    std::string out;
    char buffer[65536];
    int n;
    while ((n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    SDL_RWclose(rw);
    return out;
}

std::string fileContents(const std::string& path) {
    std::vector<uint8_t> data = fuzz::readFile(path);
    return std::string(data.begin(), data.end());
}

std::string lastGood;  // what SDL.tmp holds

// An archive of real game files, deflated or stored, for the seeds.
void makeSeedArchive(const char* name, const std::vector<std::pair<std::string, std::string>>& files, int method) {
    zipFile zip = zipOpen(name, APPEND_STATUS_CREATE);
    if (!zip) std::abort();
    for (const auto& [entry, source] : files) {
        std::vector<uint8_t> bytes = fuzz::readFile(fuzz::gameDirectory() + "/" + source);
        if (bytes.empty()) std::abort();
        zipOpenNewFileInZip(zip, entry.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method,
                            method ? Z_BEST_COMPRESSION : 0);
        zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    fuzz::addSeed(name, fuzz::readFile(name));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    fuzz::makeDirectories("data");
    if (privateTempDirectory().empty()) std::abort();
    makeSeedArchive("texts.zip", {{"data/font.ini", "data/font.ini"}, {"gfx/theme1/theme.ini", "data/gfx/theme1/theme.ini"}},
                    Z_DEFLATED);
    makeSeedArchive("level.zip", {{"level/english.lvl", "data/level/english.lvl"}}, Z_DEFLATED);
    makeSeedArchive("stored.zip", {{"sfx/menuchoix.wav", "data/sfx/menuchoix.wav"}, {"config.ini", "config.ini"}}, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("data/fuzzed.zip", data, size);
    std::vector<std::string> entries;
    if (unzFile zip = unzOpen("data/fuzzed.zip")) {
        for (int status = unzGoToFirstFile(zip); status == UNZ_OK && entries.size() < 8; status = unzGoToNextFile(zip)) {
            char name[512];
            unz_file_info info;
            if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
            entries.push_back(name);
        }
        unzClose(zip);
    }
    entries.push_back("absent entry");
    const std::string tempFile = privateTempDirectory() + "/SDL.tmp";
    for (const std::string& entry : entries) {
        // An entry name that is also a path here would be read as the loose file instead; a
        // comma cannot be addressed (the path splits at its last comma).
        if (entry.empty() || entry.find(',') != std::string::npos || entry.find('\0') != std::string::npos) continue;
        std::string loose = entry;
        for (char& c : loose)
            if (c == '\\') c = '/';
        if (FILE* f = std::fopen(loose.c_str(), "rb")) {
            std::fclose(f);
            continue;
        }
        std::string path = "zip:data/fuzzed.zip," + entry;
        SDL_RWops* rw = openReadStream(path.c_str());
        bool streamed = rw != nullptr;
        std::string viaStream = rw ? streamContents(rw) : std::string();
        if (streamed) QV_CHECK(viaStream.size() <= MaxArchiveEntryBytes, "a streamed entry is within the cap");

        std::string resolved;
        bool extracted = resolveFilePath(path.c_str(), resolved);
        QV_CHECK(streamed == extracted, "both services accept or refuse the same entry");
        if (extracted) {
            QV_CHECK(resolved == tempFile, "an entry is extracted to the temporary file");
            lastGood = fileContents(resolved);
            QV_CHECK(lastGood.size() <= MaxArchiveEntryBytes, "an extracted entry is within the cap");
            if (streamed) QV_CHECK(lastGood == viaStream, "both services read the same bytes");
        } else {
            QV_CHECK(fileContents(tempFile) == lastGood, "a refused extraction leaves the last good one");
        }
        std::vector<std::string> left = fuzz::listDirectory(privateTempDirectory());
        QV_CHECK(left.empty() || (left.size() == 1 && left[0] == "SDL.tmp"), "no partial file is left behind");
    }
    return 0;
}
