#include "engine/prefs/CheckpointWorker.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

namespace engine {

namespace {

// Only the worker's own connection waits here, never the committing thread.
constexpr int kBusyTimeoutMs = 1000;

std::string ErrorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

}  // namespace

CheckpointWorker::CheckpointWorker(sqlite3* db) : db_(db) {}

std::unique_ptr<CheckpointWorker> CheckpointWorker::Start(const std::filesystem::path& file, std::string* error) {
    if (sqlite3_threadsafe() == 0) {
        *error = "SQLite was built without thread support";
        return nullptr;
    }
    sqlite3* raw = nullptr;
    // No create: the worker only ever serves a store that already made its file. NOMUTEX: this
    // connection is used by the worker's thread alone.
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        *error = ErrorOf(raw);
        sqlite3_close_v2(raw);
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // The checkpoint's syncs follow this connection's setting; NORMAL syncs the log before folding
    // it and the file after, which is all a checkpoint needs to survive a power loss.
    sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    std::unique_ptr<CheckpointWorker> worker(new CheckpointWorker(raw));
    try {
        worker->thread_ = std::thread([w = worker.get()] { w->Run(); });
    } catch (const std::system_error& e) {
        *error = std::string("cannot start its thread: ") + e.what();
        return nullptr;  // the destructor closes the connection; no thread to join
    }
    return worker;
}

CheckpointWorker::~CheckpointWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    sqlite3_close_v2(db_);
}

void CheckpointWorker::Request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void CheckpointWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (!requested_ && !running_) || stopping_; });
}

std::optional<std::string> CheckpointWorker::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

int CheckpointWorker::Completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void CheckpointWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || stopping_; });
        // A request still waiting at close is dropped: the closing connection folds the log itself.
        if (stopping_) break;
        requested_ = false;
        running_ = true;
        lock.unlock();
        int logFrames = 0;
        int folded = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
        std::optional<std::string> failure;
        // Busy means another checkpoint holds the log: the next request folds what is left.
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) failure = ErrorOf(db_);
        lock.lock();
        running_ = false;
        ++completed_;
        if (failure) failure_ = std::move(failure);
        idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace engine
