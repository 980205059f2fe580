// Storage of the interface texts and the level-set slots.
#include "app/base/game_texts.h"

namespace {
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
