// WideString: a length-counted UTF-16 string, the form of every text shown to the player.
#pragma once
#include <cstdint>
#include <string>

class WideString {
public:
    WideString() = default;
    explicit WideString(const char16_t* text) { assign(text); }

    // Frees the text; length 0.
    void clear() { text_.clear(); }
    // Copies a zero-terminated UTF-16 string; a null source leaves the string unchanged.
    void assign(const char16_t* text) {
        if (text) text_ = text;
    }
    void assign(const std::u16string& text) { text_ = text; }
    // Number of UTF-16 units, terminator not counted.
    uint32_t length() const { return static_cast<uint32_t>(text_.size()); }
    bool empty() const { return text_.empty(); }
    // Zero-terminated units, or null when empty.
    const char16_t* text() const { return text_.empty() ? nullptr : text_.c_str(); }
    const std::u16string& str() const { return text_; }
    // The text as UTF-8 (for the text renderer and the terminal).
    std::string utf8() const;

private:
    std::u16string text_;
};

// UTF-8 to UTF-16 and back (invalid input bytes become U+FFFD).
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
