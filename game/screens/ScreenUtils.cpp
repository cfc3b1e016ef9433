/*
 * Collects helpers for formatting text, animating numbers and copying or opening game objects.
 * FormatTemp looks up a pattern and leaves the filling to Format. CountUp hands its work to the
 * tween system and returns before the numbers have run, so its callbacks own what they need.
 */
#include "game/screens/ScreenUtils.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/data/StringTemplate.h"
#include "game/services/PoolManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"

namespace game {

engine::GameObject* ScreenUtils::ShownCopy(engine::GameObject& original, engine::Transform* parent,
                                           const std::string& name) {
    engine::GameObject* copy = original.world().Instantiate(original, parent);
    copy->SetName(name);
    copy->SetActive(true);
    return copy;
}

std::string ScreenUtils::Format(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out(pattern);
    int index = 0;
    for (const std::string& arg : args) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        // The search resumes after the inserted text, so an argument that contains its own mark
        // cannot loop for ever. "{0}/{1}" with 3 and 7 becomes "3/{1}" and then "3/7".
        for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
            out.replace(at, mark.size(), arg);
    }
    return out;
}

std::string ScreenUtils::FormatTemp(const std::string& key, std::initializer_list<std::string> args) {
    const auto row = StringTemplate::Tem(key);
    return Format(row ? std::string_view(row->text) : std::string_view(key), args);
}

std::string ScreenUtils::ShortDecimal(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the returned pointer marks the end of the text.
    return std::string(buffer, result.ptr);
}

void ScreenUtils::CountUp(std::initializer_list<CountStep> steps) {
    engine::Sequence sequence = engine::Tweens::NewSequence();
    engine::Text* first = nullptr;
    for (const CountStep& step : steps) {
        if (!step.text) continue;
        if (!first) first = step.text;
        step.text->SetText("0");
        engine::Ref<engine::Text> text(step.text);
        // Both tween callbacks share this float and run after the loop has moved on, so it lives
        // on the heap rather than on the stack.
        auto value = std::make_shared<float>(0.0f);
        sequence.Append(
            engine::Tweens::To<float>([value] { return *value; },
                                      [value, text](float v) {
                                          *value = v;
                                          // The cast drops the fraction, so 3.9 shows as " 3"; the
                                          // check on the Ref covers a text destroyed during the
                                          // count.
                                          if (text)
                                              text->SetText(" " + std::to_string(static_cast<long long>(v)));
                                      },
                                      static_cast<float>(step.to), step.duration)
                .SetEase(engine::Ease::Linear)
                .SetTarget(step.text));
    }
    if (first) sequence.SetTarget(first);
}

engine::GameObject* ScreenUtils::OpenPlain(const std::string& path, engine::GameObject* parent, bool popup) {
    PoolManager* pool = PoolManager::Instance();
    if (!pool) return nullptr;
    engine::GameObject* go = pool->CreatePool(path, parent ? parent->transform() : nullptr);
    if (!go) return nullptr;
    if (UITool* panel = go->GetComponent<UITool>(); panel && popup) panel->OpenByPopup<UITool>();
    // Reached only once a panel exists, so a failed open leaves no mask behind.
    if (UIManager* ui = UIManager::Instance()) ui->ShowMaskTime(0.3f);
    return go;
}

}  // namespace game
