#pragma once

namespace engine {
class GameObject;
class World;
}

namespace game {

// The localisation of a newly made pooled object: every text element on it or below it (inactive
// ones included) whose object name begins with "@" gets the text of the string-table row of that whole
// name; then every such image gets the game-atlas sprite named by the row's text. Without a row the
// element keeps what the template gave it. Installed into each world's pool at start-up.
class UILocaliser {
public:
    static void Localise(engine::GameObject& root);
    // Hands Localise to the world's pool, and the on-screen tips to the shared utilities' NaN guard of
    // the world. Start-up calls it once per world, whether or not the run ever makes a UI manager.
    static void Install(engine::World& world);
};

}  // namespace game
