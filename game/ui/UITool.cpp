/*
 * Sets a panel up at creation and runs the tweens or animation clips by which it appears and
 * leaves. The typed opening templates wrap their callback and end in SlideIn, FadeIn,
 * BlankScreenIn, PopupIn or OpenByAnimatorImpl, while the animated closes finish through
 * CloseDone, which runs the callback and then destroys the object. Awake has to run first, because
 * the transitions work on the group, canvas, cut screen and relay it stores. Each tween transition
 * kills the tweens under its own tag before starting, so within one tag the latest transition
 * wins.
 */
#include "game/ui/UITool.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

// An opacity tween of a UI group; without a group the same timing runs on a value nobody reads, so
// callbacks still come at the time they would.
engine::Tween FadeGroup(engine::CanvasGroup* group, float to, float duration) {
    if (group) {
        // The tween can outlive the group, so both lambdas go through a Ref and do nothing once
        // the group is gone.
        engine::Ref<engine::CanvasGroup> ref(group);
        return engine::Tweens::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                                         [ref](float a) {
                                             if (ref) ref->SetAlpha(a);
                                         },
                                         to, duration)
            .SetTarget(group);
    }
    // Both lambdas share ownership of the float, which keeps it alive for as long as the tween
    // holds them. A fade to 0 then runs from 0 to 0 but still takes the full duration.
    auto value = std::make_shared<float>(0.0f);
    return engine::Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, to,
                                     duration);
}

engine::GameObject* SearchByName(engine::GameObject& go, const std::string& name, bool activeOnly) {
    // An inactive object also makes everything below it inactive in the hierarchy, so the whole
    // branch can be skipped.
    if (activeOnly && !go.activeInHierarchy()) return nullptr;
    if (go.name() == name) return &go;
    for (engine::Transform* child : go.transform()->children())
        if (engine::GameObject* found = SearchByName(*child->gameObject(), name, activeOnly)) return found;
    return nullptr;
}

}  // namespace

engine::GameObject* UITool::FindByName(engine::World& world, const std::string& name) {
    engine::GameObject* found = nullptr;
    // The active-only pass covers every root before inactive objects count, so an inactive match
    // under an early root cannot win over an active one under a later root.
    for (bool activeOnly : {true, false}) {
        world.ForEachRoot([&](engine::GameObject& root) {
            if (!found) found = SearchByName(root, name, activeOnly);
        });
        if (found) break;
    }
    return found;
}

void UITool::Awake() {
    engine::World& world = gameObject()->world();
    if (engine::GameObject* canvas = FindByName(world, "Canvas")) {
        mScaler = canvas->GetComponent<engine::RectTransform>();
        if (engine::Transform* cut = canvas->transform()->FindDeep("CutScreen"))
            mCutScreen = cut->gameObject()->GetComponent<engine::CanvasGroup>();
    }
    mGroup = GetComponent<engine::CanvasGroup>();
    if (!mGroup) mGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    transform()->SetLocalPosition(glm::vec3(0.0f));
    animator = GetComponent<engine::Animator>();
    if (animator) {
        mAnEvent = GetComponent<UGUIAnimationEvent>();
        if (!mAnEvent) mAnEvent = gameObject()->AddComponent<UGUIAnimationEvent>();
    }
    // Called last, so a subclass can already use the group, cut screen, animator and relay.
    SuperOnAwake();
}

void UITool::Start() {
    SuperOnStart();
}

float UITool::CanvasHeight() const {
    return mScaler ? mScaler->rect().height() : 0.0f;
}

void UITool::SetStartPosition(int StartPos) {
    // With a canvas 1080 high, 1 puts the panel at y = 1080, -1 at y = -1080 and 0 in the centre.
    transform()->SetLocalPosition(glm::vec3(0.0f, CanvasHeight() * static_cast<float>(StartPos), 0.0f));
}

void UITool::SetTouchSwitch(bool isOpen) {
    if (mGroup) mGroup->blocksRaycasts = isOpen;
}

UITool::Done UITool::Plain(engine::ED_Void callback) {
    if (callback.Empty()) return {};
    return [cb = std::move(callback)]() { cb.Invoke(); };
}

