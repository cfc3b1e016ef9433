#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The localisation of a newly made pooled object: every text element on it or below it (inactive
// ones included) whose object name begins with "@" gets the text of the string-table row of that whole
// name; then every such image gets the game-atlas sprite named by the row's text. Without a row the
// element keeps what the template gave it. Installed into the pool by UIManager.
class UILocaliser {
public:
    static void Localise(engine::GameObject& root);
    // Hands Localise to the pool, and the on-screen tips to the shared utilities' NaN guard.
    static void Install();
};

}  // namespace game
