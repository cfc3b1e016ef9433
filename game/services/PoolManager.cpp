/*
 * Keeps deactivated objects in lists filed by object name and hands them out again before
 * instantiating new ones from cached templates. CreatePool names each new object after its key,
 * and RecycleObj files it by that name, which closes the loop. TimingRecycleObj queues an object
 * with its start time, and Update sweeps the queue periodically, passing what is due to
 * RecycleObj. The sweep flag goes up with the first queued entry and down when the queue empties.
 */
#include "game/services/PoolManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace game {

COLOSSUS_COMPONENT(PoolManager);

namespace {
// The world's localiser.
struct LocaliserSlot {
    explicit LocaliserSlot(engine::World&) {}
    PoolManager::Localiser localise;
};
constexpr double kSweepPeriod = 0.1;
}  // namespace

void PoolManager::SetLocaliser(engine::World& world, Localiser localiser) {
    world.Service<LocaliserSlot>().localise = std::move(localiser);
}

bool PoolManager::CanCreate(const std::string& objName, PoolType type) {
    if (m_templates.contains(objName)) return true;
    if (auto it = _poolDic.find(objName); it != _poolDic.end())
        for (const engine::Ref<engine::GameObject>& idle : it->second)
            if (idle && !idle->IsDestroying()) return true;
    // The cache is keyed by name alone, so once a template is held, later calls with another type
    // still get this one.
    auto tmpl = engine::Resources::Get().Load<engine::Template>(std::string(PoolFolder(type)) + objName);
    if (!tmpl) return false;
    ++m_templateLoads;
    m_templates.emplace(objName, std::move(tmpl));
    return true;
}

engine::GameObject* PoolManager::CreatePool(const std::string& objName, PoolType type,
                                            engine::Transform* parent) {
    if (auto it = _poolDic.find(objName); it != _poolDic.end()) {
        auto& idle = it->second;
        while (!idle.empty()) {
            engine::Ref<engine::GameObject> first = idle.front();
            // Taken from the front while RecycleObj appends at the back, so the object idle
            // longest is reused first. Dead handles met on the way are dropped for good.
            idle.erase(idle.begin());
            engine::GameObject* go = first.Get();
            if (!go || go->IsDestroying()) continue;  // destroyed while idle
            go->SetActive(true);
            // With no parent given, a reused object stays wherever it was when recycled, whereas a
            // new one is instantiated with a null parent.
            if (parent) go->transform()->SetParent(parent, true);
            return go;
        }
    }

    std::shared_ptr<engine::Template> tmpl;
    if (auto it = m_templates.find(objName); it != m_templates.end()) {
        tmpl = it->second;
    } else {
        const std::string path = std::string(PoolFolder(type)) + objName;
        tmpl = engine::Resources::Get().Load<engine::Template>(path);
        if (!tmpl) {
            engine::Log::Warning("创建  <" + path + ">  物体失败");
            return nullptr;
        }
        ++m_templateLoads;
        m_templates.emplace(objName, tmpl);
    }

    engine::GameObject* go = gameObject()->world().Instantiate(*tmpl, parent);
    if (!go) return nullptr;
    // Runs for new instances only; a reused object was localised when it was made and is not
    // passed through again.
    if (const LocaliserSlot* slot = gameObject()->world().FindService<LocaliserSlot>(); slot && slot->localise)
        slot->localise(*go);
    // The name is the pool key: an object renamed while in use would be filed under its new name
    // and not be found under this one.
    go->SetName(objName);
    return go;
}

void PoolManager::RecycleObj(engine::GameObject* obj, bool isNullParent) {
    if (!obj || obj->IsDestroying()) return;
    obj->SetActive(false);
    if (isNullParent) obj->transform()->SetParent(nullptr, true);
    _poolDic[obj->name()].emplace_back(obj);
}

void PoolManager::TimingRecycleObj(float dtime, engine::GameObject* pool, bool isNullParent) {
    AwaitRecycle entry;
    entry.AwaitTime = dtime;
    entry.StartTime = engine::Time::Get().time();
    entry.IsNullParent = isNullParent;
    entry.Pool = pool;
    _lis_AwaitRecycle.push_back(entry);
    if (!m_sweepRunning) {
        m_sweepRunning = true;
        // Sets the first timed sweep one period ahead. The direct call below finds nothing due for
        // a delay of zero or more, since no time has passed and the test is strict.
        m_nextSweep = engine::Time::Get().time() + kSweepPeriod;
        UpdateRecycleList();
    }
}

void PoolManager::UpdateRecycleList() {
    _cancellation = static_cast<int>(_lis_AwaitRecycle.size());
    if (_cancellation == 0) return;
    const double now = engine::Time::Get().time();
    for (std::size_t i = 0; static_cast<int>(i) < _cancellation && i < _lis_AwaitRecycle.size();) {
        AwaitRecycle& entry = _lis_AwaitRecycle[i];
        // Due entries wait for a sweep: if the first entry is queued at 0 with a delay of 0.25,
        // the sweeps near 0.1 and 0.2 pass it by and the one near 0.3 recycles it.
        if (now - entry.StartTime > engine::Time::Seconds(entry.AwaitTime)) {
            engine::GameObject* go = entry.Pool.Get();
            if (entry.IsNullParent && go && !go->IsDestroying()) go->transform()->SetParent(nullptr, true);
            RecycleObj(go, false);
            // The entry goes even if its object has died, as RecycleObj ignores null. With three
            // due entries, the index stays 0 while the count falls 3, 2, 1, 0, and the last step
            // ends the sweeping.
            _lis_AwaitRecycle.erase(_lis_AwaitRecycle.begin() + static_cast<std::ptrdiff_t>(i));
            if (--_cancellation == 0) m_sweepRunning = false;
            continue;  // the next entry has moved into this index
        }
        ++i;
    }
}

void PoolManager::Update() {
    if (!m_sweepRunning) return;
    const double now = engine::Time::Get().time();
    // The small tolerance keeps rounding in the repeated 0.1 additions from delaying a sweep by a
    // frame.
    if (now + 1e-9 < m_nextSweep) return;
    m_nextSweep += kSweepPeriod;
    // For example, a sweep due at 1.0 but reached at 1.35 would next be due at 1.1, already past,
    // so it moves to 1.45.
    if (m_nextSweep <= now) m_nextSweep = now + kSweepPeriod;  // fell behind: no burst of sweeps
    UpdateRecycleList();
}

// Destroys idle objects only. Objects in use, queued recycles and cached templates stay, so the
// pool can go on serving afterwards.
void PoolManager::DestroyAllObj() {
    engine::World& world = gameObject()->world();
    for (auto& [name, idle] : _poolDic)
        for (const auto& ref : idle)
            if (engine::GameObject* go = ref.Get()) world.Destroy(go);
    _poolDic.clear();
}

void PoolManager::DestroyObj(engine::GameObject* obj) {
    if (!obj) return;
    // Unfiles the object before destroying it, so CreatePool does not meet its handle; the search
    // covers just the list of its present name.
    if (auto it = _poolDic.find(obj->name()); it != _poolDic.end()) {
        auto& idle = it->second;
        idle.erase(std::remove_if(idle.begin(), idle.end(), [obj](const auto& r) { return r.Get() == obj; }),
                   idle.end());
    }
    gameObject()->world().Destroy(obj);
}

std::size_t PoolManager::IdleCount(const std::string& name) const {
    auto it = _poolDic.find(name);
    if (it == _poolDic.end()) return 0;
    std::size_t n = 0;
    for (const auto& r : it->second)
        n += static_cast<bool>(r);
    return n;
}

}  // namespace game
