#pragma once

#include <string>

#include "game/data/ConfigTable.h"

namespace game {

// One row per text key: the localised text. Its resource is "StringTemplate", or
// "StringTemplate_Chinese" when the language is "chinese" (ConfigManager chooses).
class StringTemplate : public ConfigTable<StringTemplate> {
public:
    static constexpr const char* kTableName = "StringTemplate";

    std::string text;

    template <class V>
    void Columns(V& v) {
        v("text", text);
    }
};

}  // namespace game
