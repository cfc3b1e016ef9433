#pragma once

#include <string>

#include "game/data/Seam.h"

namespace game {

// Shows a short on-screen tip by string-table key (the tips panel). The ad placements use it when a
// video is not ready. Without one installed no tip shows.
class TipPopup : public Seam<TipPopup> {
public:
    virtual void Popup(const std::string& key) = 0;

    static void Show(const std::string& key) {
        if (TipPopup* tips = Current()) tips->Popup(key);
    }
};

}  // namespace game
