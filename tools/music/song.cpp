// Parsing .song files and arranging their sections into module patterns.
#include "song.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Picks which Arranger routine writes a voice's notes and how many module channels parseVoice
// gives it.
enum class VoiceKind { Melody, Chords, Arp, Bass, Drum };

// One voice declaration; firstChannel and tracks mark a run of module channels, handed out in
// declaration order.
struct Voice {
    std::string name;
    VoiceKind kind = VoiceKind::Melody;
    int instrument = 0;     // 1-based module instrument
    // Only chord and arpeggio voices keep this; parseVoice forces it to 1 for the other kinds.
    int channels = 1;       // notes sounding together (chords) or ringing on (arpeggios)
    int tracks = 1;         // module channels used
    int firstChannel = 0;
    // With parsePitch numbering, the defaults are c4 (4*12 = 48) and c6 (6*12 = 72).
    int low = 48, high = 72; // pitch range, semitones from C-0
    int volume = 48;
};

struct Chord {
    int root = 0;               // pitch class
    int bass = 0;               // pitch class of the bass note
    // Steps may pass the octave (add9 uses 14, 13 uses 21); users reduce them modulo 12 when
    // comparing pitch classes.
    std::vector<int> intervals; // above the root
};

// The notes of one voice in one section; text gathers every source line given for that voice
// there.
struct Line {
    std::string text;
    int volume = -1;  // -1: the voice's own volume
    // The last source line appended, so arrangement errors point at the end of the voice's text.
    int lineNumber = 0;
};

// A section declared "from" an earlier one starts as a full copy of it, so its chords, bars and
// lines are inherited until overwritten.
struct Section {
    std::string name;
    int bars = 4;
    std::vector<std::vector<Chord>> chords;  // per bar
    std::map<std::string, Line> lines;
    // Lets the first line of a voice in a derived section replace the inherited text instead of
    // appending to it.
    std::set<std::string> written;           // voices given in this section (not inherited)
};

// The parsed file; instrumentOrder fixes the 1-based instrument numbers, and channels counts the
// module channels taken by voices so far.
struct Song {
    std::string title;
    int tempo = 100;
    int meter = 4;
    int swing = 0;
    // Instrument id mapped to its preset name and its (vol, pan) pair, which default to 64 and
    // 128.
    std::map<std::string, std::pair<std::string, std::pair<int, int>>> instrumentDecls;
    std::vector<std::string> instrumentOrder;
    std::vector<Voice> voices;
    std::map<std::string, Section> sections;
    std::vector<std::string> order;
    int channels = 0;
};

// fail prints the path and current line and always returns false, so callers can write "return
// parser.fail(...)".
struct Parser {
    const char* path;
    int lineNumber = 0;
    bool fail(const std::string& what) const {
        std::fprintf(stderr, "buildSong: %s:%d: %s\n", path, lineNumber, what.c_str());
        return false;
    }
};

