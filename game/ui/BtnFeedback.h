#pragma once

#include "game/ui/ServiceButton.h"

namespace game {

// The settings-column button of the feedback page.
class BtnFeedback : public ServiceButton {
public:
    void Fields(engine::FieldArchive& archive) override { ServiceButton::Fields(archive); }

protected:
    bool PageExists(VornApplication& app) const override;
    void OpenPage(VornApplication& app) override;
};

}  // namespace game
