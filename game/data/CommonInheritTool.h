#pragma once

#include "engine/core/Component.h"

namespace game {

// Base of most game components. LoadState is the authoring step: it gathers the component's references
// from its own object, its children (often by name) and its parents, and sets authoring defaults. Content
// builders run it through DoLoad before a template or scene is stored, so the running game finds the
// references already in place and does not call it (except where an owner's LoadState calls its parts').
// An override calls its base first.
class CommonInheritTool : public engine::Component {
public:
    // The authoring command.
    void DoLoad() { LoadState(); }
    virtual void LoadState() {}

    // Runs the authoring command of every CommonInheritTool in the subtree, inactive objects included,
    // parents before children. Returns how many ran.
    static int DoLoadAll(engine::GameObject& root);
};

}  // namespace game
