#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CommonInheritTool.h"
#include "game/ui/UGUIAnimationEvent.h"

namespace engine {
class World;
}

namespace game {

// The base of every screen, pop-up and screen-space effect ("panel"). A panel is made from a template
// under a layer of the UI root by UIManager::Open and taken away by UIManager::Close, each with one of
// the transitions below; panels are never returned to the pool.
//
// At creation (Awake) the base finds the main canvas "Canvas" (whose height is the slide distance), its
// own UI group (added when the template has none), the cut screen "CutScreen" under the canvas, puts
// the panel at local position (0, 0, 0), takes its animator and, with one, its animation-event relay
// (added when missing); then it calls SuperOnAwake. Before the panel's first frame it calls
// SuperOnStart: the opener's callback has run by then, so panels build their contents there.
//
// Every transition tween carries a tag, and starting a transition first kills (without completing) the
// running tweens of its tag, so a close started during an open cancels the open and its callback.
// Sliding, fading and pop-up transitions use the UI group as tag; the cut-screen ones the panel's object.
class UITool : public CommonInheritTool {
public:
    engine::Ref<engine::CanvasGroup> mGroup;
    engine::Ref<engine::RectTransform> mScaler;
    engine::Ref<engine::CanvasGroup> mCutScreen;
    engine::Ref<engine::Animator> animator;
    engine::Ref<UGUIAnimationEvent> mAnEvent;

    // Puts the panel at local position (0, canvas height × StartPos, 0).
    void SetStartPosition(int StartPos = 0);
    // Whether the panel's group takes touches; nothing without a group.
    void SetTouchSwitch(bool isOpen);
    // The slide distance: the height of the main canvas's rectangle (0 without one).
    float CanvasHeight() const;

    // --- opening transitions; `callback` receives the panel once the transition is over.
    // Without an animator or a callback, returns `percent` and does nothing. Otherwise the callback runs
    // at `percent` of the clip (then its clip event is taken off again); returns the clip's length. The
    // controller plays its "open" clip by itself.
    template <class T>
    float OpenByAnimator(const std::string& clip = "open", float percent = 1,
                         engine::ED_1Param<T*> callback = {}) {
        if (!animator || callback.Empty()) return percent;
        return OpenByAnimatorImpl(clip, percent, Typed<T>(std::move(callback)));
    }
    template <class T>
    void OpenByUp(float duration = 0.3f, engine::Ease ease = engine::Ease::InOutSine,
                  engine::ED_1Param<T*> callback = {}, float delay = 0) {
        SlideIn(1, duration, ease, Typed<T>(std::move(callback)), delay);
    }
    template <class T>
    void OpenByDown(float duration = 0.3f, engine::Ease ease = engine::Ease::InOutSine,
                    engine::ED_1Param<T*> callback = {}, float delay = 0) {
        SlideIn(-1, duration, ease, Typed<T>(std::move(callback)), delay);
    }
    // On the unscaled clock: slow motion does not slow it.
    template <class T>
    void OpenByFade(float duration = 0.3f, engine::Ease ease = engine::Ease::InOutSine,
                    engine::ED_1Param<T*> callback = {}, float delay = 0) {
        FadeIn(duration, ease, Typed<T>(std::move(callback)), delay);
    }
    // The cut screen (left active and opaque by a cut-screen close) fades out, then is deactivated.
    template <class T>
    void OpenByBlankScreen(float duration = 0.3f, engine::Ease ease = engine::Ease::InOutSine,
                           engine::ED_1Param<T*> callback = {}, float delay = 0) {
        BlankScreenIn(duration, ease, Typed<T>(std::move(callback)), delay);
    }
    // Scale 1.1 at once, 1.2 after 0.07 s, 1.0 after another 0.1 s; `duration` is not used.
    template <class T>
    void OpenByPopup(float duration = 0.06f, engine::Ease ease = engine::Ease::InOutSine,
                     engine::ED_1Param<T*> callback = {}, float delay = 0) {
        (void)duration;
        PopupIn(ease, Typed<T>(std::move(callback)), delay);
    }

    // --- closing transitions; each runs `callback` when done, then destroys the panel's object.
    // Without an animator returns `percent` and leaves the panel in place. Otherwise sets the trigger
    // `clipname` and returns the clip's length.
    float CloseByAnimator(const std::string& clipname = "close", float percent = 1,
                          engine::ED_Void callback = {});
    void CloseByUpAndDestroy(engine::ED_Void callback = {}, float duration = 0.3f,
                             engine::Ease ease = engine::Ease::InOutSine, float delay = 0);
    void CloseBgDownAndDestroy(engine::ED_Void callback = {}, float duration = 0.3f,
                               engine::Ease ease = engine::Ease::InOutSine, float delay = 0);
    // On the game clock, without delay.
    void CloseByFadeOutAndDestroy(engine::ED_Void callback = {}, float duration = 0.3f,
                                  engine::Ease ease = engine::Ease::Linear);
    // The cut screen is activated and fades in; it stays up, opaque, for the next cut-screen open.
    void CloseByBlankScreenAndDestroy(engine::ED_Void callback = {}, float duration = 0.3f,
                                      engine::Ease ease = engine::Ease::Linear, float delay = 0);
    // Scale to 1.2 in 0.07 s, then opacity and scale to 0 together in 0.1 s; `duration` is not used and
    // touches stay on.
    void CloseByPopup(float duration = 0.06f, engine::Ease ease = engine::Ease::InOutSine,
                      engine::ED_Void callback = {}, float delay = 0);
    // Destroys the panel's object if it still exists.
    void DirectDestroy();

    // The first object named `name` in the loaded scenes, active ones preferred (the lookup by bare
    // name panels use for "Canvas").
    static engine::GameObject* FindByName(engine::World& world, const std::string& name);

protected:
    virtual void SuperOnAwake() = 0;
    virtual void SuperOnStart() = 0;

    void Awake() override;
    void Start() override;

private:
    using Done = std::function<void()>;

    template <class T>
    Done Typed(engine::ED_1Param<T*> callback) {
        if (callback.Empty()) return {};
        engine::Ref<UITool> self(this);
        return [self, cb = std::move(callback)]() {
            if (UITool* panel = self.Get()) cb.Invoke(static_cast<T*>(panel));
        };
    }
    static Done Plain(engine::ED_Void callback);

    float OpenByAnimatorImpl(const std::string& clip, float percent, Done done);
    void SlideIn(int startPos, float duration, engine::Ease ease, Done done, float delay);
    void FadeIn(float duration, engine::Ease ease, Done done, float delay);
    void BlankScreenIn(float duration, engine::Ease ease, Done done, float delay);
    void PopupIn(engine::Ease ease, Done done, float delay);
    void SlideOut(float sign, engine::ED_Void callback, float duration, engine::Ease ease, float delay);
    // The done step of a close: the callback, then the object goes if it still exists.
    Done CloseDone(engine::ED_Void callback);
    void KillGroupTag();
    void KillObjectTag();
};

}  // namespace game
