/*
 * Shows the current chapter's place within a group of kSlots consecutive chapters. LoadState binds
 * each slot's label and its two marker objects by child name, Start passes in the chapter from
 * GameManager, and Show writes the numbers and switches the markers.
 */
#include "game/level/LevelTips.h"

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/data/GameManager.h"

namespace game {

COLOSSUS_COMPONENT(LevelTips);


void LevelTips::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("Tx_Levels", Tx_Levels);
    archive.Field("EndLevels", EndLevels);
    archive.Field("NowLevels", NowLevels);
}

void LevelTips::LoadState() {
    CommonInheritTool::LoadState();
    for (int i = 0; i < kSlots; ++i) {
        engine::Transform* slot = transform()->Find("level_" + std::to_string(i));
        // The lists are not resized here, so a slot is bound only when all three already have an
        // entry for it.
        if (!slot || static_cast<std::size_t>(i) >= Tx_Levels.size() ||
            static_cast<std::size_t>(i) >= EndLevels.size() || static_cast<std::size_t>(i) >= NowLevels.size())
            continue;
        // A missing child clears the entry, and Show later passes over it.
        engine::Transform* text = slot->Find("Text");
        Tx_Levels[i] = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
        engine::Transform* end = slot->Find("end");
        EndLevels[i] = end ? end->gameObject() : nullptr;
        engine::Transform* now = slot->Find("now");
        NowLevels[i] = now ? now->gameObject() : nullptr;
    }
}

void LevelTips::Start() { Show(GameManager::Inst().Chapter()); }

void LevelTips::Show(int chapter) {
    // Chapters count from 1; a chapter below 1 (never stored by the game) shows the first group.
    const int a = ((chapter - 1) % kSlots + kSlots) % kSlots;
    for (int i = 0; i < kSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // `chapter - a` is the group's first chapter. If kSlots were 5, chapter 7 would give a = 1
        // and labels 6 to 10.
        if (slot < Tx_Levels.size() && Tx_Levels[slot]) Tx_Levels[slot]->SetText(std::to_string(chapter + i - a));
        // Slots before the current one show "end", the current one shows "now", and later ones
        // show neither.
        if (slot < EndLevels.size() && EndLevels[slot]) EndLevels[slot]->SetActive(i < a);
        if (slot < NowLevels.size() && NowLevels[slot]) NowLevels[slot]->SetActive(i == a);
    }
}

}  // namespace game
