/*
 * Moves a projectile straight along the direction given to Shoot, one FixedUpdate step at a time
 * while b_Shoot is set. Its lifetime starts in Shoot, and DestroyBullet stops it and returns it to
 * the pool.
 */
#include "game/player/BulletXOne.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldArchive.h"
#include "game/services/PoolManager.h"

namespace game {

COLOSSUS_COMPONENT(BulletXOne);

void BulletXOne::Fields(engine::FieldArchive& archive) {
    BulletController::Fields(archive);
    archive.Field("tran_an", tran_an);
}

void BulletXOne::OnEnable() {
    BeginUse();
}

void BulletXOne::Shoot(const glm::vec3& v_Topoint) {
    m_direction = v_Topoint;
    v3_Force = v_Topoint * f_Force;
    b_Shoot = true;
    ArmLifetime();
}

void BulletXOne::FixedUpdate() {
    if (b_Shoot) transform()->Translate(m_direction * f_Speed * engine::Time::Get().deltaTime(), true);
}

void BulletXOne::DestroyBullet() {
    // A second call returns here, so the object isn't recycled twice.
    if (b_BulletDestroy) return;
    BulletController::DestroyBullet();
    b_BulletDestroy = true;
    RaiseDestroyed();
    b_Shoot = false;
    if (PoolManager* pool = PoolManager::Instance()) pool->RecycleObj(gameObject(), true);
}

}  // namespace game
