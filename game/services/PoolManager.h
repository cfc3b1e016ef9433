#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "game/data/Singleton.h"
#include "game/services/PoolType.h"

namespace game {

// The one pool every run-time object made from a template comes from and goes back to. Idle objects
// are filed by name; each template is loaded once, from the folder of the kind asked for the first
// time its name is used. Delayed recycles run on scaled game time, swept every 0.1 s while any are
// pending. The pool holds weak handles only: objects destroyed by somebody else are skipped.
class PoolManager : public Singleton<PoolManager> {
public:
    struct AwaitRecycle {
        float AwaitTime = 0;
        double StartTime = 0;
        bool IsNullParent = false;
        engine::Ref<engine::GameObject> Pool;
    };

    // Hands out an idle object filed under `objName`, or makes one from the template; places it under
    // `parent` when given. Null, with a warning, when the template cannot be loaded.
    // Whether CreatePool can make `objName` (an idle copy or its template exists); loads and keeps
    // the template, silently.
    bool CanCreate(const std::string& objName, PoolType type);
    engine::GameObject* CreatePool(const std::string& objName, PoolType type,
                                   engine::Transform* parent = nullptr);
    engine::GameObject* CreatePool(const std::string& objName, engine::Transform* parent = nullptr) {
        return CreatePool(objName, PoolType::None, parent);
    }
    void RecycleObj(engine::GameObject* obj, bool isNullParent = false);
    void TimingRecycleObj(float dtime, engine::GameObject* pool, bool isNullParent = false);
    void UpdateRecycleList();
    void DestroyAllObj();
    void DestroyObj(engine::GameObject* obj);

    // Localises a newly made object (its "@" texts and images); installed into each world at start-up
    // by the layer that owns the string table and sprite atlas, so the pool itself stays free of them.
    // A world without one makes its objects as the templates give them.
    using Localiser = std::function<void(engine::GameObject&)>;
    static void SetLocaliser(engine::World& world, Localiser localiser);

    std::size_t IdleCount(const std::string& name) const;
    std::size_t PendingCount() const { return _lis_AwaitRecycle.size(); }
    bool SweepRunning() const { return m_sweepRunning; }
    std::size_t TemplateLoads() const { return m_templateLoads; }

protected:
    void Update() override;

private:
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> _poolDic;
    std::map<std::string, std::shared_ptr<engine::Template>> m_templates;
    std::vector<AwaitRecycle> _lis_AwaitRecycle;
    int _cancellation = 0;
    bool m_sweepRunning = false;
    double m_nextSweep = 0;
    std::size_t m_templateLoads = 0;
};

}  // namespace game
