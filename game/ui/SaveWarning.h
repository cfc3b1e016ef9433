#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Tells the player, on top of every screen, that progress is not reaching the disk: shown while the
// world's preference store keeps its writes in memory (a full disk, a file that cannot be written),
// gone as soon as a commit lands again. The text is the string-table rows kSavingFailedKey and
// kFreeSpaceKey, one line each. The strip ignores touches, so play goes on under it.
// Lives on an object that survives scene loads (made by the start-up).
class SaveWarning : public engine::Component {
public:
    static constexpr const char* kSavingFailedKey = "@save_failed";
    static constexpr const char* kFreeSpaceKey = "@save_free_space";
    // Above every screen of the game, the pause overlay of the window excepted.
    static constexpr int kSortingOrder = 30000;

    // Makes the surviving object carrying the warning in `world`'s active scene.
    static SaveWarning* Install(engine::World& world);

    // Whether the strip is on screen now.
    bool Showing() const;
    // The text shown (both rows), for tests and the autoplayer's log.
    std::string ShownText() const;

protected:
    void Update() override;

private:
    void Build();

    engine::Ref<engine::GameObject> m_strip;
    engine::Ref<engine::Text> m_text;
};

}  // namespace game
