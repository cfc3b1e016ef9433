/*
 * Builds a set of toggles through a factory callback and turns their change events into one event
 * that carries an index. SetToggleCount drops the old toggles, makes the new ones, names each
 * object after its index and puts it in the shared engine group; ActiveToggle then picks the
 * starting one. OnToggleChanged reads the index back from the object's name, so renaming a toggle
 * object changes or silences what is reported.
 */
#include "game/ui/UGUIToggleGroup.h"

#include <charconv>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(UGUIToggleGroup);

void UGUIToggleGroup::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("sToggleGroup", sToggleGroup);
}

void UGUIToggleGroup::LoadState() {
    CommonInheritTool::LoadState();
    sToggleGroup = GetComponent<engine::ToggleGroup>();
}

void UGUIToggleGroup::Awake() {
    if (!sToggleGroup) sToggleGroup = GetComponent<engine::ToggleGroup>();
    if (!sToggleGroup) sToggleGroup = gameObject()->AddComponent<engine::ToggleGroup>();
}

void UGUIToggleGroup::SetToggleCount(int count, int num, InstantiateItem fun) {
    i_ToggleCount = count;
    mFun_InstantiateItem = std::move(fun);
    engine::World& world = gameObject()->world();
    // Destruction is deferred to the end of the frame, so the old toggles are first unhooked and
    // taken out of the group; otherwise they could still report the same indices as their
    // replacements.
    for (const engine::Ref<engine::Toggle>& old : lis_Item) {
        if (engine::Toggle* t = old.Get()) {
            t->onValueChanged.RemoveAll(this);
            t->SetGroup(nullptr);
            world.Destroy(t->gameObject());
        }
    }
    lis_Item.clear();
    for (int i = 0; i < count && mFun_InstantiateItem; ++i) {
        engine::GameObject* go = mFun_InstantiateItem(i);
        if (!go) continue;
        engine::Toggle* toggle = go->GetComponent<engine::Toggle>();
        if (!toggle) continue;
        // Subscribed before ActiveToggle runs below, so the initial selection can reach
        // OnToggleChanged too.
        toggle->onValueChanged.Add(this, &UGUIToggleGroup::OnToggleChanged);
        go->SetName(std::to_string(i));
        go->transform()->SetParent(transform(), false);
        go->transform()->SetLocalScale(glm::vec3(1.0f));
        go->SetActive(true);
        toggle->SetGroup(sToggleGroup.Get());
        lis_Item.emplace_back(toggle);
    }
    ActiveToggle(num);
}

void UGUIToggleGroup::ActiveToggle(int num) {
    if (sToggleGroup) sToggleGroup->SetAllTogglesOff();
    if (num >= 0 && num < static_cast<int>(lis_Item.size()))
        if (engine::Toggle* t = lis_Item[static_cast<std::size_t>(num)].Get()) t->SetIsOn(true);
}

void UGUIToggleGroup::OnToggleChanged(bool isOn) {
    if (!isOn || !sToggleGroup) return;
    for (engine::Toggle* t : sToggleGroup->ActiveToggles()) {
        const std::string& name = t->gameObject()->name();
        int index = 0;
        const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
        // The whole name must be a number: "12" raises 12, while "12a" stops the parse early and
        // raises nothing.
        if (ec == std::errc() && ptr == name.data() + name.size()) ED_OnChangeToggle.Invoke(index);
    }
}

}  // namespace game
