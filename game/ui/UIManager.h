#pragma once

#include <string>

#include "engine/core/Callbacks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "game/data/Singleton.h"
#include "game/services/PoolManager.h"
#include "game/ui/UITool.h"

namespace game {

// Makes panels and takes them away, each with a transition, and raises the screen mask (the scene
// object "ScreenMask" under "UICanva", which covers the screen and takes every touch) for the
// transition's duration.
//
// The mask: ShowMaskTime keeps it up for at least the given seconds; a running mask is extended, never
// shortened. Its tick runs first in the next frame, then every 0.05 s of scaled game time, so slow
// motion lengthens the mask in real time; when the time left reaches 0 the mask goes down. A missing
// "ScreenMask" leaves the time running without a visible mask; it is looked for again on every show
// and at the end.
//
// Creating the manager also installs the pool's localisation of "@" texts and images (UILocaliser).
class UIManager : public Singleton<UIManager> {
public:
    enum class OpenType {
        None = 0,
        CutScreen = 1,
        MoveInForUp = 2,
        MoveInForDown = 3,
        FadeIn = 4,
        Popup = 5,
        Animator = 6
    };
    enum class CloseType {
        None = 0,
        BlankCutScreenDestroy = 1,
        FadeOutAndDestroy = 2,
        MoveOutToDownAndDestroy = 3,
        MoveOutToUpAndDestroy = 4,
        Animator = 5,
        PopupOutAndDestroy = 6,
    };

    static constexpr float kMaskTick = 0.05f;

    engine::Ref<engine::GameObject> go_ScreenMask;
    float f_MaskTime = 0;

    // Makes the panel at the whole resource path `path` through the pool under `parent`, takes (or
    // adds) its T, runs `callback` with it before any transition starts, starts the transition of
    // `type` with `tweencallback` as its completion, and raises the mask for `duration` unless it is 0
    // (with None too). Null when the template cannot be made; nothing else happens then.
    template <class T>
    T* Open(const std::string& path, engine::GameObject* parent, engine::ED_1Param<T*> callback = {},
            OpenType type = OpenType::None, float duration = 0.3f,
            engine::Ease ease = engine::Ease::InOutSine, engine::ED_1Param<T*> tweencallback = {},
            float delay = 0) {
        PoolManager* pool = PoolManager::Instance();
        if (!pool) return nullptr;
        engine::GameObject* go = pool->CreatePool(path, parent ? parent->transform() : nullptr);
        if (!go) return nullptr;
        T* panel = go->GetComponent<T>();
        if (!panel) panel = go->template AddComponent<T>();
        if (!callback.Empty()) callback.Invoke(panel);
        switch (type) {
            case OpenType::CutScreen:
                // The cut screen holds for `duration`, then fades for `duration`.
                panel->template OpenByBlankScreen<T>(duration, ease, std::move(tweencallback), duration);
                break;
            case OpenType::MoveInForUp:
                panel->template OpenByUp<T>(duration, ease, std::move(tweencallback), delay);
                break;
            case OpenType::MoveInForDown:
                panel->template OpenByDown<T>(duration, ease, std::move(tweencallback), delay);
                break;
            case OpenType::FadeIn:
                panel->template OpenByFade<T>(duration, ease, std::move(tweencallback), delay);
                break;
            case OpenType::Popup:
                panel->template OpenByPopup<T>(duration, ease, std::move(tweencallback), delay);
                break;
            case OpenType::Animator:
                duration = panel->template OpenByAnimator<T>("open", duration, std::move(tweencallback));
                break;
            case OpenType::None:
                break;
        }
        if (duration != 0) ShowMaskTime(duration);
        return panel;
    }

    // Takes the panel away with the transition of `type`; the mask is raised for `duration` in every
    // case. With None the object is destroyed at the end of the frame and `tweencallback` runs at once.
    void Close(UITool* t, CloseType type = CloseType::None, engine::ED_Void tweencallback = {},
               float duration = 0.3f, engine::Ease ease = engine::Ease::Linear, float delay = 0);

    void ShowMaskTime(float time);
    // One tick of the mask.
    void UpdateMaskTime();
    bool MaskRunning() const { return m_maskRunning; }

    // The layers of the UI root.
    static engine::GameObject* Canvas();     // "UICanva/Canvas"
    static engine::GameObject* CanvasTop();  // "UICanva/Canvas_Top"

protected:
    void Awake() override;
    void Update() override;

private:
    void FindMask();

    bool m_maskRunning = false;
    double m_nextTick = 0;
    std::uint64_t m_startFrame = 0;
};

}  // namespace game
