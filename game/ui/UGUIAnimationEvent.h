#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Callbacks.h"
#include "engine/core/Ref.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// The animation-event relay of an object with an animator: clip events call "DoCallBackEvent" (or
// "DoCallBackEvents") with a key as their argument, and the relay runs the callback registered under
// that key. Panels, the player view, weapons and giants register their animation callbacks here.
//
// Clip events added through AddAnimatorEvent go onto the controller's clip, which every object using
// that controller shares; the relay remembers what it added and takes those keys off the clips again
// when it is destroyed.
class UGUIAnimationEvent : public CommonInheritTool {
public:
    // How the time of an added clip event is given.
    enum class TimeAdd {
        LaterAdd = 0,  // seconds after the clip's end: length + t
        Percent = 1,   // fraction of the clip: length * t
        Fixation = 2,  // seconds from the clip's start: t
    };

    static constexpr const char* kCallFunction = "DoCallBackEvent";

    engine::Ref<engine::Animator> An_Self;
    // The controller whose clips are searched by name (the animator's own).
    std::shared_ptr<engine::AnimatorController> An_OverrideController;
    std::map<std::shared_ptr<engine::AnimationClip>, std::vector<engine::AnimationEvent>> Dic_AnimationEvent;
    std::map<std::string, engine::ED_Void, std::less<>> mDic_CallBackEvent;

    // One callback per key: a new registration replaces the old one.
    void SetCallBackEvent(const std::string& key, engine::ED_Void callback);
    void SetCallBackEvent(const std::string& key, std::function<void()> callback);
    void DoCallBackEvent(std::string_view key);
    // Runs, in order, the callback of every ';'-separated part of `key` that has one.
    void DoCallBackEvents(std::string_view key);
    void ClearCallBackEvent();
    bool HasCallBackEvent(std::string_view key) const;

    // Registers `callback` under `key` and adds to the clip `clipname` an event calling it at the time
    // `addtype` gives. Returns the clip's length; 0, with nothing registered or added, when there is no
    // animator or the controller has no such clip.
    float AddAnimatorEvent(const std::string& clipname, const std::string& key, engine::ED_Void callback,
                           float time, TimeAdd addtype);
    float AddAnimatorEvent(const std::string& clipname, const std::string& key,
                           std::function<void()> callback, float time, TimeAdd addtype);
    // Rewrites the clip's events without every event whose argument is `key`.
    void RemoveAnimatorEvent(const std::string& clipname, const std::string& key);

    // Destroys the object (from the clip event at the end of a one-shot UI animation).
    void PlayEndDestroySelf();

    bool OnMessage(std::string_view function, std::string_view argument) override;
    void Fields(engine::FieldArchive& archive) override;
    void LoadState() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::AnimationClip> FindClip(const std::string& name);
};

}  // namespace game
