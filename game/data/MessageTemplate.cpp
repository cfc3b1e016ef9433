/*
 * Replaces each key in textList with its string-table text in place, so the keys are gone
 * afterwards.
 */
#include "game/data/MessageTemplate.h"

#include "game/data/StringTemplate.h"

namespace game {

void MessageTemplate::AfterRead() {
    for (std::string& entry : textList) {
        const auto row = StringTemplate::Tem(entry);
        entry = row ? row->text : std::string();
    }
    text = textList.empty() ? std::string() : textList.front();
}

}  // namespace game
