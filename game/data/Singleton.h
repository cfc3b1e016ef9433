#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/data/CommonInheritTool.h"

namespace game {

// One component instance per type T and run (world): `T::Instance()` takes a T found in the loaded
// scenes, or makes the object "(singleton) " + T's type name with a T on it and keeps it across scene
// loads. Once the instance is destroyed, Instance() yields null for the rest of the run, so nothing
// reaches a manager while the world shuts down. The instance is held weakly.
//
// Use: `class MoneyManager : public Singleton<MoneyManager>`. A derived OnDestroy calls the base one.
template <class T, class Base = CommonInheritTool>
class Singleton : public Base {
public:
    static T* Instance() {
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        State& state = world->Service<State>();
        if (state.applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> hold(Lock());
        if (!state.instance) {
            if (T* found = world->FindObjectOfType<T>(true)) {
                state.instance = found;
            } else {
                engine::GameObject* go = world->CreateGameObject("(singleton) " + TypeName());
                T* made = go->AddComponent<T>();
                state.instance = made;
                world->DontDestroyOnLoad(go);
            }
        }
        return state.instance.Get();
    }

    // Whether this run's instance was destroyed (Instance() yields null from then on).
    static bool IsQuitting() {
        engine::World* world = engine::World::CurrentOrNull();
        return world && world->Service<State>().applicationIsQuitting;
    }

protected:
    // Runs when the instance's component is destroyed; the base marks the run as quitting.
    virtual void DoDestroy() {
        if (engine::World* world = engine::World::CurrentOrNull())
            world->Service<State>().applicationIsQuitting = true;
    }

    void OnDestroy() override {
        Base::OnDestroy();
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return;
        State& state = world->Service<State>();
        // Only the instance ends the run's singleton; another component of the type going away does not.
        if (state.instance.Get() == static_cast<T*>(this)) DoDestroy();
    }

private:
    struct State {
        explicit State(engine::World&) {}
        engine::Ref<T> instance;
        bool applicationIsQuitting = false;
    };

    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }

    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 && name ? name.get() : typeid(T).name();
        // The class name without its namespace, as the type is named everywhere else.
        if (const auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
        return full;
    }
};

}  // namespace game
