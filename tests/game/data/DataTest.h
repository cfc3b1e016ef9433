#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/Clock.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/data/Archives.h"
#include "game/data/GameManager.h"
#include "support/Harness.h"

namespace data_test {

// A world with an in-memory preference store, a data directory for the analytics log and a clock set
// to a fixed local time; the process-wide archive registry and profile start empty.
class DataTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir dir;

    void SetUp() override {
        world.SetPreferenceStore(engine::PreferenceStore::OpenInMemory());
        world.SetDataDirectory(dir.path());
        world.clock().Set(engine::DateTime{2024, 3, 7, 12, 0, 0, 0});
    }

    engine::PreferenceStore& prefs() { return *world.prefs(); }

    // Every line of the analytics log so far.
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dir.path() / engine::AnalyticsService::kFileName);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : Events())
            names.push_back(e["event"].get<std::string>());
        return names;
    }
};

}  // namespace data_test
