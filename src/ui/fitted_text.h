// Texts that stay inside the screen: a line too wide for its room is broken at spaces into
// as few lines as it needs, of even widths, a sentence per line where the sentences fit.
#pragma once
#include <functional>
#include <string>
#include <vector>

class GLFontTrueType;

const int MaxFittedLines = 4;

// A text made as up to MaxFittedLines lines of one font.
struct FittedText {
    int lines[MaxFittedLines] = {-1, -1, -1, -1};
    int count = 0;
};

// The lines `text` takes when no line may be wider than `maxWidth` as `width` measures it:
// the text itself when it fits; else its sentences, one per line, when each fits; else the
// fewest lines the words fill, their widths made as even as they go. A word wider than the
// room stays whole on its own line; past MaxFittedLines the rest joins the last line.
std::vector<std::u16string> fitLines(const std::u16string& text, int maxWidth,
                                     const std::function<int(const std::u16string&)>& width);
// The width of `text` in `font`, in pixels (0 when the font is not open).
int measuredWidth(GLFontTrueType& font, const std::u16string& text);
// The widest line the font's atlas page holds, and at most `maxWidth`.
int roomOnPage(const GLFontTrueType& font, int maxWidth);
// Makes the lines of `text` fitted to `maxWidth` in `font` (not uploaded).
FittedText addFittedText(GLFontTrueType& font, const std::u16string& text, int maxWidth);
FittedText addFittedTextUTF8(GLFontTrueType& font, const std::string& text, int maxWidth);
// The height the lines take: one line height each.
int fittedHeight(const GLFontTrueType& font, const FittedText& text);
// Draws the lines one line height apart, each centred across [x, x + width), the block
// centred vertically in [y, y + height) (or from y when `height` is 0).
void drawFittedText(const GLFontTrueType& font, const FittedText& text, int x, int y, int width, int height);
// The widest of the lines, in pixels.
int fittedWidth(const GLFontTrueType& font, const FittedText& text);
// The room a screen `screenWidth` wide leaves a line: all of it but a margin on each side.
int lineRoom(int screenWidth);
