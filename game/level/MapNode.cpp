/*
 * Builds what stands on one route node and plays its ending. The loading methods take the models
 * and the box from the pool and keep references to them, and DoFinish chooses its steps from which
 * of those references are set. They therefore have to run before DoFinish; without a pool manager
 * the references simply stay unset.
 */
#include "game/level/MapNode.h"

#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/CurrencyGold.h"
#include "game/data/MoneyManager.h"
#include "game/level/LevelCast.h"
#include "game/services/PoolManager.h"
#include "game/ui/ParticleFly.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(MapNode);

void MapNode::Fields(engine::FieldArchive& archive) {
    CommonInheritTool::Fields(archive);
    archive.Field("tran_MovePos", tran_MovePos);
    archive.Field("tran_NextNode", tran_NextNode);
    archive.Field("tran_TreasureBox", tran_TreasureBox);
    archive.Field("meshRenderer", meshRenderer);
    archive.Field("color_Finish", color_Finish);
    archive.Field("go_Nomal", go_Nomal);
    archive.Field("go_Finish", go_Finish);
    archive.Field("characterController", characterController);
    archive.Field("ps_TreasureBox", ps_TreasureBox);
    archive.Field("i_Gold", i_Gold);
}

void MapNode::SetModel(const std::string& nodePrefab) {
    if (nodePrefab.empty()) return;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    // A null result is how a missing normal model shows, and it leads to the fallback below. Only
    // one of go_Nomal and characterController is set by a call, which later tells DoFinish whether
    // to swap models or to kill.
    if (engine::GameObject* normal = pool->CreatePool(nodePrefab + kNormalSuffix, PoolType::Node, transform())) {
        normal->transform()->SetLocalPosition({0, 0, 0});
        go_Nomal = normal;
        return;
    }
    engine::GameObject* standing = pool->CreatePool(nodePrefab, PoolType::Node, transform());
    if (!standing) return;
    // The fallback model goes to the walker's spot and not to the node's origin; without
    // tran_MovePos it stays where the pool put it.
    if (tran_MovePos)
        standing->transform()->SetPositionAndRotation(tran_MovePos->position(), tran_MovePos->rotation());
    characterController = LevelCast::EnemyIn(*standing);
}

void MapNode::LoadFinishModel(const std::string& nodePrefab) {
    if (nodePrefab.empty()) return;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    engine::GameObject* finish = pool->CreatePool(nodePrefab + kFinishSuffix, PoolType::Node, transform());
    if (!finish) return;
    finish->transform()->SetLocalPosition({0, 0, 0});
    // Hidden until DoFinish swaps it with the normal model.
    finish->SetActive(false);
    go_Finish = finish;
}

void MapNode::LoadTreasureBox(float /*hight*/, int gold) {
    i_Gold = gold;
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return;
    engine::GameObject* box =
        pool->CreatePool(kTreasureBox, PoolType::Effect, tran_TreasureBox ? tran_TreasureBox.Get() : transform());
    if (!box) return;
    box->transform()->SetLocalPosition({0, 0, 0});
    // The identity rotation; glm's constructor takes w first.
    box->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    // DoFinish takes this reference as the sign that there is a box, and opens the box through it.
    ps_TreasureBox = box->GetComponentInChildren<engine::Animator>(true);
}

bool MapNode::DoFinish() {
    // A box counts when it was made; its gold is paid once, by this call.
    const bool hasBox = static_cast<bool>(ps_TreasureBox);
    if (hasBox) {
        ps_TreasureBox->SetTrigger(kOpenTrigger);
        // The amount is copied, so the delayed payment does not read the node again.
        const int gold = i_Gold;
        engine::Tweens::DelayedCall(
            kFlightDelay,
            [gold] {
                // Held by value in the flight's callback as well, so it can still be called here
                // after onOpen has been moved away. A box with 50 gold pays 50, although the
                // flight is given 100 coins.
                auto pay = [gold] {
                    if (MoneyManager* money = MoneyManager::Instance())
                        money->Add(MoneyType::Gold, gold, kGoldOrigin);
                    if (CurrencyGold::Instance() && CurrencyGold::Instance()->sp_Icon)
                        engine::Tweens::DOShakeScale(CurrencyGold::Instance()->sp_Icon->transform(), 1, 0.1f, 10, 90,
                                                     true);
                };
                engine::ED_1Param<ParticleFly*> onOpen;
                onOpen.Add([pay](ParticleFly* fly) {
                    fly->StartPoint = fly->transform()->position();
                    fly->GoldCount = kFlightCoins;
                    fly->ED_OnEnd.Add(pay);
                });
                UIManager* ui = UIManager::Instance();
                // A flight that cannot be made pays at once: the box's gold is never lost.
                if (!ui || !ui->Open<ParticleFly>(ParticleFly::kTemplate, UIManager::CanvasTop(), std::move(onOpen),
                                                  UIManager::OpenType::None, 0.3f, engine::Ease::InOutSine))
                    pay();
            },
            true)
            .SetTarget(this);
    }
    if (meshRenderer)
        if (auto material = meshRenderer->material()) material->SetColor(color_Finish);
    // A standing character is killed in place of a swap. Otherwise both models must exist, so a
    // node without a finished model keeps showing its normal one.
    if (characterController) {
        if (LevelCast* cast = LevelCast::For(*characterController))
            cast->DoDie(*characterController, characterController->transform()->position());
    } else if (go_Nomal && go_Finish) {
        go_Nomal->SetActive(false);
        go_Finish->SetActive(true);
    }
    // MapNodeController::StartMove uses this to choose how long to wait before the walk.
    return hasBox;
}

}  // namespace game
