#pragma once

#include "game/ui/ServiceButton.h"

namespace game {

// The settings-column button of the terms page.
class BtnService : public ServiceButton {
public:
    void Fields(engine::FieldArchive& archive) override { ServiceButton::Fields(archive); }

protected:
    bool PageExists(VornApplication& app) const override;
    void OpenPage(VornApplication& app) override;
};

}  // namespace game
