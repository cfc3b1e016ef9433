/*
 * Runs one coin flight as a panel and reports its end exactly once. Fly passes the start point,
 * count and callback in through the open callback, SuperOnAwake finds the particle system and
 * listens for its end, and SuperOnStart plays it. A finished flight and one that cannot play both
 * end in OnParticlesEnded.
 */
#include "game/ui/ParticleFly.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/ui/UIManager.h"

namespace game {

COLOSSUS_COMPONENT(ParticleFly);

ParticleFly* ParticleFly::Fly(const glm::vec3& start, int count, std::function<void()> onEnd) {
    UIManager* ui = UIManager::Instance();
    engine::ED_1Param<ParticleFly*> setUp;
    // The lambda borrows Fly's arguments by reference, so it may run only while Fly is still on
    // the stack.
    setUp.Add([&](ParticleFly* fly) {
        fly->StartPoint = start;
        fly->GoldCount = count;
        if (onEnd) fly->ED_OnEnd.Add(onEnd);
    });
    ParticleFly* fly = ui ? ui->Open<ParticleFly>(kTemplate, UIManager::CanvasTop(), setUp) : nullptr;
    if (!fly && onEnd) onEnd();
    return fly;
}

void ParticleFly::SuperOnAwake() {
    if (engine::Transform* ps = transform()->FindDeep("goldParticle"))
        particle = ps->gameObject()->GetComponent<ParticleSystemTarget>();
    if (particle) particle->ED_OnPlayEnd.Add(this, &ParticleFly::OnParticlesEnded);
    if (engine::Transform* pos = transform()->FindDeep("pos")) tran_target = pos;
}

void ParticleFly::SuperOnStart() {
    if (tran_target && particle) {
        particle->Play(StartPoint, tran_target.Get(), GoldCount);
        return;
    }
    OnParticlesEnded();
}

void ParticleFly::OnParticlesEnded() {
    if (m_ended) return;
    m_ended = true;
    // The callbacks are copied and cleared before they run, so a listener that touches ED_OnEnd
    // does not change the list being invoked.
    const engine::ED_Void ended = ED_OnEnd;
    ED_OnEnd.Clear();
    ended.Invoke();
    if (UIManager* ui = UIManager::Instance())
        ui->Close(this, UIManager::CloseType::None);
    else
        DirectDestroy();
}

}  // namespace game
