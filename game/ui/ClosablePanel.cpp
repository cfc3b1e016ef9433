/*
 * Closes a panel once: m_closed is set before OnClosing runs, so a nested close call returns
 * early.
 */
#include "game/ui/ClosablePanel.h"

#include "engine/tween/Ease.h"

namespace game {

void ClosablePanel::OnClickClose() {
    if (m_closed) return;
    m_closed = true;
    OnClosing();
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, CloseKind(), {}, 0.3f, engine::Ease::Linear);
    else
        DirectDestroy();
}

}  // namespace game
