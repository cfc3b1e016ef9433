#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

// Folds a WAL database's log into its file from a thread and a connection of its own, so the
// checkpoint's disk syncs never hold up the thread that commits. PASSIVE checkpoints only: a
// checkpoint never waits for the committing connection and never blocks its commits; pages a
// reader still needs stay in the log for the next request.
//
// Request() only raises a flag; the checkpoint runs on the worker. The destructor lets a running
// checkpoint finish, then joins the thread and closes its connection, so a caller that destroys
// the worker before closing its own connection makes that close the last one (the one that folds
// and removes the log). The worker never logs (the log is not shared between threads): a failure is
// kept for TakeFailure.
class CheckpointWorker {
public:
    // Opens a connection on an existing database `file` and starts the thread; null with `*error`
    // set when the connection or the thread cannot be had.
    static std::unique_ptr<CheckpointWorker> Start(const std::filesystem::path& file, std::string* error);

    ~CheckpointWorker();
    CheckpointWorker(const CheckpointWorker&) = delete;
    CheckpointWorker& operator=(const CheckpointWorker&) = delete;

    // Asks for a checkpoint; returns at once. Requests made while one is waiting merge into it.
    void Request();
    // Blocks until every checkpoint requested so far has run. For close paths and tests, never a frame.
    void WaitIdle();
    // The last checkpoint failure not yet taken, if any.
    std::optional<std::string> TakeFailure();
    // Checkpoints run since start (each request that reached the worker counts once).
    int Completed() const;

private:
    explicit CheckpointWorker(sqlite3* db);
    void Run();

    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool requested_ = false;
    bool running_ = false;
    bool stopping_ = false;
    int completed_ = 0;
    std::optional<std::string> failure_;
    std::thread thread_;
};

}  // namespace engine
