// ZevConfigFile: the key=value reader and writer of config.ini and theme.ini.
#pragma once
#include <string>
#include <vector>

#include "app/base/zev_list.h"

class ZevConfigFile {
public:
    struct Key {
        std::string name;
        std::string value;
    };

    ZevConfigFile() = default;
    virtual ~ZevConfigFile() = default;

    // Resolves `path` (plain or "zip:") and reads its key lines, replacing the keys held so
    // far. A file that cannot be opened goes to the error reporter with "Cannot Load : <path>"
    // (fatal unless the reporter's fatal switch is off, then false).
    bool load(const char* path);
    // Copies the value of the first key named `name` (ignoring case); false when absent.
    bool get(const char* name, std::string& value) const;
    // Replaces the value of an existing key; false and nothing added when the key is absent.
    bool set(const char* name, const char* value);
    // Writes the file back as it was read -- its lines in their order, comment and section lines
    // as they were, each key once (where it first stood) as "name=value" with its current value --
    // to the plain `path`, through a temporary file renamed into place (writeFileReplacing): on
    // failure the old file stays whole. False, with no message, when it cannot be written.
    bool save(const char* path) const;

    const std::string& fileName() const { return fileName_; }
    size_t keyCount() const { return keys_.size(); }

private:
    Key* find(const char* name) const;

    // One line of the file as read: a key (by name) or a line kept as it stood.
    struct Line {
        bool isKey;
        std::string text;
    };

    ZevList<Key> keys_;
    std::vector<Line> lines_;
    std::string fileName_;
};
