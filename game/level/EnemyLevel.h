#pragma once

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

// What the characters, props and small humans of a level ask of the level they stand in. The level
// controller implements it; characters find it as the nearest component above them that carries it
// (`GetComponentInParent<EnemyLevel>`), so a level made from a template serves its own characters.
class EnemyLevel {
public:
    virtual ~EnemyLevel() = default;
    // A living small human the giants may go for (its SmallHumanController), or null.
    virtual engine::Component* FindLiveSmallHuman() = 0;
    // Where flying shards are moved to (the level's own object), so they go with the level.
    virtual engine::Transform* LevelTransform() = 0;
};

}  // namespace game
