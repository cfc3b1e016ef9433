#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class AnimatorController;
class GameObject;
class Image;
class Text;
class Toggle;
class World;
}  // namespace engine

namespace content {

class BuildContext;

// The look of the level-loop screens in one place: colours, buttons, texts, bars and the content box
// that keeps a portrait design whole on a landscape screen. Sizes are in reference units (1080 × 1920).
class UiScreensKit {
public:
    static constexpr glm::vec4 kPanel{0.122f, 0.165f, 0.227f, 0.92f};
    static constexpr glm::vec4 kBorder{0.235f, 0.294f, 0.380f, 1.0f};
    static constexpr glm::vec4 kPrimary{1.0f, 0.706f, 0.0f, 1.0f};
    static constexpr glm::vec4 kPrimaryText{0.290f, 0.165f, 0.0f, 1.0f};
    static constexpr glm::vec4 kVideo{0.247f, 0.749f, 0.373f, 1.0f};
    static constexpr glm::vec4 kSecondary{0.247f, 0.663f, 0.961f, 1.0f};
    static constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr glm::vec4 kGold{1.0f, 0.847f, 0.290f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kDark{0.106f, 0.133f, 0.188f, 1.0f};
    // The rim of light text (#1B2230).
    static constexpr glm::vec4 kOutline{0.106f, 0.133f, 0.188f, 1.0f};

    explicit UiScreensKit(BuildContext& ctx);
    ~UiScreensKit();
    UiScreensKit(const UiScreensKit&) = delete;
    UiScreensKit& operator=(const UiScreensKit&) = delete;

    engine::World& world() { return m_world; }

    // A panel root filling its layer, with its UI group. It is assembled under an inactive holder, so
    // no component of the screen wakes up in the builder (the screens read the player's profile when
    // they wake).
    engine::GameObject* PanelRoot(const std::string& name);
    // The content box of a portrait design, centred in `root` and kept whole by ScreenFit.
    engine::GameObject* Content(engine::GameObject* root);
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent, glm::vec2 anchorMin,
                                glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
    // An element centred on the anchor point.
    engine::GameObject* At(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size) {
        return Element(name, parent, anchor, anchor, position, size);
    }
    engine::GameObject* Stretch(const std::string& name, engine::GameObject* parent);

    engine::Image* Image(engine::GameObject* go, glm::vec4 colour, const std::string& sprite = "white",
                         bool raycast = false);
    // Light text (white, gold) carries the 2-unit dark outline.
    engine::Text* Text(engine::GameObject* go, int size, glm::vec4 colour, const std::string& text = {});
    // A framed panel card: border and body.
    engine::GameObject* Card(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size);
    // A text element; name it "@key" to have it localised when the template is made.
    engine::GameObject* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                              glm::vec2 position, glm::vec2 size, int fontSize, glm::vec4 colour,
                              const std::string& text = {});
    // A button with its press effect and a localised caption "@" + captionKey (none when empty); a
    // video button carries the video mark.
    engine::GameObject* Button(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                               glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                               const std::string& captionKey, glm::vec4 captionColour, bool video = false);
    // Keeps a text on one line: it shrinks (down to 20) rather than wrap.
    static void FitOneLine(engine::Text& text);
    // A tab: a toggle with its face and the "on" highlight (its check mark), on at first when `on`;
    // the caller adds the caption.
    engine::Toggle* Tab(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                        glm::vec2 size, bool on);
    // A value bar (SliderProgressBars) with its fill and its text, unit `unit`; an animated change
    // takes `secondsPerUnit` for each unit of difference.
    engine::GameObject* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, glm::vec4 fill, const std::string& unit,
                            float secondsPerUnit = 0.3f);
    // The gold counter (a CurrencyGold): coin and balance in a dark plate, its top-left corner at
    // `position` from the parent's top-left corner. Large balances shrink to fit instead of vanishing.
    engine::GameObject* GoldCounter(engine::GameObject* parent, glm::vec2 position);
    // A screen's title ribbon centred at `position`, captioned "@" + key.
    engine::GameObject* Ribbon(engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               const std::string& key, float width = 820);
    // An animator with the looping pulse controller, switched off until code enables it.
    void Pulse(engine::GameObject* go);
    // An animator with the given controller (written once per build).
    void Animate(engine::GameObject* go, const std::shared_ptr<engine::AnimatorController>& controller);
    std::shared_ptr<engine::AnimatorController> PageController();
    std::shared_ptr<engine::AnimatorController> GiftController();

private:
    BuildContext& m_ctx;
    engine::World& m_world;
    engine::GameObject* m_holder = nullptr;
    std::shared_ptr<engine::AnimatorController> m_pulse;
    std::shared_ptr<engine::AnimatorController> m_page;
    std::shared_ptr<engine::AnimatorController> m_gift;
};

}  // namespace content
