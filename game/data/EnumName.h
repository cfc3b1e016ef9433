#pragma once

#include <string_view>

namespace game {

// One named value of an enumeration that table cells and archive keys spell by name.
struct EnumName {
    std::string_view name;
    int value;
};

}  // namespace game
