#pragma once

#include "game/ui/ServiceButton.h"

namespace game {

// The settings-column button of the privacy page; its picture is the game atlas's
// "btn_PrivacySetting", or "btn_PrivacySetting_cn" in Chinese.
class BtnPrivacy : public ServiceButton {
public:
    void Fields(engine::FieldArchive& archive) override { ServiceButton::Fields(archive); }

protected:
    void Start() override;
    bool PageExists(VornApplication& app) const override;
    void OpenPage(VornApplication& app) override;
};

}  // namespace game
