#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

// A fault of the installation's own files found while the game runs (no level that can be built),
// where playing on would only stall for ever. The program ends the run with the message and status 1.
// One per world; the first fault reported is the one told.
class InstallationFault {
public:
    explicit InstallationFault(engine::World&) {}
    static InstallationFault& Of(engine::World& world);

    // `message`: one line in English naming the file and what is wrong.
    void Report(std::string message);
    bool Raised() const { return !m_message.empty(); }
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

}  // namespace game
