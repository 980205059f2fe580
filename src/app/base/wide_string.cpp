// UTF-16 strings and the UTF-8 conversions used by tools, logs and the text renderer.
#include "app/base/wide_string.h"

std::string WideString::utf8() const { return utf16ToUtf8(text_); }

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Classifies the lead byte by its top bits into the count of continuation bytes that
        // follow. A byte below 0x80 gives 0, 110xxxxx gives 1, 1110xxxx gives 2 and 11110xxx gives
        // 3. Anything else, such as a stray continuation byte or 0xF8 and up, gives 4, which marks
        // it invalid. For example, 0xE2 has c >> 4 == 14, so it takes 2.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        // Keeps only the lead byte's payload bits. The mask 0x3F >> extra is 0x1F, 0x0F or 0x07,
        // so 0xE2 starts the code point at 0x2.
        char32_t cp = extra == 0 ? c : extra < 4 ? (c & (0x3F >> extra)) : 0xFFFD;
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // becomes U+FFFD.
        bool ok = extra < 4 && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // On a bad sequence only the lead byte is consumed, so the byte after it is examined again
        // as a possible lead.
        if (!ok) {
            cp = 0xFFFD;
            extra = 0;
        }
        i += extra + 1;
        // Code points above the BMP become a surrogate pair. For example, U+1F600 minus 0x10000 is
        // 0xF600, giving 0xD83D then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Only a high unit directly followed by a low unit is combined. A lone surrogate falls
        // through to the three-byte branch.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