int pitchClass(char letter) {
    // Indexed by letter - 'A', so the letter must already be an uppercase A..G; both callers check
    // this first.
    static const int classes[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return classes[letter - 'A'];
}

// "c#5" / "Bb3" -> semitones from C-0; -1 when not a note.
int parsePitch(const std::string& text) {
    if (text.size() < 2) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = pitchClass(letter);
    size_t i = 1;
    // A flat can go below C: "Cb4" gives pc -1 and 4*12 - 1 = 47, the same pitch as B3.
    if (text[i] == '#') pc += 1, ++i;
    else if (text[i] == 'b') pc -= 1, ++i;
    // Exactly one octave digit must remain; "c#5" gives 5*12 + 1 = 61, while "c10" or "c#" are
    // rejected.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    return (text[i] - '0') * 12 + pc;
}

bool parseChord(const std::string& text, Chord& chord) {
    // Keyed by the text after root and accidental, so "Cm7" looks up "m7" and a bare "C" looks up
    // "".
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},      {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"m7b5", {0, 3, 6, 10}},    {"dim", {0, 3, 6}},         {"dim7", {0, 3, 6, 9}},
        {"aug", {0, 4, 8}},       {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},        {"7sus4", {0, 5, 7, 10}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},       {"add9", {0, 4, 7, 14}},    {"madd9", {0, 3, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"7b9", {0, 4, 7, 10, 13}},
        {"13", {0, 4, 10, 14, 21}}, {"69", {0, 4, 7, 9, 14}}, {"m11", {0, 3, 7, 10, 14, 17}},
    };
    // Unlike parsePitch, the root letter must be uppercase.
    if (text.empty() || text[0] < 'A' || text[0] > 'G') return false;
    size_t i = 1;
    int root = pitchClass(text[0]);
    if (i < text.size() && text[i] == '#') root += 1, ++i;
    else if (i < text.size() && text[i] == 'b') root -= 1, ++i;
    std::string rest = text.substr(i), bass;
    size_t slash = rest.find('/');
    // "Am7/G" leaves rest = "m7" and bass = "G".
    if (slash != std::string::npos) bass = rest.substr(slash + 1), rest = rest.substr(0, slash);
    auto quality = qualities.find(rest);
    if (quality == qualities.end()) return false;
    // Adding 12 first keeps flats of C in range: Cb gives -1, stored as 11.
    chord.root = (root + 12) % 12;
    chord.intervals = quality->second;
    chord.bass = chord.root;
    if (!bass.empty()) {
        if (bass[0] < 'A' || bass[0] > 'G') return false;
        int b = pitchClass(bass[0]);
        // Only the character after the bass letter is read: "C/Bb" gives 11 - 1 = 10.
        if (bass.size() > 1) b += bass[1] == '#' ? 1 : (bass[1] == 'b' ? -1 : 0);
        chord.bass = (b + 12) % 12;
    }
    return true;
}

