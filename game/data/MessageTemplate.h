#pragma once

#include <string>
#include <vector>

#include "game/data/ConfigTable.h"

namespace game {

// One row per message key; nothing in the game looks its rows up, but the table is fetched and must
// parse. Its one column is a comma-separated list of string-table keys.
class MessageTemplate : public ConfigTable<MessageTemplate> {
public:
    static constexpr const char* kTableName = "MessageTemplate";

    // The texts of the listed keys, in list order (empty keys skipped); a key without a string-table
    // row leaves an empty entry.
    std::vector<std::string> textList;
    // The first entry of textList, or "" when the list is empty.
    std::string text;

    template <class V>
    void Columns(V& v) {
        v("textList", textList);
    }
    // The column reads as the list of keys; this turns it into their texts.
    void AfterRead();
};

}  // namespace game
