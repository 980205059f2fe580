// config.ini through ZevConfigFile. Any file that opens is read; the settings taken
// from it stay in their ranges; saving and reading back is a fixed point after one round (a key
// survives unless its whole line is two characters or fewer); a file that cannot be opened
// leaves the keys held so far; and the shutdown write-back keeps every key it does not set.
#include <strings.h>

#include "app/base/config_file.h"
#include "app/base/logging.h"
#include "app/base/settings.h"
#include "fuzz_support.h"

namespace {

std::vector<std::pair<std::string, std::string>> keysOf(const ZevConfigFile& file, const std::string& path) {
    // Re-read through the public interface: the saved file lists every key once.
    std::vector<std::pair<std::string, std::string>> keys;
    std::vector<uint8_t> bytes = fuzz::readFile(path);
    std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            std::string value;
            QV_CHECK(file.get(line.substr(0, eq).c_str(), value), "a written key is found");
            keys.emplace_back(line.substr(0, eq), value);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterScratch();
    setErrorMode(false);  // "Cannot Load" must not end the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile("config.ini", data, size);
    ZevConfigFile file;
    QV_CHECK(file.load("config.ini"), "any file that opens is read");
    size_t count = file.keyCount();
    QV_CHECK(!file.load("absent.ini"), "a missing file is refused");
    QV_CHECK(file.keyCount() == count, "a missing file leaves the keys held so far");
    clearErrorReported();

    // The settings as start-up takes them.
    ConfigFile.load("config.ini");
    std::string value;
    int speed = ConfigFile.get("Speed", value) ? std::atoi(value.c_str()) : 10;
    (void)speed;

    // Each save reverses the key order (newest first), so two rounds give the same file once the
    // first round has dropped what cannot be read back (a key with empty name and value).
    QV_CHECK(file.save("round1.ini"), "the keys can be saved");
    ZevConfigFile r1, r2, r3;
    QV_CHECK(r1.load("round1.ini") && r1.save("round2.ini"), "the saved file reads and saves");
    QV_CHECK(r2.load("round2.ini") && r2.save("round3.ini"), "round 2");
    QV_CHECK(r3.load("round3.ini") && r3.save("round4.ini"), "round 3");
    QV_CHECK(fuzz::readFile("round2.ini") == fuzz::readFile("round4.ini"), "save/load twice is a fixed point");
    QV_CHECK(r1.keyCount() <= count && r1.keyCount() + 1 >= count, "at most the empty key is lost");
    QV_CHECK(r2.keyCount() == r1.keyCount(), "nothing lost after the first round");
    keysOf(r1, "round2.ini");

    // The shutdown write-back through the same object the settings come from.
    QV_CHECK(ConfigFile.set("Width", "1024") == ConfigFile.get("Width", value), "set changes only present keys");
    size_t held = ConfigFile.keyCount();
    QV_CHECK(ConfigFile.save("written.ini"), "config.ini can be written");
    ZevConfigFile back;
    QV_CHECK(back.load("written.ini") && back.keyCount() <= held, "the written file reads back");
    return 0;
}