bool parseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first non-digit, so trailing text as in "12x" leaves *end non-zero and
    // is rejected, as is an empty string.
    if (text.empty() || *end || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

// Reads "key value" options after the fixed words of a declaration.
bool readOptions(std::istringstream& in, std::map<std::string, int>& options, const Parser& parser) {
    std::string key, value;
    // Keys are read in pairs until the line ends; a repeated key keeps its last value, and a key
    // with no value fails.
    while (in >> key) {
        int v = 0;
        if (!(in >> value)) return parser.fail("option '" + key + "' needs a value");
        // Ranges may be given as note names ("low a3").
        int pitch = parsePitch(value);
        if (pitch >= 0) v = pitch;
        else if (!parseInt(value, -1000, 1000, v)) return parser.fail("option '" + key + "' needs a number or a note");
        options[key] = v;
    }
    return true;
}

bool parseVoice(std::istringstream& in, Song& song, const Parser& parser) {
    Voice voice;
    std::string kind, instrument;
    if (!(in >> voice.name >> kind >> instrument)) return parser.fail("voice NAME KIND INSTRUMENT [options]");
    static const std::map<std::string, VoiceKind> kinds = {{"melody", VoiceKind::Melody}, {"chords", VoiceKind::Chords},
                                                           {"arp", VoiceKind::Arp},       {"bass", VoiceKind::Bass},
                                                           {"drum", VoiceKind::Drum}};
    if (!kinds.count(kind)) return parser.fail("unknown voice kind '" + kind + "'");
    voice.kind = kinds.at(kind);
    // The instrument must be declared on an earlier line; its position in instrumentOrder plus one
    // becomes the module instrument number.
    auto at = std::find(song.instrumentOrder.begin(), song.instrumentOrder.end(), instrument);
    if (at == song.instrumentOrder.end()) return parser.fail("unknown instrument '" + instrument + "'");
    voice.instrument = static_cast<int>(at - song.instrumentOrder.begin()) + 1;
    std::map<std::string, int> options;
    if (!readOptions(in, options, parser)) return false;
    for (auto& [key, value] : options) {
        // Each option is range-checked here; an unknown key or an out-of-range value fails the
        // whole file.
        if (key == "channels" && value >= 1 && value <= 6) voice.channels = value;
        else if (key == "low" && value >= 0 && value < 96) voice.low = value;
        else if (key == "high" && value >= 0 && value < 96) voice.high = value;
        else if (key == "vol" && value >= 0 && value <= 64) voice.volume = value;
        else return parser.fail("bad option '" + key + "'");
    }
    // A chord voice that moves starts its new note on a partner channel while the old note
    // fades out, so chord changes never dip; arpeggio notes ring on over the next ones.
    if (voice.kind == VoiceKind::Chords) voice.tracks = 2 * voice.channels;
    else if (voice.kind == VoiceKind::Arp) voice.tracks = voice.channels;
    else voice.channels = voice.tracks = 1;
    // Channels are handed out in declaration order: a melody at 0 then a 3-note chord voice (6
    // tracks) takes 1..6, and the next voice starts at 7.
    voice.firstChannel = song.channels;
    song.channels += voice.tracks;
    song.voices.push_back(voice);
    return true;
}

bool parseChordLine(std::istringstream& in, Section& section, const Parser& parser) {
    // A later chords line replaces the whole progression, including one inherited through "from".
    section.chords.clear();
    std::string token;
    // Each token is one bar; commas split a bar into equal parts, as in "C,G", and "%" repeats the
    // bar before.
    while (in >> token) {
        if (token == "%") {
            if (section.chords.empty()) return parser.fail("'%' without a bar before it");
            // The repeat is a copy, so chordChanges still reports a change at its first row.
            section.chords.push_back(section.chords.back());
            continue;
        }
        std::vector<Chord> bar;
        std::stringstream parts(token);
        std::string part;
        while (std::getline(parts, part, ',')) {
            Chord chord;
            if (!parseChord(part, chord)) return parser.fail("unknown chord '" + part + "'");
            bar.push_back(chord);
        }
        if (bar.empty()) return parser.fail("empty bar");
        section.chords.push_back(bar);
    }
    return true;
}

const Voice* findVoice(const Song& song, const std::string& name) {
    for (const Voice& v : song.voices)
        if (v.name == name) return &v;
    return nullptr;
}

// Lines are handled top to bottom, so instruments must come before the voices using them, a voice
// and a section before its note lines, and sections before an order naming them.
bool parseSong(const char* path, Song& song) {
    Parser parser{path};
    std::ifstream file(path);
    if (!file) return parser.fail("cannot open");
    std::string text;
    Section* section = nullptr;
    while (std::getline(file, text)) {
        ++parser.lineNumber;
        // A comment starts with '#' at the start of a word ('#' inside a word is a sharp).
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
                text.erase(i);
                break;
            }
        std::istringstream in(text);
        std::string word;
        // Blank and comment-only lines yield no word and are skipped.
        if (!(in >> word)) continue;
        int value = 0;
        std::string argument;
        if (word == "title") {
            std::getline(in >> std::ws, song.title);
        } else if (word == "tempo" || word == "meter" || word == "swing" || word == "bars") {
            // The rows give the ranges of tempo 32..255, meter 2..8, swing 0..2 and bars 1..16,
            // indexed by k.
            const int limits[4][2] = {{32, 255}, {2, 8}, {0, 2}, {1, 16}};
            int k = word == "tempo" ? 0 : word == "meter" ? 1 : word == "swing" ? 2 : 3;
            if (!(in >> argument) || !parseInt(argument, limits[k][0], limits[k][1], value))
                return parser.fail(word + " out of range");
            // Only "bars" belongs to the open section; the other three set song-wide values
            // wherever they appear.
            if (k == 3) {
                if (!section) return parser.fail("bars outside a section");
                section->bars = value;
            } else {
                (k == 0 ? song.tempo : k == 1 ? song.meter : song.swing) = value;
            }
        } else if (word == "instrument") {
            std::string id, preset;
            std::map<std::string, int> options;
            if (!(in >> id >> preset) || !readOptions(in, options, parser))
                return parser.fail("instrument ID PRESET [vol N] [pan N]");
            // Duplicate ids fail, so each id keeps a single instrument number.
            if (song.instrumentDecls.count(id)) return parser.fail("instrument '" + id + "' twice");
            song.instrumentDecls[id] = {preset, {options.count("vol") ? options["vol"] : 64,
                                                 options.count("pan") ? options["pan"] : 128}};
            song.instrumentOrder.push_back(id);
        } else if (word == "voice") {
            if (!parseVoice(in, song, parser)) return false;
        } else if (word == "section") {
            std::string name, from, base;
            if (!(in >> name)) return parser.fail("section NAME [from NAME]");
            Section fresh;
            if (in >> from) {
                if (from != "from" || !(in >> base) || !song.sections.count(base))
                    return parser.fail("section " + name + ": 'from' needs an earlier section");
                fresh = song.sections[base];
                // The base's written set is dropped so every copied line counts as inherited here.
                fresh.written.clear();
            }
            fresh.name = name;
            // std::map never moves its elements on insertion, so this pointer stays valid as later
            // sections are added; reusing a name replaces the earlier section.
            section = &(song.sections[name] = fresh);
        } else if (word == "chords") {
            // Returns the parse error when a section is open, otherwise reports the missing
            // section.
            if (!section || !parseChordLine(in, *section, parser)) return section ? false : parser.fail("chords outside a section");
        } else if (word == "order") {
            // Sections may repeat in the order; each name must already be defined.
            while (in >> argument) {
                if (!song.sections.count(argument)) return parser.fail("order names unknown section '" + argument + "'");
                song.order.push_back(argument);
            }
        } else if (const Voice* voice = findVoice(song, word)) {
            if (!section) return parser.fail("voice line outside a section");
            std::string rest;
            std::getline(in, rest);
            Line& line = section->lines[voice->name];
            // The first line for a voice in a section resets its Line, dropping inherited text and
            // volume; later lines append.
            if (!section->written.count(voice->name)) line = Line(), section->written.insert(voice->name);
            std::istringstream words(rest);
            std::string first;
            words >> first;
            // A leading "@N" sets the whole line's volume, 0..64; it is only read at the start of
            // a source line.
            if (!first.empty() && first[0] == '@') {
                if (!parseInt(first.substr(1), 0, 64, line.volume)) return parser.fail("bad volume " + first);
                std::getline(words, rest);
            }
            line.text += " " + rest;
            line.lineNumber = parser.lineNumber;
        } else {
            return parser.fail("unknown word '" + word + "'");
        }
    }
    if (song.order.empty()) return parser.fail("no order");
    if (song.channels == 0) return parser.fail("no voices");
    return true;
}

