#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/data/CommonInheritTool.h"

namespace game {

class VornApplication;

// A settings-column button that opens a page of the platform layer. At start it hides its own object
// unless the platform says the page exists; a click opens the page, at most once per 0.5 s (the shared
// "click" debounce).
class ServiceButton : public CommonInheritTool {
public:
    engine::Ref<engine::Button> selfbtn;

    void OnCLickButton();

    void LoadState() override;
    void Fields(engine::FieldArchive& archive) override;

protected:
    void Start() override;
    virtual bool PageExists(VornApplication& app) const = 0;
    virtual void OpenPage(VornApplication& app) = 0;
};

}  // namespace game
