/*
 * Closes panels with a chosen transition and runs the timed mask that blocks the screen meanwhile.
 * Close passes the work to the panel and then calls ShowMaskTime, which starts the mask or extends
 * a running one. Update spends the remaining time in fixed ticks through UpdateMaskTime, which
 * lowers the mask once nothing is left. The mask object is held by reference and searched for
 * again whenever it is absent.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"

namespace game {

COLOSSUS_COMPONENT(UIManager);

void UIManager::Awake() {
    FindMask();
}

void UIManager::FindMask() {
    engine::World& world = gameObject()->world();
    engine::GameObject* root = world.Find("UICanva");
    if (!root) return;
    if (engine::Transform* mask = root->transform()->FindDeep("ScreenMask"))
        go_ScreenMask = mask->gameObject();
}

engine::GameObject* UIManager::Canvas() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Find("UICanva/Canvas") : nullptr;
}

engine::GameObject* UIManager::CanvasTop() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Find("UICanva/Canvas_Top") : nullptr;
}

void UIManager::Close(UITool* t, CloseType type, engine::ED_Void tweencallback, float duration,
                      engine::Ease ease, float delay) {
    if (!t) return;
    switch (type) {
        case CloseType::None:
            t->DirectDestroy();
            tweencallback.Invoke();
            break;
        case CloseType::BlankCutScreenDestroy:
            t->CloseByBlankScreenAndDestroy(std::move(tweencallback), duration, ease, delay);
            break;
        case CloseType::FadeOutAndDestroy:
            t->CloseByFadeOutAndDestroy(std::move(tweencallback), duration, ease);
            break;
        case CloseType::MoveOutToDownAndDestroy:
            t->CloseBgDownAndDestroy(std::move(tweencallback), duration, ease, delay);
            break;
        case CloseType::MoveOutToUpAndDestroy:
            t->CloseByUpAndDestroy(std::move(tweencallback), duration, ease, delay);
            break;
        case CloseType::Animator:
            // `duration` goes in as the fraction of the clip at which the close finishes and comes
            // back as the clip's length, so the mask below lasts as long as the clip.
            duration = t->CloseByAnimator("close", duration, std::move(tweencallback));
            break;
        case CloseType::PopupOutAndDestroy:
            t->CloseByPopup(duration, ease, std::move(tweencallback), delay);
            break;
    }
    ShowMaskTime(duration);
}

void UIManager::ShowMaskTime(float time) {
    if (m_maskRunning) {
        // Only the time left changes and the tick schedule goes on: with 0.1 s left, a request for
        // 0.3 gives 0.3 and a request for 0.05 leaves 0.1.
        f_MaskTime = std::max(f_MaskTime, time);
        return;
    }
    f_MaskTime = time;
    if (!go_ScreenMask) FindMask();
    if (go_ScreenMask) go_ScreenMask->SetActive(true);
    m_maskRunning = true;
    m_startFrame = engine::Time::Get().frameCount();
    m_nextTick = engine::Time::Get().time();
}

void UIManager::UpdateMaskTime() {
    f_MaskTime -= kMaskTick;
    if (f_MaskTime > 0) return;
    if (!go_ScreenMask) FindMask();
    if (go_ScreenMask) go_ScreenMask->SetActive(false);
    // Clearing the flag also ends the catch-up loop in Update.
    m_maskRunning = false;
}

void UIManager::Update() {
    if (!m_maskRunning) return;
    const engine::Time& time = engine::Time::Get();
    // The first tick comes in a later frame than the show, so a mask of 0 s is up for one frame.
    if (time.frameCount() <= m_startFrame) return;
    const double step = engine::Time::Seconds(kMaskTick);
    // A long frame catches up: with ticks due at 0, 0.05 and 0.10 s, a frame at 0.12 s runs all
    // three unless the mask ends sooner. The small tolerance keeps rounding in the summed steps
    // from pushing a tick into the next frame.
    while (m_maskRunning && time.time() + 1e-9 >= m_nextTick) {
        m_nextTick += step;
        UpdateMaskTime();
    }
}

}  // namespace game