// ---- Arrangement ------------------------------------------------------------------------

struct Arranger {
    // Fills one pattern for one section; sounding is shared with buildSong, so notes left ringing
    // here are seen as held when the next section is arranged.
    const Song& song;
    const Section& section;
    XmPattern& pattern;
    int rowsPerBar;
    std::vector<int>& sounding;  // pitch per channel, -1 when silent (carried across sections)
    const char* path;

    // Row-major layout; song.channels here is the module's even-rounded channel count, which
    // buildSong stores before arranging.
    XmCell& cell(int row, int channel) { return pattern.cells[size_t(row) * song.channels + channel]; }

    // Bars wrap when the section has more bars than the chord line, and a bar's chords share its
    // rows equally: with 16 rows per bar and "C,G", rows 0..7 give C and 8..15 give G.
    const Chord& chordAt(int row) const {
        const std::vector<Chord>& bar = section.chords[(row / rowsPerBar) % section.chords.size()];
        return bar[(row % rowsPerBar) * bar.size() / rowsPerBar];
    }
    bool chordChanges(int row) const {
        if (row == 0) return true;
        const Chord& a = chordAt(row);
        const Chord& b = chordAt(row - 1);
        // Compares addresses, so the same chord written twice in a row, or a bar repeated with
        // '%', still counts as a change.
        return &a != &b;
    }

    void strike(int row, const Voice& voice, int channel, int pitch, int volume) {
        XmCell& c = cell(row, channel);
        // Stored as pitch + 1 because XM note 0 means an empty cell; pitches are clamped to 95.
        c.note = static_cast<uint8_t>(std::clamp(pitch, 0, 95) + 1);
        c.instrument = static_cast<uint8_t>(voice.instrument);
        // In the XM volume column, 0x10..0x50 sets volume 0..64.
        c.volume = static_cast<uint8_t>(0x10 + std::clamp(volume, 0, 64));
        // Recording the pitch lets release and the chord code know what each channel holds.
        sounding[channel] = pitch;
    }
    void release(int row, int channel) {
        if (sounding[channel] < 0) return;
        // 97 is the XM key-off note; a silent channel gets none, so no cell is written needlessly.
        cell(row, channel).note = 97;
        sounding[channel] = -1;
    }

    bool fail(const Line& line, const std::string& what) const {
        std::fprintf(stderr, "buildSong: %s:%d: section %s: %s\n", path, line.lineNumber, section.name.c_str(), what.c_str());
        return false;
    }

