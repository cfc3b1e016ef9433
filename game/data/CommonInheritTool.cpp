/*
 * Walks an object's subtree, inactive parts included, and runs each tool's authoring step,
 * counting the calls.
 */
#include "game/data/CommonInheritTool.h"

#include "engine/core/GameObject.h"

namespace game {

int CommonInheritTool::DoLoadAll(engine::GameObject& root) {
    int count = 0;
    for (CommonInheritTool* tool : root.GetComponentsInChildren<CommonInheritTool>(true)) {
        tool->DoLoad();
        ++count;
    }
    return count;
}

}  // namespace game
