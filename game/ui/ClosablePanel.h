#pragma once

#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

// A panel that the player closes once. The first OnClickClose runs the panel's OnClosing (its own
// callbacks) and hands it to the UI manager with the panel's CloseKind (0.3 s, linear); without a UI
// manager the panel goes at once. Later calls do nothing, and Closed() tells the panel's other buttons
// that it is on its way out.
class ClosablePanel : public UITool {
public:
    void OnClickClose();
    bool Closed() const { return m_closed; }

protected:
    // How the panel leaves.
    virtual UIManager::CloseType CloseKind() const { return UIManager::CloseType::FadeOutAndDestroy; }
    // Runs once, before the panel leaves.
    virtual void OnClosing() {}

private:
    bool m_closed = false;
};

}  // namespace game