    // Removes spaces and bar lines so a rhythm becomes one character per row: "x-x- | h---" gives
    // "x-x-h---".
    static std::string steps(const std::string& text) {
        std::string out;
        for (char c : text)
            if (!std::isspace(static_cast<unsigned char>(c)) && c != '|') out += c;
        return out;
    }

    bool melody(const Voice& voice, const Line& line, int volume) {
        std::istringstream in(line.text);
        std::string token;
        // Tokens are NOTE[:ROWS][@VOL]; a duration carries over to later tokens, starting at 4
        // rows, so "c5:8 d5" puts c5 at row 0 and d5 at row 8.
        int row = 0, duration = 4;
        int rows = section.bars * rowsPerBar;
        while (in >> token) {
            if (token == "|") {
                if (row % rowsPerBar) return fail(line, "bar line at row " + std::to_string(row) + " is not on a bar");
                continue;
            }
            std::string note = token;
            int noteVolume = volume;
            size_t at = note.find('@');
            if (at != std::string::npos) {
                if (!parseInt(note.substr(at + 1), 0, 64, noteVolume)) return fail(line, "bad volume in " + token);
                // A note volume is relative to the line's: @32 under volume 48 gives 32*48/64 =
                // 24.
                noteVolume = noteVolume * volume / 64;
                note.erase(at);
            }
            size_t colon = note.find(':');
            if (colon != std::string::npos) {
                if (!parseInt(note.substr(colon + 1), 1, 256, duration)) return fail(line, "bad duration in " + token);
                note.erase(colon);
            }
            // Checked before writing, so every note must end within the section.
            if (row + duration > rows) return fail(line, "melody runs past the section at " + token);
            // "r" keys off the note, and "~" writes nothing so the previous note keeps ringing for
            // the duration.
            if (note == "r") release(row, voice.firstChannel);
            else if (note != "~") {
                int pitch = parsePitch(note);
                if (pitch < 0) return fail(line, "not a note: " + token);
                strike(row, voice, voice.firstChannel, pitch, noteVolume);
            }
            row += duration;
        }
        return true;
    }

    // The chord's voicing for `count` voices in [low, high] nearest to `previous`.
    std::vector<int> voicing(const Chord& chord, const Voice& voice, const std::vector<int>& previous) const {
        std::set<int> classes;
        for (int i : chord.intervals) classes.insert((chord.root + i) % 12);
        std::set<int> needed;
        for (int i : chord.intervals) {
            // Thirds, seconds, fourths, sevenths, and a sixth in a four-note chord must always
            // sound; other tones are required only when every class fits in the voice's channels,
            // so C9 on 3 channels needs only E and Bb.
            bool colour = i == 3 || i == 4 || i == 2 || i == 5 || i == 10 || i == 11 || (i == 9 && chord.intervals.size() == 4);
            if (colour || classes.size() <= size_t(voice.channels)) needed.insert((chord.root + i) % 12);
        }
        std::vector<int> pitches;
        // All chord-tone pitches in the range, ascending, so the combinations below also come out
        // ascending.
        for (int p = voice.low; p <= voice.high; ++p)
            if (classes.count(p % 12)) pitches.push_back(p);
        int n = voice.channels;
        std::vector<int> best;
        double bestCost = 1e18;
        std::vector<int> pick(n);
        // Enumerates every n-note choice in ascending order.
        std::vector<int> idx(n);
        for (int i = 0; i < n; ++i) idx[i] = i;
        // With fewer candidates than voices, all of them are returned and the voice plays fewer
        // notes.
        if (int(pitches.size()) < n) return std::vector<int>(pitches.begin(), pitches.end());
        while (true) {
            for (int i = 0; i < n; ++i) pick[i] = pitches[idx[i]];
            std::set<int> have;
            for (int p : pick) have.insert(p % 12);
            bool ok = true;
            for (int c : needed) ok = ok && have.count(c);
            double cost = 0;
            for (int i = 1; i < n && ok; ++i) {
                int gap = pick[i] - pick[i - 1];
                // Adjacent notes must be at least a whole tone apart below pitch 84 (c7); a gap
                // under 5 above a note below 52, or any gap past 9, only adds cost.
                if (gap < 2 && pick[i] < 84) ok = false;                 // no semitone rubs
                if (pick[i - 1] < 52 && gap < 5) cost += 6;              // muddy low thirds
                if (gap > 9) cost += gap - 9;                            // keep the voicing close
            }
            if (ok) {
                // With a full previous voicing, the cost adds each voice's movement; otherwise it
                // is the distance of the mean pitch from the middle of the range.
                if (previous.size() == size_t(n)) {
                    for (int i = 0; i < n; ++i) cost += std::abs(pick[i] - previous[i]);
                } else {
                    double centre = (voice.low + voice.high) / 2.0, mean = 0;
                    for (int p : pick) mean += p;
                    cost += std::fabs(mean / n - centre);
                }
                // Strict comparison keeps the earliest of equally cheap voicings.
                if (cost < bestCost) bestCost = cost, best = pick;
            }
            // Steps to the next combination: the rightmost index below its maximum goes up and the
            // ones after it follow; with 5 pitches and n = 3, {0,1,4} becomes {0,2,3}.
            int i = n - 1;
            while (i >= 0 && idx[i] == int(pitches.size()) - n + i) --i;
            if (i < 0) break;
            ++idx[i];
            for (int j = i + 1; j < n; ++j) idx[j] = idx[j - 1] + 1;
        }
        // Empty when no combination holds all needed classes without a close rub; the caller then
        // strikes nothing on that row.
        return best;
    }

