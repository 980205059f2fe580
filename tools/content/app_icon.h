// The game's icon for desktop menus and software centres: one golden lettered block bearing the
// Q of the title, as the intro's cards draw the blocks.
#pragma once
#include <string>

// The sizes of the PNG icons, in pixels (the usual hicolor theme sizes).
extern const int AppIconSizes[];
extern const int AppIconSizeCount;

// Writes DIR/NxN/apps/quorvane.png for every size and DIR/scalable/apps/quorvane.svg (the Q
// taken from the glyph outline of `boldFont`, DejaVu Sans Bold). false after a one-line message.
bool writeAppIcons(const std::string& directory, const std::string& boldFont);
