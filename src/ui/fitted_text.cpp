// Texts that stay inside the screen: lines broken at spaces to fit a width.
#include "ui/fitted_text.h"

#include <algorithm>

#include "engine/gl_font_truetype.h"
#include "ui/style_fonts.h"

namespace {

// Splits at spaces. With `sentences` false, each word becomes a part and runs of spaces leave no
// empty part. With it true, a split happens only at a space right after '.', '!', '?' or ':', so
// "Go. Now wait" gives "Go." and "Now wait".
std::vector<std::u16string> splitAt(const std::u16string& text, bool sentences) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u' ') continue;
        bool ends = i > 0 && (text[i - 1] == u'.' || text[i - 1] == u'!' || text[i - 1] == u'?' || text[i - 1] == u':');
        if (sentences && !ends) continue;
        if (i > start) parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    if (start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

// Packs the parts into lines no wider than `limit` (a part wider alone takes a line).
std::vector<std::u16string> pack(const std::vector<std::u16string>& parts, int limit,
                                 const std::function<int(const std::u16string&)>& width) {
    std::vector<std::u16string> lines;
    for (const std::u16string& part : parts) {
        // Greedy: the part joins the last line only if the joined width still fits. Otherwise it
        // starts a new line, so a part wider than the limit always stands alone.
        if (!lines.empty() && width(lines.back() + u" " + part) <= limit) lines.back() += u" " + part;
        else lines.push_back(part);
    }
    return lines;
}

bool allFit(const std::vector<std::u16string>& lines, int limit, const std::function<int(const std::u16string&)>& width) {
    for (const std::u16string& line : lines)
        if (width(line) > limit) return false;
    return true;
}

// Folds the last line into the one before it until at most MaxFittedLines remain. Six lines become
// four, the fourth holding old lines four to six joined by spaces, possibly wider than the room.
void capLines(std::vector<std::u16string>& lines) {
    while (static_cast<int>(lines.size()) > MaxFittedLines) {
        lines[lines.size() - 2] += u" " + lines.back();
        lines.pop_back();
    }
}

}  // namespace

// Returns a one-element list holding the text when it fits, including an empty text, so the caller
// always gets at least one line.
std::vector<std::u16string> fitLines(const std::u16string& text, int maxWidth,
                                     const std::function<int(const std::u16string&)>& width) {
    if (text.empty() || width(text) <= maxWidth) return {text};
    std::vector<std::u16string> lines = pack(splitAt(text, true), maxWidth, width);
    // A single line here is all the sentences joined, which was already too wide, so words are
    // tried instead.
    if (lines.size() < 2 || !allFit(lines, maxWidth, width)) {
        std::vector<std::u16string> words = splitAt(text, false);
        lines = pack(words, maxWidth, width);
        // The narrowest room that still gives as few lines: the lines come out even.
        size_t fewest = lines.size();
        // Binary search over widths 1..maxWidth for the least room that still packs into `fewest`
        // lines. It relies on the greedy count growing as the room shrinks. For example, if 2
        // lines come out at 300 and 180 but 3 at 179, `high` ends at 180.
        int low = 1, high = maxWidth;
        while (low < high) {
            int middle = (low + high) / 2;
            if (pack(words, middle, width).size() <= fewest) high = middle;
            else low = middle + 1;
        }
        lines = pack(words, high, width);
    }
    capLines(lines);
    return lines;
}

int measuredWidth(GLFontTrueType& font, const std::u16string& text) {
    int w = 0, h = 0;
    // A missing font, an empty text or a failed measurement all give 0.
    if (!font.font || text.empty()) return 0;
    if (TTF_SizeUNICODE(font.font, reinterpret_cast<const Uint16*>(text.c_str()), &w, &h) != 0) return 0;
    return w;
}

int roomOnPage(const GLFontTrueType& font, int maxWidth) {
    // A string wraps onto the page's next shelves; it must end above the page's foot.
    int shelves = (FontPageSize - 1) / std::max(1, fontLineHeight(font) + 2);
    return std::min(maxWidth, std::max(1, shelves) * FontPageSize - 16);
}

FittedText addFittedText(GLFontTrueType& font, const std::u16string& text, int maxWidth) {
    FittedText fitted;
    auto width = [&font](const std::u16string& line) { return measuredWidth(font, line); };
    for (const std::u16string& line : fitLines(text, roomOnPage(font, maxWidth), width))
        if (fitted.count < MaxFittedLines) fitted.lines[fitted.count++] = addText(font, line.c_str());
    return fitted;
}

FittedText addFittedTextUTF8(GLFontTrueType& font, const std::string& text, int maxWidth) {
    return addFittedText(font, utf8ToUtf16(text), maxWidth);
}

int fittedHeight(const GLFontTrueType& font, const FittedText& text) { return text.count * fontLineHeight(font); }

int fittedWidth(const GLFontTrueType& font, const FittedText& text) {
    int widest = 0;
    for (int i = 0; i < text.count; ++i) widest = std::max(widest, textWidth(font, text.lines[i]));
    return widest;
}

void drawFittedText(const GLFontTrueType& font, const FittedText& text, int x, int y, int width, int height) {
    int line = fontLineHeight(font);
    // Centres the block: height 100 with two 30-pixel lines puts the top at y + 20.
    int top = height > 0 ? y + (height - text.count * line) / 2 : y;
    for (int i = 0; i < text.count; ++i) drawText(font, text.lines[i], x, top + i * line, width, line, 1, 1);
}

// Keeps a margin of 16 scaled pixels on each side.
int lineRoom(int screenWidth) { return screenWidth - 2 * scaledPixels(16); }