    bool chords(const Voice& voice, const Line& line, int volume) {
        // Steps: 'x' strikes the voicing, 'h' strikes only on a chord change and keeps unchanged
        // notes, '.' keys off every track, '-' waits.
        std::string pattern = steps(line.text);
        if (pattern.empty()) return fail(line, "empty chord rhythm");
        int n = voice.channels;
        // Voice i sounds on channel first + i or first + n + i, whichever holds it now.
        std::vector<int> channelOf(n), current;
        for (int i = 0; i < n; ++i) {
            int a = voice.firstChannel + i, b = a + n;
            // Carries over the previous section's state: each voice starts on whichever of its two
            // channels still sounds.
            channelOf[i] = sounding[b] >= 0 ? b : a;
            if (sounding[channelOf[i]] >= 0) current.push_back(sounding[channelOf[i]]);
        }
        // A partial set of sounding notes is ignored, so voicing falls back to the range centre.
        if (int(current.size()) != n) current.clear();
        int rows = section.bars * rowsPerBar;
        for (int row = 0; row < rows; ++row) {
            char step = pattern[row % pattern.size()];
            if (step == '-') continue;
            if (step == '.') {
                for (int c = 0; c < voice.tracks; ++c) release(row, voice.firstChannel + c);
                current.clear();
                continue;
            }
            if (step != 'x' && step != 'h') return fail(line, std::string("unknown chord step '") + step + "'");
            // 'h' with the same chord and notes already sounding does nothing.
            if (step == 'h' && !chordChanges(row) && !current.empty()) continue;
            std::vector<int> next = voicing(chordAt(row), voice, current);
            for (int i = 0; i < int(next.size()); ++i) {
                bool held = step == 'h' && i < int(current.size()) && current[i] == next[i] && sounding[channelOf[i]] == next[i];
                if (held) continue;
                int old = channelOf[i];
                // Each voice flips between its two channels: the old one is keyed off and the new
                // note starts on the partner in the same row.
                int partner = old < voice.firstChannel + n ? old + n : old - n;
                release(row, old);
                strike(row, voice, partner, next[i], volume);
                channelOf[i] = partner;
            }
            current = next;
        }
        return true;
    }

    // Every pitch in [low, high] whose class is a chord tone, ascending.
    std::vector<int> chordTones(const Chord& chord, int low, int high) const {
        std::vector<int> tones;
        for (int p = low; p <= high; ++p)
            for (int i : chord.intervals)
                if ((chord.root + i) % 12 == p % 12) {
                    tones.push_back(p);
                    break;
                }
        return tones;
    }

