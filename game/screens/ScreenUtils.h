#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Text;
}

namespace game {

// Small pieces the level-loop screens share.
class ScreenUtils {
public:
    // `pattern` with each "{i}" replaced by the i-th argument.
    static std::string Format(std::string_view pattern, std::initializer_list<std::string> args);
    // The string-table text of `key` (the key itself without a row) formatted with the arguments.
    static std::string FormatTemp(const std::string& key, std::initializer_list<std::string> args);
    // The shortest decimal text that reads back as `value` ("1.2", "2").
    static std::string ShortDecimal(float value);

    // The result screens' count-up: each text is set to "0", then they count in turn from 0 to their
    // number, each over its duration, every step writing " " followed by the whole number. The tweens
    // die with the texts.
    struct CountStep {
        engine::Text* text;
        int to;
        float duration;
    };
    static void CountUp(std::initializer_list<CountStep> steps);

    // Makes the panel template at `path` under `parent` with no inputs: the open transition `popup`
    // (else none) and the screen mask for 0.3 s. Null when the template cannot be made.
    static engine::GameObject* OpenPlain(const std::string& path, engine::GameObject* parent, bool popup);

    // A shown copy of `original` under `parent`, named `name` (the cells and dots panels make).
    static engine::GameObject* ShownCopy(engine::GameObject& original, engine::Transform* parent,
                                         const std::string& name);

    // The component T on the first descendant of `root` (itself included) named `name`, inactive
    // ones too; null without one. The panels' authoring steps gather their references with it.
    template <class T>
    static T* Child(engine::GameObject& root, std::string_view name) {
        engine::Transform* t = root.name() == name ? root.transform() : root.transform()->FindDeep(name);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    static engine::GameObject* ChildObject(engine::GameObject& root, std::string_view name) {
        engine::Transform* t = root.name() == name ? root.transform() : root.transform()->FindDeep(name);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static void Bind(engine::Ref<T>& ref, engine::GameObject& root, std::string_view name) {
        if (!ref) ref = Child<T>(root, name);
    }
    static void BindObject(engine::Ref<engine::GameObject>& ref, engine::GameObject& root,
                           std::string_view name) {
        if (!ref) ref = ChildObject(root, name);
    }
};

}  // namespace game