UITool::Done UITool::CloseDone(engine::ED_Void callback) {
    engine::Ref<engine::GameObject> self(gameObject());
    return [self, cb = std::move(callback)]() {
        // The callback runs while the panel still exists. It may destroy the panel itself, hence
        // the check of the reference and of IsDestroying afterwards.
        cb.Invoke();
        if (engine::GameObject* go = self.Get(); go && !go->IsDestroying()) go->world().Destroy(go);
    };
}

void UITool::KillGroupTag() {
    engine::Tweens::Kill(engine::TweenId(mGroup.Get()));
}
// The cut-screen transitions have this separate tag, so starting one does not stop a slide or fade
// that runs under the group tag.
void UITool::KillObjectTag() {
    engine::Tweens::Kill(engine::TweenId(gameObject()));
}

float UITool::OpenByAnimatorImpl(const std::string& clip, float percent, Done done) {
    if (!mAnEvent) return percent;
    engine::Ref<UGUIAnimationEvent> relay = mAnEvent;
    // The clip name is passed twice, and the removal must use the same pair to find this event
    // again. The lambda holds the relay by Ref because `done` runs first and may take the panel
    // away.
    return mAnEvent->AddAnimatorEvent(
        clip, clip,
        [relay, clip, done]() {
            if (done) done();
            if (relay) relay->RemoveAnimatorEvent(clip, clip);
        },
        percent, UGUIAnimationEvent::TimeAdd::Percent);
}