    // A digit step picks that chord tone counted from the bottom of the range, clamped to the
    // highest; if the range holds only c4 e4 g4, '5' plays g4.
    bool arp(const Voice& voice, const Line& line, int volume) {
        std::string pattern = steps(line.text);
        if (pattern.empty()) return fail(line, "empty arpeggio");
        int struck = 0;
        int rows = section.bars * rowsPerBar;
        for (int row = 0; row < rows; ++row) {
            char step = pattern[row % pattern.size()];
            if (step == '-') continue;
            if (step == '.') {
                for (int c = 0; c < voice.tracks; ++c) release(row, voice.firstChannel + c);
                continue;
            }
            int index = std::isdigit(static_cast<unsigned char>(step)) ? step - '0' : -1;
            if (index < 0) return fail(line, std::string("unknown arpeggio step '") + step + "'");
            std::vector<int> tones = chordTones(chordAt(row), voice.low, voice.high);
            if (tones.empty()) return fail(line, "no chord tone in the arpeggio range");
            // Channels are used round-robin, so a note rings on until its channel comes round
            // again; the count restarts with each section.
            int channel = voice.firstChannel + struck++ % voice.tracks;
            strike(row, voice, channel, tones[std::min<size_t>(index, tones.size() - 1)], volume);
        }
        return true;
    }

    // The lowest pitch from low upward with class pc: low 36 and pc 7 give 43.
    int bassNote(int low, int pc) const {
        int p = low;
        while (p % 12 != pc) ++p;
        return p;
    }

    bool bass(const Voice& voice, const Line& line, int volume) {
        std::string pattern = steps(line.text);
        if (pattern.empty()) return fail(line, "empty bass line");
        int rows = section.bars * rowsPerBar;
        for (int row = 0; row < rows; ++row) {
            char step = pattern[row % pattern.size()];
            if (step == '-') continue;
            if (step == '.') {
                release(row, voice.firstChannel);
                continue;
            }
            const Chord& chord = chordAt(row);
            // The 'R' and '8' steps use the slash bass, while '3', '5' and '7' count from the
            // chord's root.
            int root = bassNote(voice.low, chord.bass);
            int realRoot = bassNote(voice.low, chord.root);
            auto has = [&](int i) { return std::find(chord.intervals.begin(), chord.intervals.end(), i) != chord.intervals.end(); };
            int pitch = root;
            switch (step) {
            case 'R': pitch = root; break;
            // Minor or major third, or for sus chords the fourth or else the second.
            case '3': pitch = realRoot + (has(3) ? 3 : has(4) ? 4 : has(5) ? 5 : 2); break;
            // Diminished or augmented fifth when the chord has one, else the perfect fifth.
            case '5': pitch = realRoot + (has(6) ? 6 : has(8) ? 8 : 7); break;
            // Minor or major seventh, then a sixth, else the octave.
            case '7': pitch = realRoot + (has(10) ? 10 : has(11) ? 11 : has(9) ? 9 : 12); break;
            case '8': pitch = root + 12; break;
            case '>': case '<': {
                // A semitone below ('>') or above ('<') the next bar's bass; in the last bar the
                // target is the section's first chord.
                int nextBar = (row / rowsPerBar + 1) * rowsPerBar;
                const Chord& next = chordAt(nextBar < rows ? nextBar : 0);
                int target = bassNote(voice.low, next.bass);
                pitch = step == '>' ? target - 1 : target + 1;
                break;
            }
            default: return fail(line, std::string("unknown bass step '") + step + "'");
            }
            while (pitch > voice.high) pitch -= 12;
            strike(row, voice, voice.firstChannel, pitch, volume);
        }
        return true;
    }

    bool drum(const Voice& voice, const Line& line, int volume) {
        std::string pattern = steps(line.text);
        if (pattern.empty()) return fail(line, "empty drum line");
        int rows = section.bars * rowsPerBar;
        for (int row = 0; row < rows; ++row) {
            char step = pattern[row % pattern.size()];
            // Accents X, x and o scale the line volume by 64, 46 and 26 over 64, always at pitch
            // 48; here '.' is a plain rest and writes no key-off.
            int level = step == 'X' ? 64 : step == 'x' ? 46 : step == 'o' ? 26 : -1;
            if (step != '.' && level < 0) return fail(line, std::string("unknown drum step '") + step + "'");
            if (level >= 0) strike(row, voice, voice.firstChannel, 48, volume * level / 64);
        }
        return true;
    }

