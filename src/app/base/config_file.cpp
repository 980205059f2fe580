// ZevConfigFile: line rules of the settings files.
#include "app/base/config_file.h"

#include <strings.h>

#include <cstdio>

#include "app/base/file_access.h"
#include "app/base/logging.h"

namespace {

// Reads one line; the terminator ('\n', '\r' or NUL) stays part of it. False at end of file
// with nothing read.
bool readConfigLine(FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n' || c == '\r' || c == '\0') break;
    }
    return !line.empty();
}

}  // namespace

bool ZevConfigFile::load(const char* path) {
    std::string resolved;
    FILE* f = nullptr;
    if (resolveFilePath(path, resolved)) f = std::fopen(resolved.c_str(), "r");
    if (!f) {
        reportError("Cannot Load : %s", path);
        return false;
    }
    keys_.clear();
    lines_.clear();
    std::string line;
    while (readConfigLine(f, line)) {
        bool shortLine = line.size() <= 2;
        while (!line.empty() && static_cast<unsigned char>(line.back()) < 33) line.pop_back();
        size_t eq = line.find('=');
        if (shortLine) continue;
        if (eq == std::string::npos) {
            // Comments and section headers are no keys, but go back into the file where they stood.
            lines_.push_back(Line{false, line});
            continue;
        }
        // A key written twice keeps one entry with the value of its last line, the value the
        // lookups have always seen; saving then writes it once, so it cannot change between runs.
        std::string name = line.substr(0, eq);
        if (Key* known = find(name.c_str())) {
            known->value = line.substr(eq + 1);
        } else {
            keys_.pushFront(Key{name, line.substr(eq + 1)});
            lines_.push_back(Line{true, name});
        }
    }
    std::fclose(f);
    fileName_ = path;
    return true;
}

ZevConfigFile::Key* ZevConfigFile::find(const char* name) const {
    for (Key& key : keys_)
        if (strcasecmp(key.name.c_str(), name) == 0) return &key;
    return nullptr;
}

bool ZevConfigFile::get(const char* name, std::string& value) const {
    const Key* key = find(name);
    if (!key) return false;
    value = key->value;
    return true;
}

bool ZevConfigFile::set(const char* name, const char* value) {
    Key* key = find(name);
    if (!key) return false;
    key->value = value;
    return true;
}

bool ZevConfigFile::save(const char* path) const {
    if (!path) return false;
    // Through a temporary file renamed into place: a write that fails part-way leaves the
    // old file whole.
    return writeFileReplacing(path, [this](FILE* f) {
        for (const Line& line : lines_) {
            const Key* key = line.isKey ? find(line.text.c_str()) : nullptr;
            int written = key ? std::fprintf(f, "%s=%s\n", key->name.c_str(), key->value.c_str())
                              : std::fprintf(f, "%s\n", line.text.c_str());
            if (written < 0) return false;
        }
        return true;
    });
}
