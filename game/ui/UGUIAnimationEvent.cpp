/*
 * Joins named callbacks to events on animation clips. AddAnimatorEvent stores a callback under a
 * key and puts an event carrying that key on the clip; when the message comes back through
 * OnMessage, the key finds the callback again. The callback map and the record of added events are
 * separate: ClearCallBackEvent empties the first and leaves the events on the clips, and only
 * RemoveAnimatorEvent and OnDestroy take events off.
 */
#include "game/ui/UGUIAnimationEvent.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(UGUIAnimationEvent);

void UGUIAnimationEvent::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("An_Self", An_Self);
}

void UGUIAnimationEvent::LoadState() {
    CommonInheritTool::LoadState();
    // Replaces An_Self even when it is set, whereas Awake only fills it in when empty.
    An_Self = GetComponent<engine::Animator>();
}

void UGUIAnimationEvent::Awake() {
    if (!An_Self) An_Self = GetComponent<engine::Animator>();
    if (An_Self) An_OverrideController = An_Self->sharedController();
}

void UGUIAnimationEvent::SetCallBackEvent(const std::string& key, engine::ED_Void callback) {
    mDic_CallBackEvent[key] = std::move(callback);
}

void UGUIAnimationEvent::SetCallBackEvent(const std::string& key, std::function<void()> callback) {
    engine::ED_Void d;
    d.Add(std::move(callback));
    SetCallBackEvent(key, std::move(d));
}

void UGUIAnimationEvent::DoCallBackEvent(std::string_view key) {
    auto it = mDic_CallBackEvent.find(key);
    // An unknown key is ignored, so an event may fire before its callback is registered or after
    // it is cleared.
    if (it == mDic_CallBackEvent.end()) return;
    // A copy: the callback may replace or clear its own registration.
    const engine::ED_Void callback = it->second;
    callback.Invoke();
}

void UGUIAnimationEvent::DoCallBackEvents(std::string_view key) {
    std::size_t start = 0;
    // For "a;b" the first pass takes "a" and sets start to 2, the second finds no ';' and stops
    // after "b". The <= lets a trailing ';' yield a last empty part, which is looked up like any
    // other.
    while (start <= key.size()) {
        const std::size_t end = key.find(';', start);
        const std::string_view part =
            key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        DoCallBackEvent(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void UGUIAnimationEvent::ClearCallBackEvent() {
    mDic_CallBackEvent.clear();
}

bool UGUIAnimationEvent::HasCallBackEvent(std::string_view key) const {
    auto it = mDic_CallBackEvent.find(key);
    return it != mDic_CallBackEvent.end() && !it->second.Empty();
}

std::shared_ptr<engine::AnimationClip> UGUIAnimationEvent::FindClip(const std::string& name) {
    if (!An_Self) return nullptr;
    // The animator may have been given another controller since creation.
    if (An_OverrideController != An_Self->sharedController())
        An_OverrideController = An_Self->sharedController();
    return An_OverrideController ? An_OverrideController->FindClip(name) : nullptr;
}

float UGUIAnimationEvent::AddAnimatorEvent(const std::string& clipname, const std::string& key,
                                           engine::ED_Void callback, float time, TimeAdd addtype) {
    if (!An_Self) return 0;
    // Finds the clip before anything is stored, so a failed call leaves both maps unchanged.
    std::shared_ptr<engine::AnimationClip> clip = FindClip(clipname);
    if (!clip) return 0;
    SetCallBackEvent(key, std::move(callback));
    engine::AnimationEvent event;
    event.functionName = kCallFunction;
    event.stringParameter = key;
    // For a clip of 2 seconds and time 0.5, LaterAdd gives 2.5, Percent 1.0 and Fixation 0.5.
    switch (addtype) {
        case TimeAdd::LaterAdd:
            event.time = clip->length() + time;
            break;
        case TimeAdd::Percent:
            event.time = clip->length() * time;
            break;
        case TimeAdd::Fixation:
            event.time = time;
            break;
    }
    clip->AddEvent(event);
    // OnDestroy needs this record to take the event off the shared clip; holding the clip as the
    // map's key also keeps it alive until then.
    Dic_AnimationEvent[clip].push_back(event);
    return clip->length();
}

float UGUIAnimationEvent::AddAnimatorEvent(const std::string& clipname, const std::string& key,
                                           std::function<void()> callback, float time, TimeAdd addtype) {
    engine::ED_Void d;
    d.Add(std::move(callback));
    return AddAnimatorEvent(clipname, key, std::move(d), time, addtype);
}

// Leaves the callback registered under key, so events with that key on other clips still run it.
void UGUIAnimationEvent::RemoveAnimatorEvent(const std::string& clipname, const std::string& key) {
    std::shared_ptr<engine::AnimationClip> clip = FindClip(clipname);
    if (!clip) return;
    clip->RemoveEvents([&](const engine::AnimationEvent& e) { return e.stringParameter == key; });
    if (auto it = Dic_AnimationEvent.find(clip); it != Dic_AnimationEvent.end()) {
        std::erase_if(it->second, [&](const engine::AnimationEvent& e) { return e.stringParameter == key; });
        if (it->second.empty()) Dic_AnimationEvent.erase(it);
    }
}

void UGUIAnimationEvent::PlayEndDestroySelf() {
    if (gameObject()) gameObject()->world().Destroy(gameObject());
}

// Returns true once the function name is known, even if no callback has the key; false means the
// message is not for this class.
bool UGUIAnimationEvent::OnMessage(std::string_view function, std::string_view argument) {
    if (function == kCallFunction) {
        DoCallBackEvent(argument);
        return true;
    }
    if (function == "DoCallBackEvents") {
        DoCallBackEvents(argument);
        return true;
    }
    if (function == "PlayEndDestroySelf") {
        PlayEndDestroySelf();
        return true;
    }
    return false;
}

void UGUIAnimationEvent::OnDestroy() {
    ClearCallBackEvent();
    // The clips outlive this object (other animators share them): take off what was added here.
    for (auto& [clip, added] : Dic_AnimationEvent) {
        // Collects the keys first so that each clip is filtered in one pass, however many events
        // were added to it.
        std::set<std::string, std::less<>> keys;
        for (const engine::AnimationEvent& e : added)
            keys.insert(e.stringParameter);
        clip->RemoveEvents([&](const engine::AnimationEvent& e) {
            return e.functionName == kCallFunction && keys.contains(e.stringParameter);
        });
    }
    Dic_AnimationEvent.clear();
    CommonInheritTool::OnDestroy();
}

}  // namespace game
