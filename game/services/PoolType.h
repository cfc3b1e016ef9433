#pragma once

namespace game {

// Selects the resource folder a template is loaded from the first time its name is asked for.
enum class PoolType {
    None = 0,
    Weapon = 1,
    Effect = 2,
    Map = 3,
    Map_1 = 4,
    Bullet = 5,
    Land = 6,
    Character = 7,
    Pendant = 8,
    Node = 9
};

// The folder prefix of a kind; any value outside the enumeration behaves as None.
inline const char* PoolFolder(PoolType type) {
    switch (type) {
        case PoolType::Weapon:
            return "Entities/Prefabs/Weapon/";
        case PoolType::Effect:
            return "Effect/Prefabs/";
        case PoolType::Map:
            return "Entities/Prefabs/map/";
        case PoolType::Map_1:
            return "Entities/Prefabs/Map_1/";
        case PoolType::Bullet:
            return "Entities/Prefabs/Bullet/";
        case PoolType::Character:
            return "Entities/Prefabs/Character/";
        case PoolType::Node:
            return "Entities/Prefabs/Node/";
        default:
            return "";
    }
}

}  // namespace game