    bool run() {
        // Every section needs chords, even one holding only drums or melody.
        if (section.chords.empty()) {
            std::fprintf(stderr, "buildSong: %s: section %s has no chords\n", path, section.name.c_str());
            return false;
        }
        for (const Voice& voice : song.voices) {
            auto it = section.lines.find(voice.name);
            // A voice with no line here writes nothing, leaving its channels as the previous
            // section left them.
            if (it == section.lines.end()) continue;
            const Line& line = it->second;
            // A line reading just "off" keys off all the voice's tracks at row 0.
            if (steps(line.text) == "off") {
                for (int c = 0; c < voice.tracks; ++c) release(0, voice.firstChannel + c);
                continue;
            }
            int volume = line.volume >= 0 ? line.volume : voice.volume;
            bool ok = true;
            switch (voice.kind) {
            case VoiceKind::Melody: ok = melody(voice, line, volume); break;
            case VoiceKind::Chords: ok = chords(voice, line, volume); break;
            case VoiceKind::Arp: ok = arp(voice, line, volume); break;
            case VoiceKind::Bass: ok = bass(voice, line, volume); break;
            case VoiceKind::Drum: ok = drum(voice, line, volume); break;
            }
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace

bool buildSong(const char* path, double sampleRate, XmModule& module) {
    Song song;
    if (!parseSong(path, song)) return false;
    // Swing needs one more channel, after all the voices, for its speed commands.
    int controlChannel = song.swing ? song.channels : -1;
    module = XmModule();
    module.name = song.title;
    module.channels = song.channels + (song.swing ? 1 : 0);
    // Rounds the count up to even: 7 voice channels plus the swing one give 8, and 7 alone also
    // gives 8.
    module.channels += module.channels % 2;
    module.tempo = song.tempo;
    // 6 ticks per row; swing varies this around 6.
    module.speed = 6;
    for (const std::string& id : song.instrumentOrder) {
        XmInstrument instrument;
        const auto& decl = song.instrumentDecls[id];
        instrument.name = id;
        if (!makeInstrument(decl.first, sampleRate, song.tempo, instrument.sample, instrument.shape)) {
            std::fprintf(stderr, "buildSong: %s: unknown instrument preset '%s' (known: %s)\n", path, decl.first.c_str(),
                         instrumentPresetNames());
            return false;
        }
        // Declared vol and pan are clamped to XM's 0..64 and 0..255.
        instrument.volume = std::clamp(decl.second.first, 0, 64);
        instrument.panning = std::clamp(decl.second.second, 0, 255);
        module.instruments.push_back(std::move(instrument));
    }
    // Each section becomes one pattern, arranged in order of first use; a section repeated
    // in the order reuses its pattern, so sounding notes are tracked along the first pass.
    song.channels = module.channels;
    const Song& s = song;
    std::map<std::string, int> patternOf;
    std::vector<int> sounding(module.channels, -1);
    // Four rows per beat, so 4/4 gives 16 rows per bar and an eighth note lasts 2 rows.
    int rowsPerBar = 4 * song.meter;
    for (const std::string& name : s.order) {
        if (!patternOf.count(name)) {
            const Section& section = s.sections.at(name);
            // XM patterns hold at most 256 rows; 16 bars of 8/4 would need 512.
            if (section.bars * rowsPerBar > 256) {
                std::fprintf(stderr, "buildSong: %s: section %s is longer than 256 rows\n", path, name.c_str());
                return false;
            }
            XmPattern pattern;
            pattern.rows = section.bars * rowsPerBar;
            pattern.cells.assign(size_t(pattern.rows) * module.channels, XmCell());
            Arranger arranger{s, section, pattern, rowsPerBar, sounding, path};
            if (!arranger.run()) return false;
            if (controlChannel >= 0) {
                // Swung eighths: the first half of each beat lasts longer than the second.
                for (int row = 0; row < pattern.rows; row += 2) {
                    XmCell& c = pattern.cells[size_t(row) * module.channels + controlChannel];
                    // Fxx below 0x20 sets ticks per row; with swing 1, rows 0-1 of each beat run
                    // at 7 ticks and rows 2-3 at 5, keeping 12 ticks per beat.
                    c.effect = 0x0F;
                    c.parameter = static_cast<uint8_t>(row % 4 == 0 ? 6 + song.swing : 6 - song.swing);
                }
            }
            // The pattern index is recorded at first use; later uses of the name only add to the
            // order.
            patternOf[name] = static_cast<int>(module.patterns.size());
            module.patterns.push_back(std::move(pattern));
        }
        module.order.push_back(patternOf[name]);
    }
    return true;
}
