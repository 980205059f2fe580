// The player's statistics per level set and level, kept in statistics.zev beside score.zev.
#include "game/statistics.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "app/base/game_paths.h"
#include "game/binary_io.h"

// The table the game shows: the file as last read or written, with every change of this run
// already applied.
StatsTable Statistics;
// The changes made since the last successful saveStatistics; it writes them on top of the file as
// it then stands and empties this table.
StatsTable StatsPending;

namespace {

const char Magic[4] = {'Q', 'V', 'S', 'T'};
// Seven 32-bit fields, then msPlayed as two 32-bit halves: 36 bytes per level.
const size_t LevelBytes = 7 * 4 + 8;
const size_t MaxNameLength = 255;
// The largest file readStatsFile accepts: 12 header bytes (magic, version, set count), and per set
// a 4-byte name length, a name of up to 255 bytes and its levels, then the 4-byte checksum.
const size_t MaxStatsBytes = 12 + MaxStatsSets * (4 + MaxNameLength + StatsLevels * LevelBytes) + 4;

// Missing when the file cannot be opened; Damaged when it exists but cannot be read whole or
// decoded.
enum class FileState { Missing, Read, Damaged };

// The damage found in the file when it was last read has been reported: the write that
// replaces it says nothing more.
bool DamageReported = false;

// Saturates instead of wrapping: for a = 0xFFFFFFF0 and b = 0x20, a exceeds max - b, so the result
// is the maximum.
uint32_t addCapped(uint32_t a, uint32_t b) {
    return a > std::numeric_limits<uint32_t>::max() - b ? std::numeric_limits<uint32_t>::max() : a + b;
}

uint64_t addCapped(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Linear search for the first set with this name; decodeSet refuses repeated names, so a decoded
// table has at most one match.
SetStats* findSet(StatsTable& table, const std::string& set) {
    for (SetStats& s : table.sets)
        if (s.set == set) return &s;
    return nullptr;
}

// The returned reference points into the vector, and a later setFor on the same table may append
// and move it, so hold it only until then.
SetStats& setFor(StatsTable& table, const std::string& set) {
    if (SetStats* s = findSet(table, set)) return *s;
    table.sets.emplace_back();
    table.sets.back().set = set;
    return table.sets.back();
}

// Counters always add. Solve fields change only when `change` holds a solve: bestMoves is taken
// whole when `into` has none yet, else the lower one wins; lastMoves and the par come from the
// latest solve. With 2 solves at best 40 and a change of 1 at 35, the result is 3 solves, best 35,
// last 35.
void mergeLevel(LevelStats& into, const LevelStats& change) {
    into.attempts = addCapped(into.attempts, change.attempts);
    into.hintsUsed = addCapped(into.hintsUsed, change.hintsUsed);
    into.msPlayed = addCapped(into.msPlayed, change.msPlayed);
    if (change.solves == 0) return;
    if (into.solves == 0 || change.bestMoves < into.bestMoves) into.bestMoves = change.bestMoves;
    into.lastMoves = change.lastMoves;
    into.par = change.par;
    into.parProven = change.parProven;
    into.solves = addCapped(into.solves, change.solves);
}

// An empty set name is what currentStatsSet gives when no level set is configured: such changes
// are dropped.
bool validLevel(const std::string& set, int level) { return !set.empty() && level >= 0 && level < StatsLevels; }

// Applies a change of one level to the shown table and to the pending one.
void record(const std::string& set, int level, const LevelStats& change) {
    if (!validLevel(set, level)) return;
    // A one-set table holding only this change, so the same mergeStats serves both targets: the
    // shown table updates at once and the pending one keeps it for the next save.
    StatsTable one;
    SetStats& s = setFor(one, set);
    s.levels[level] = change;
    mergeStats(Statistics, one);
    mergeStats(StatsPending, one);
}

// A name of 1 to 255 bytes with no control byte (below 32, or 127); bytes of 128 and above pass,
// so UTF-8 names are accepted.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > MaxNameLength) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127) return false;
    return true;
}

bool decodeSet(ByteReader& in, StatsTable& table, std::string& error) {
    uint32_t length;
    if (!in.u32(length) || length == 0 || length > MaxNameLength || in.remaining() < length) {
        error = "set " + std::to_string(table.sets.size() + 1) + " has a bad name length";
        return false;
    }
    std::string name(length, '\0');
    in.bytes(&name[0], length);
    if (!validName(name) || findSet(table, name)) {
        error = "set " + std::to_string(table.sets.size() + 1) + " has a bad or repeated name";
        return false;
    }
    SetStats& s = setFor(table, name);
    for (LevelStats& l : s.levels) {
        uint32_t low, high;
        uint32_t* fields[7] = {&l.attempts, &l.solves, &l.bestMoves, &l.lastMoves, &l.par, &l.parProven, &l.hintsUsed};
        for (uint32_t* field : fields)
            if (!in.u32(*field)) return false;
        if (!in.u32(low) || !in.u32(high)) return false;
        // The low half comes first, as encodeStats writes it.
        l.msPlayed = static_cast<uint64_t>(high) << 32 | low;
        // The par mark may only be 0 or 1, as recordSolve makes it.
        if (l.parProven > 1) {
            error = "set " + name + " has a bad par mark";
            return false;
        }
    }
    return true;
}

bool decodeBody(ByteReader& in, StatsTable& table, std::string& error) {
    char magic[4];
    uint32_t version, count;
    if (!in.bytes(magic, 4) || std::memcmp(magic, Magic, 4) != 0) {
        error = "not a statistics file";
        return false;
    }
    // Only this exact version is read; any other makes the file Damaged.
    if (!in.u32(version) || version != StatsVersion) {
        error = "version " + std::to_string(version) + ", this game reads version " + std::to_string(StatsVersion);
        return false;
    }
    if (!in.u32(count) || count > static_cast<uint32_t>(MaxStatsSets)) {
        error = "more level sets than " + std::to_string(MaxStatsSets);
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!decodeSet(in, table, error)) {
            if (error.empty()) error = "file ends inside set " + std::to_string(i + 1);
            return false;
        }
    return true;
}

// The zlib CRC-32 of `data`, started from the value crc32 gives for no data.
uint32_t checksum(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

FileState readStatsFile(StatsTable& table, std::string& error) {
    std::vector<uint8_t> data;
    if (!readWholeFile(statsFilePath(), data, MaxStatsBytes)) {
        // A file that exists but cannot be read whole (too large, a read error) is damaged.
        FILE* f = std::fopen(statsFilePath().c_str(), "rb");
        if (!f) return FileState::Missing;
        std::fclose(f);
        error = "cannot be read whole";
        return FileState::Damaged;
    }
    return decodeStats(data, table, error) ? FileState::Read : FileState::Damaged;
}

// One line naming the file and its fault, and what becomes of it.
void reportDamaged(const char* function, const std::string& error, const char* outcome) {
    std::fprintf(stderr, "%s: %s: %s; %s\n", function, statsFilePath().c_str(), error.c_str(), outcome);
}

}  // namespace

std::string statsFilePath() { return gameFilePath("statistics.zev"); }

// Null when the level is outside 0..StatsLevels-1 or the set is not in the table.
const LevelStats* findLevelStats(const StatsTable& table, const std::string& set, int level) {
    if (level < 0 || level >= StatsLevels) return nullptr;
    for (const SetStats& s : table.sets)
        if (s.set == set) return &s.levels[level];
    return nullptr;
}

// Sets new to `into` are appended after the existing ones; levels with nothing in them add zero
// and skip the solve fields.
void mergeStats(StatsTable& into, const StatsTable& change) {
    for (const SetStats& c : change.sets) {
        SetStats& s = setFor(into, c.set);
        for (int i = 0; i < StatsLevels; ++i) mergeLevel(s.levels[i], c.levels[i]);
    }
}

void recordAttempt(const std::string& set, int level) {
    LevelStats change;
    change.attempts = 1;
    record(set, level, change);
}

void recordSolve(const std::string& set, int level, uint32_t moves, uint32_t par, bool parProven) {
    LevelStats change;
    change.solves = 1;
    change.bestMoves = change.lastMoves = moves;
    change.par = par;
    // The proven mark is kept only with a known par: par 0 with parProven true stores 0.
    change.parProven = par > 0 && parProven ? 1 : 0;
    record(set, level, change);
}

void recordHints(const std::string& set, int level, uint32_t hints) {
    LevelStats change;
    change.hintsUsed = hints;
    record(set, level, change);
}

void recordPlayTime(const std::string& set, int level, uint32_t ms) {
    LevelStats change;
    change.msPlayed = ms;
    record(set, level, change);
}

// The layout decodeStats reads, with the checksum taken over every byte written before it.
std::vector<uint8_t> encodeStats(const StatsTable& table) {
    std::vector<uint8_t> data;
    ByteWriter out(data);
    out.bytes(Magic, 4);
    out.u32(StatsVersion);
    out.u32(static_cast<uint32_t>(table.sets.size()));
    for (const SetStats& s : table.sets) {
        out.u32(static_cast<uint32_t>(s.set.size()));
        out.bytes(s.set.data(), s.set.size());
        for (const LevelStats& l : s.levels) {
            for (uint32_t v : {l.attempts, l.solves, l.bestMoves, l.lastMoves, l.par, l.parProven, l.hintsUsed}) out.u32(v);
            out.u32(static_cast<uint32_t>(l.msPlayed & 0xFFFFFFFFu));
            out.u32(static_cast<uint32_t>(l.msPlayed >> 32));
        }
    }
    out.u32(checksum(data.data(), data.size()));
    return data;
}

// 16 bytes is the smallest valid file: magic, version, a set count of zero and the checksum. The
// checksum is checked before the body is decoded, and any failure leaves the table empty.
bool decodeStats(const std::vector<uint8_t>& data, StatsTable& table, std::string& error) {
    table = StatsTable();
    error.clear();
    if (data.size() < 16) {
        error = "file is shorter than its header";
        return false;
    }
    size_t body = data.size() - 4;
    ByteReader tail(data.data() + body, 4);
    uint32_t stored;
    tail.u32(stored);
    bool ok = stored == checksum(data.data(), body);
    if (!ok) error = "checksum does not match";
    ByteReader in(data.data(), body);
    ok = ok && decodeBody(in, table, error);
    if (ok && in.remaining() != 0) {
        error = std::to_string(in.remaining()) + " bytes after the last set";
        ok = false;
    }
    if (!ok) table = StatsTable();
    return ok;
}

// Both tables are cleared, so changes not yet saved are dropped. A damaged file is reported here
// and marked, so the next save replaces it without a second report.
void loadStatistics() {
    clearStatistics();
    std::string error;
    DamageReported = readStatsFile(Statistics, error) == FileState::Damaged;
    if (DamageReported) reportDamaged("loadStatistics", error, "the statistics start afresh");
}

// Takes up what the file now holds, perhaps written by another copy of the game, with this run's
// unsaved changes put back on top; a missing or damaged file leaves the shown table as it is.
void refreshStatistics() {
    StatsTable fresh;
    std::string error;
    if (readStatsFile(fresh, error) != FileState::Read) return;
    mergeStats(fresh, StatsPending);
    Statistics = fresh;
}

// When the file is damaged, the shown table is written, since it holds what was last read plus
// every change. If the write fails, the pending changes stay for the next attempt.
bool saveStatistics() {
    if (StatsPending.sets.empty()) return true;
    StatsTable merged;
    std::string error;
    switch (readStatsFile(merged, error)) {
    case FileState::Read: mergeStats(merged, StatsPending); break;
    case FileState::Missing: merged = StatsPending; break;
    case FileState::Damaged:
        if (!DamageReported) reportDamaged("saveStatistics", error, "written afresh");
        merged = Statistics;
        break;
    }
    if (!writeWholeFile(statsFilePath(), encodeStats(merged))) {
        std::fprintf(stderr, "saveStatistics: %s: cannot be written\n", statsFilePath().c_str());
        return false;
    }
    Statistics = merged;
    StatsPending = StatsTable();
    DamageReported = false;
    return true;
}

// Empties the shown and pending tables; the file is left as it is.
void clearStatistics() {
    Statistics = StatsTable();
    StatsPending = StatsTable();
}
