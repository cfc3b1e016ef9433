#pragma once

namespace engine {

// A store whose writes must reach disk at the host's safe points: the world flushes the one it holds
// when the application pauses, when it quits, when the store is replaced and when the world ends.
// The preference store implements it.
class DurableStore {
public:
    virtual ~DurableStore() = default;
    // Commits pending writes; true when there was nothing to commit or the commit succeeded.
    virtual bool Flush() = 0;
};

}  // namespace engine
