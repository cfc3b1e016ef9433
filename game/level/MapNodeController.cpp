/*
 * Lays out a short stretch of the route around the current chapter and walks a figure along it.
 * LoadMap gets the rows from BuildPath, makes one node for each and places the walker. StartMove
 * then finishes one node, moves the walker to the next through a chain of delayed calls and
 * tweens, and calls the given callback at the end. LoadMap has to come first, since StartMove
 * works on the path and nodes it stored and goes straight to the callback when they are too few.
 * LateUpdate lets the look-at point trail the walker, apart from that chain.
 */
#include "game/level/MapNodeController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "game/data/GameSetting.h"

namespace game {

COLOSSUS_COMPONENT(MapNodeController);

namespace {

int SignIndex(ActionType action, const char* fallback) {
    return Archives::GetSignIndex(ArchivesType::SceneStyle, action, fallback);
}

// An index outside the list gives null, which BuildPath treats as a style that adds no nodes.
const GameSetting::SceneStyle* StyleAt(const std::vector<GameSetting::SceneStyle>& styles, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < styles.size() ? &styles[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

// A level-list position outside the list counts as a key without a row.
std::string ListKey(const GameSetting::SceneStyle* style, int j) {
    if (!style || j < 0 || static_cast<std::size_t>(j) >= style->LevelList.size()) return {};
    return style->LevelList[static_cast<std::size_t>(j)];
}

}  // namespace

void MapNodeController::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("an_ch", an_ch);
    archive.Field("mapNode", mapNode);
    archive.Field("tran_LookAt", tran_LookAt);
    archive.Field("mCutScreen", mCutScreen);
}

std::vector<MapTemplate::RowPtr> MapNodeController::BuildPath(int c) const {
    const auto& S = GameSetting::Instance().ListSceneStyle();
    const int n = SignIndex(ActionType::NowSceneStyle, "0");
    const int m = SignIndex(ActionType::NextSceneStyle, "1");
    // Held at 0, so for style 0 the previous style is style 0 itself.
    const int p = std::max(0, n - 1);
    const GameSetting::SceneStyle* now = StyleAt(S, n);
    const GameSetting::SceneStyle* previous = StyleAt(S, p);
    const GameSetting::SceneStyle* next = StyleAt(S, m);

    std::vector<MapTemplate::RowPtr> path;
    // Adds a row only when the key has one, and reports whether it did. Keys without a row are
    // left out, so the path never holds a null row.
    auto add = [&path](const std::string& key) {
        if (key.empty()) return false;
        MapTemplate::RowPtr row = MapTemplate::Tem(key);
        if (!row) return false;
        path.push_back(std::move(row));
        return true;
    };

    // Stays -1 when the current style's list does not contain the chapter's key, which is the
    // style name followed by the chapter number.
    int i = -1;
    if (now) {
        const std::string key = now->SceneStyleName + std::to_string(c);
        const auto it = std::find(now->LevelList.begin(), now->LevelList.end(), key);
        if (it != now->LevelList.end()) i = static_cast<int>(it - now->LevelList.begin());
    }
    int s = 0;
    // From chapter 3 on, the path begins one level before the current one, which puts the current
    // one at index 1 when both rows exist. Chapters 1 and 2 start at the head of the list, where
    // they need no level from an earlier style.
    if (c >= 3) {
        if (i > 0) {
            s = i - 1;
        } else if (i == 0) {
            // The chapter opens its style, so the level before it is the previous style's boss.
            if (previous) add(previous->BossLevelName);
        } else {
            // The chapter is not in this style's list, so the path opens with the previous style's
            // fifth level and its boss.
            add(ListKey(previous, 4));
            if (previous) add(previous->BossLevelName);
        }
    }
    int q = 0;
    for (int k = 0; k < kMaxNodes && path.size() < static_cast<std::size_t>(kMaxNodes); ++k) {
        // Positions 0 to 4 are the style's levels, 5 is its boss, and later ones come from the
        // next style. With i = 3, s is 2: the path takes entries 2, 3 and 4, then the boss, then
        // the next style's entries from 0, as far as kMaxNodes allows. Rows added before the loop
        // count towards that limit too.
        const int j = s + k;
        if (j <= 4) {
            add(ListKey(now, j));
        } else if (j == 5) {
            if (now) add(now->BossLevelName);
        } else if (add(ListKey(next, q))) {
            // Moves on only after a row was added, so no entry of the next style is passed over.
            ++q;
        }
    }
    return path;
}

void MapNodeController::LoadMap() {
    const int c = GameManager::Inst().Chapter();
    lis_Path = BuildPath(c);
    lis_MapNodes.clear();
    if (!mapNode) return;
    engine::World& world = gameObject()->world();
    for (const MapTemplate::RowPtr& row : lis_Path) {
        engine::GameObject* copy = world.Instantiate(*mapNode->gameObject(), transform());
        copy->SetActive(true);
        copy->SetName(row->key);
        auto* node = copy->GetComponent<MapNode>();
        if (lis_MapNodes.empty()) {
            copy->transform()->SetLocalPosition({0, 0, 0});
        } else if (MapNode* previous = lis_MapNodes.back().Get(); previous && previous->tran_NextNode) {
            // The route is a chain: each node starts where the one before it points. That node
            // already has its final turn, because the turn is set in the same round as its
            // position.
            copy->transform()->SetPosition(previous->tran_NextNode->position());
        }
        copy->transform()->SetLocalEulerAngles({0, row->NodexRotY, 0});
        if (node) {
            node->LoadFinishModel(row->NodePrefab);
            node->SetModel(row->NodePrefab);
            if (row->IsTreasureBox) node->LoadTreasureBox(0, row->TreasureBoxGold);
        }
        // Added even when the copy has no MapNode, so that node indices keep matching lis_Path.
        lis_MapNodes.emplace_back(node);
    }
    // The walker stands on the node of the level being played: node 1 from chapter 2 on (the last node
    // that exists on a shorter route).
    if (lis_MapNodes.empty()) return;
    MapNode* stand = NodeAt(c > 1 ? 1 : 0);
    if (!stand || !stand->tran_MovePos) return;
    const glm::vec3 pos = stand->tran_MovePos->position();
    const glm::quat rot = stand->tran_MovePos->rotation();
    if (an_ch) an_ch->transform()->SetPositionAndRotation(pos, rot);
    if (tran_LookAt) tran_LookAt->SetPositionAndRotation(pos, rot);
}

MapNode* MapNodeController::NodeAt(std::size_t index) const {
    if (lis_MapNodes.empty()) return nullptr;
    // An index past the end gives the last node, so a short route still has somewhere to stand or
    // walk to. With three nodes, index 5 gives node 2.
    return lis_MapNodes[std::min(index, lis_MapNodes.size() - 1)].Get();
}

void MapNodeController::CutScreen(std::function<void()> done) {
    // Without a cut panel the caller's next step runs at once, so the walk does not depend on the
    // panel.
    if (!mCutScreen) {
        if (done) done();
        return;
    }
    engine::CanvasGroup* cut = mCutScreen.Get();
    cut->gameObject()->SetActive(true);
    cut->alpha = 0;
    engine::Ref<engine::CanvasGroup> ref(cut);
    // Both tweens start together; they are applied in start order, and only the second one's end
    // moves the route on.
    engine::Tweens::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                              [ref](float a) {
                                  if (ref) ref->alpha = a;
                              },
                              1.0f, kCutFade)
        .SetUpdate(true)
        .SetTarget(cut);
    engine::Tweens::To<float>([ref] { return ref ? ref->alpha : 0.0f; },
                              [ref](float a) {
                                  if (ref) ref->alpha = a;
                              },
                              0.0f, kCutFade)
        .SetUpdate(true)
        .SetTarget(cut)
        .OnComplete([ref, done = std::move(done)] {
            if (ref) ref->gameObject()->SetActive(false);
            // Called even if the panel has been destroyed in the meantime, so the step after the
            // cut still happens.
            if (done) done();
        });
}

void MapNodeController::StartMove(std::function<void()> restGame) {
    gameObject()->SetActive(true);
    // A walk needs a node to leave and one to reach. A shorter route skips the show and goes on at
    // once.
    if (lis_Path.size() < static_cast<std::size_t>(kMinWalkNodes) || lis_MapNodes.size() < 2) {
        if (restGame) restGame();
        return;
    }
    const int c = GameManager::Inst().Chapter();
    // The opening cut has no follow-up; the finish delay below runs beside it.
    CutScreen({});
    engine::Ref<MapNodeController> self(this);
    // The callback is shared because several nested steps carry it; they all hold the same one,
    // and whichever ends the chain calls it.
    auto finish = std::make_shared<std::function<void()>>(std::move(restGame));
    engine::Tweens::DelayedCall(
        kFinishDelay,
        [self, c, finish] {
            if (!self) return;
            // From chapter 3 on, node 1 is finished and the walk goes to node 2; before that, it
            // goes from node 0 to node 1. This fits LoadMap's placing when the chapter has risen
            // by one since: loaded at 2, the walker stands on node 1, and at 3 node 1 is finished.
            MapNode* done = self->NodeAt(c > 2 ? 1 : 0);
            const bool box = done && done->DoFinish();
            engine::Tweens::DelayedCall(
                box ? kWaitAfterBox : kWaitPlain,
                [self, c, finish] {
                    if (!self) return;
                    MapNode* next = self->NodeAt(c > 2 ? 2 : 1);
                    // With no walker or no place to go, the callback runs right away, without the
                    // walk or the closing cut.
                    if (!self->an_ch || !next || !next->tran_MovePos) {
                        if (*finish) (*finish)();
                        return;
                    }
                    self->an_ch->SetBool(kRunBool, true);
                    self->m_moving = true;
                    engine::Tweens::DOMove(self->an_ch->transform(), next->tran_MovePos->position(), kWalkTime)
                        .SetEase(engine::Ease::Linear)
                        .SetUpdate(true)
                        .SetTarget(self.Get())
                        .OnComplete([self, finish] {
                            // If the controller is gone, the chain stops at this step and the
                            // callback is not called.
                            if (!self) return;
                            self->m_moving = false;
                            if (self->an_ch) self->an_ch->SetBool(kRunBool, false);
                            engine::Tweens::DelayedCall(
                                kArrivalPause,
                                [self, finish] {
                                    if (!self) return;
                                    // The callback waits for the closing cut to end, so it runs
                                    // after the panel has been hidden.
                                    self->CutScreen([finish] {
                                        if (*finish) (*finish)();
                                    });
                                },
                                true)
                                .SetTarget(self.Get());
                        });
                },
                true)
                .SetTarget(self.Get());
        },
        true)
        .SetTarget(this);
}

void MapNodeController::LateUpdate() {
    if (!tran_LookAt || !an_ch) return;
    // Covers a share of the remaining gap each frame: at 0.02 seconds t is 0.06, so a gap of 1
    // shrinks to 0.94. The upper bound keeps a frame longer than a third of a second from carrying
    // the point past the walker.
    const float t = std::clamp(3.0f * static_cast<float>(gameObject()->world().time().deltaTime()), 0.0f, 1.0f);
    const glm::vec3 from = tran_LookAt->position();
    tran_LookAt->SetPosition(from + (an_ch->transform()->position() - from) * t);
}

}  // namespace game
