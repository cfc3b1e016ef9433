/*
 * Places the current chapter within its group of kSlots and marks the slots to match. LoadState
 * binds the slots to child objects, Fields stores those references, and Start calls Show with the
 * chapter from GameManager. Show passes over empty references, so a layout may lack some of its
 * parts.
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

namespace {

// The archive works on a vector, so the array is copied out and, when reading, copied back. Three
// stored entries fill slots 0 to 2 and empty slots 3 and 4; entries past kSlots are dropped.
template <class T>
void ArrayField(engine::FieldArchive& archive, const char* name, std::array<engine::Ref<T>, LevelTips::kSlots>& a) {
    std::vector<engine::Ref<T>> list(a.begin(), a.end());
    archive.Field(name, list);
    if (archive.IsReading())
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = i < list.size() ? list[i] : engine::Ref<T>();
}

}  // namespace

void LevelTips::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    ArrayField(archive, "Tx_Levels", Tx_Levels);
    ArrayField(archive, "EndLevels", EndLevels);
    ArrayField(archive, "NowLevels", NowLevels);
}

void LevelTips::LoadState() {
    CommonInheritTool::LoadState();
    for (int i = 0; i < kSlots; ++i) {
        engine::Transform* slot = transform()->Find("level_" + std::to_string(i));
        // A slot that is not found keeps its earlier references, while a found slot with a missing
        // child has that reference cleared.
        if (!slot) continue;
        engine::Transform* text = slot->Find("Text");
        Tx_Levels[i] = text ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
        engine::Transform* end = slot->Find("end");
        EndLevels[i] = end ? end->gameObject() : nullptr;
        engine::Transform* now = slot->Find("now");
        NowLevels[i] = now ? now->gameObject() : nullptr;
    }
}

void LevelTips::Start() { Show(GameManager::Inst().Chapter()); }

// The slot of the chapter is a. Chapter 7 gives a = 1, so the texts run from 6 to 10, slot 0 is
// marked done and slot 1 current. Adding kSlots before the second remainder keeps a from going
// negative.
void LevelTips::Show(int chapter) {
    // Chapters count from 1; a chapter below 1 (never stored by the game) shows the first group.
    const int a = ((chapter - 1) % kSlots + kSlots) % kSlots;
    for (int i = 0; i < kSlots; ++i) {
        if (Tx_Levels[i]) Tx_Levels[i]->SetText(std::to_string(chapter + i - a));
        if (EndLevels[i]) EndLevels[i]->SetActive(i < a);
        if (NowLevels[i]) NowLevels[i]->SetActive(i == a);
    }
}

}  // namespace game
