// Storage of the interface texts and the level-set slots.
#include "app/base/game_texts.h"

namespace {
// Built from the same X-macro list as TextId, so entry i is the name of the i-th enum member
// (TextGame gives "Game"), and the two stay aligned whenever the list changes.
const char* const TextKeys[TextCount] = {
#define QV_TEXT_NAME(name) #name,
    QV_TEXT_KEYS(QV_TEXT_NAME)
#undef QV_TEXT_NAME
};
WideString Texts[TextCount];
}  // namespace

LevelSetSlots LevelSets;

const char* textKey(TextId id) { return TextKeys[id]; }
const WideString& gameText(TextId id) { return Texts[id]; }
WideString& gameTextSlot(TextId id) { return Texts[id]; }

// Each placeholder is replaced once, and the inserted detail is not searched again. For example,
// "Level %d of %s" with 3 and "Alps" gives "Level 3 of Alps", while a text without placeholders
// comes back unchanged.
std::string gameTextFilled(TextId id, int number, const std::string& detail) {
    std::string text = utf16ToUtf8(gameText(id).str());
    size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, detail);
    return text;
}
