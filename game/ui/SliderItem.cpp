/*
 * Builds a row of pips from a model and lights as many as the value asks for. LoadMaxValue adds
 * missing pips and hands over to LoadValue, which clamps and redraws. Update compares Value with
 * now_value to notice direct writes.
 */
#include "game/ui/SliderItem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"

namespace game {

COLOSSUS_COMPONENT(SliderItem);

void SliderItem::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("FillRect", FillRect);
    archive.Field("go_Model", go_Model);
    archive.Field("Value", Value);
    archive.Field("MaxValue", MaxValue);
}

void SliderItem::Start() {
    LoadMaxValue(MaxValue);
}

void SliderItem::LoadMaxValue(int max) {
    MaxValue = max;
    engine::World& world = gameObject()->world();
    while (go_Model && static_cast<int>(lis_FillRect.size()) < max) {
        engine::GameObject* pip = world.Instantiate(*go_Model, transform());
        // A failed copy adds nothing to the list, so without this break the loop would not end.
        if (!pip) break;
        pip->SetActive(true);
        engine::Transform* icon = pip->transform()->FindDeep("sp_icon");
        // A pip without an icon still takes an empty entry, so the list size matches the pips
        // made.
        lis_FillRect.emplace_back(icon ? icon->gameObject()->GetComponent<engine::Image>() : nullptr);
    }
    LoadValue(Value);
}

void SliderItem::LoadValue(int value) {
    // Only the top is limited: 7 with a maximum of 5 becomes 5, while a negative value lights
    // nothing.
    Value = std::min(value, MaxValue);
    now_value = Value;
    FillRect.Reset();
    for (std::size_t i = 0; i < lis_FillRect.size(); ++i) {
        engine::Image* image = lis_FillRect[i].Get();
        if (!image) continue;
        const bool lit = static_cast<int>(i) < Value;
        image->gameObject()->SetActive(lit);
        // The loop runs upwards, so the last assignment is the highest lit pip; with none lit it
        // stays null.
        if (lit) FillRect = image;
    }
}

void SliderItem::Update() {
    if (Value != now_value) LoadValue(Value);
    // A model that cannot make pips would ask again every frame; only a count that can still grow does.
    if (static_cast<int>(lis_FillRect.size()) < MaxValue && go_Model) LoadMaxValue(MaxValue);
}

}  // namespace game