void UITool::SlideIn(int startPos, float duration, engine::Ease ease, Done done, float delay) {
    // The tween is given only its end point, so the panel has to stand at the off-screen start
    // before it runs.
    SetStartPosition(startPos);
    KillGroupTag();
    engine::Tweens::DOLocalMove(transform(), glm::vec3(0.0f), duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(engine::TweenId(mGroup.Get()))
        .OnComplete(std::move(done));
}

void UITool::FadeIn(float duration, engine::Ease ease, Done done, float delay) {
    // Set before the tween so that the panel is already invisible during `delay`.
    if (mGroup) mGroup->SetAlpha(0);
    KillGroupTag();
    FadeGroup(mGroup.Get(), 1.0f, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetId(engine::TweenId(mGroup.Get()))
        .OnComplete(std::move(done));
}

void UITool::BlankScreenIn(float duration, engine::Ease ease, Done done, float delay) {
    // Opaque at once, so the panel stays covered through `delay` until the fade begins.
    if (mCutScreen) mCutScreen->SetAlpha(1);
    KillObjectTag();
    // The completion captures the cut screen instead of `this`, so it does not depend on the panel
    // object still being there.
    engine::Ref<engine::CanvasGroup> cut = mCutScreen;
    FadeGroup(mCutScreen.Get(), 0.0f, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(engine::TweenId(gameObject()))
        .OnComplete([cut, done = std::move(done)]() {
            if (cut) cut->gameObject()->SetActive(false);
            if (done) done();
        });
}

void UITool::PopupIn(engine::Ease ease, Done done, float delay) {
    // Applied immediately, so the panel shows at 1.1 during `delay`; the two steps after it take
    // 0.07 + 0.1 = 0.17 s.
    transform()->SetLocalScale(glm::vec3(1.1f));
    KillGroupTag();
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::DOScale(transform(), 1.2f, 0.07f).SetEase(ease))
        .Append(engine::Tweens::DOScale(transform(), 1.0f, 0.1f).SetEase(ease));
    if (done) seq.AppendCallback(std::move(done));
    seq.SetDelay(delay).SetId(engine::TweenId(mGroup.Get())).SetTarget(gameObject());
}

float UITool::CloseByAnimator(const std::string& clipname, float percent, engine::ED_Void callback) {
    if (!animator || !mAnEvent) return percent;
    engine::Ref<UGUIAnimationEvent> relay = mAnEvent;
    Done finish = CloseDone(std::move(callback));
    // Registered before the trigger is set, so the event is in place when the clip starts.
    const float length = mAnEvent->AddAnimatorEvent(
        clipname, clipname,
        [relay, clipname, finish]() {
            // Taken off before the object goes: the clip is shared with every other user of it.
            if (relay) relay->RemoveAnimatorEvent(clipname, clipname);
            finish();
        },
        percent, UGUIAnimationEvent::TimeAdd::Percent);
    // One name serves as both trigger and clip, so the animator controller needs a trigger
    // parameter called exactly like the clip.
    animator->SetTrigger(clipname);
    return length;
}

void UITool::SlideOut(float sign, engine::ED_Void callback, float duration, engine::Ease ease, float delay) {
    // Touches go off before the move starts, so a leaving panel takes no more input, even during
    // `delay`.
    SetTouchSwitch(false);
    KillGroupTag();
    // x is kept and only y travels one canvas height: with a height of 1080, sign 1 ends at y =
    // 1080 and sign -1 at y = -1080.
    const glm::vec3 to(transform()->localPosition().x, sign * CanvasHeight(), 0.0f);
    engine::Tweens::DOLocalMove(transform(), to, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(engine::TweenId(mGroup.Get()))
        .OnComplete(CloseDone(std::move(callback)));
}

void UITool::CloseByUpAndDestroy(engine::ED_Void callback, float duration, engine::Ease ease, float delay) {
    SlideOut(1.0f, std::move(callback), duration, ease, delay);
}

void UITool::CloseBgDownAndDestroy(engine::ED_Void callback, float duration, engine::Ease ease, float delay) {
    SlideOut(-1.0f, std::move(callback), duration, ease, delay);
}

void UITool::CloseByFadeOutAndDestroy(engine::ED_Void callback, float duration, engine::Ease ease) {
    SetTouchSwitch(false);
    // A close that interrupts a fade-in jumps to full opacity first, so the fade-out covers the
    // whole range from 1 to 0.
    if (mGroup) mGroup->SetAlpha(1);
    KillGroupTag();
    FadeGroup(mGroup.Get(), 0.0f, duration)
        .SetEase(ease)
        .SetId(engine::TweenId(mGroup.Get()))
        .OnComplete(CloseDone(std::move(callback)));
}

void UITool::CloseByBlankScreenAndDestroy(engine::ED_Void callback, float duration, engine::Ease ease,
                                          float delay) {
    SetTouchSwitch(false);
    if (mCutScreen) {
        // Made transparent before it is activated, so the cut screen does not flash up opaque.
        mCutScreen->SetAlpha(0);
        mCutScreen->gameObject()->SetActive(true);
    }
    // This also stops a cut-screen open of the same panel that is still running; its completion
    // would deactivate the cut screen in the middle of this fade.
    KillObjectTag();
    // Without a cut screen the tween runs on a dummy value, so the callback and the destruction
    // still come after `delay` plus `duration`.
    FadeGroup(mCutScreen.Get(), 1.0f, duration)
        .SetEase(ease)
        .SetDelay(delay)
        .SetId(engine::TweenId(gameObject()))
        .OnComplete(CloseDone(std::move(callback)));
}

void UITool::CloseByPopup(float duration, engine::Ease ease, engine::ED_Void callback, float delay) {
    (void)duration;
    KillGroupTag();
    engine::Sequence seq = engine::Tweens::NewSequence();
    // Join runs the fade alongside the shrink instead of after it, so CloseDone comes 0.07 + 0.1 =
    // 0.17 s after `delay`.
    seq.Append(engine::Tweens::DOScale(transform(), 1.2f, 0.07f).SetEase(ease))
        .Append(engine::Tweens::DOScale(transform(), 0.0f, 0.1f).SetEase(ease))
        .Join(FadeGroup(mGroup.Get(), 0.0f, 0.1f))
        .AppendCallback(CloseDone(std::move(callback)));
    seq.SetDelay(delay).SetId(engine::TweenId(mGroup.Get())).SetTarget(gameObject());
}

void UITool::DirectDestroy() {
    // Closing a panel that is already on its way out does nothing.
    if (gameObject() && !gameObject()->IsDestroying()) gameObject()->world().Destroy(gameObject());
}

}  // namespace game
