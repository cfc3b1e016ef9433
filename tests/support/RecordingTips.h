#pragma once

#include <string>
#include <vector>

#include "game/platform/TipPopup.h"

namespace testing_support {

// Records the keys of the tips the game would show, in order.
class RecordingTips final : public game::TipPopup {
public:
    explicit RecordingTips(std::vector<std::string>& keys) : m_keys(&keys) {}
    void Popup(const std::string& key) override { m_keys->push_back(key); }

private:
    std::vector<std::string>* m_keys;
};

}  // namespace testing_support
