#pragma once

// The threads that run one URL session's transfers: at most
// kConnectionsPerHost at once to one host and kConnectionsInAll in all; the
// rest wait, oldest first. Threads are started as transfers need them, take
// waiting transfers while there are any, and end after kIdleLinger without
// work, so a burst of requests reuses a few threads and an idle session holds
// none for long. A transfer that cannot be queued, or for which no thread can
// be started, ends through its `fail`, never left waiting.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/MainQueue.h"

namespace platform {

class TransferPool : public std::enable_shared_from_this<TransferPool> {
public:
    static constexpr int kConnectionsPerHost = 6;
    static constexpr int kConnectionsInAll = 16;
    static constexpr std::chrono::seconds kIdleLinger{2};

    struct Transfer {
        std::string host;
        // On a pool thread: the whole transfer, its answer handed on.
        std::function<void()> run;
        // On the submitting thread: the transfer cannot run; `why` says what failed.
        std::function<void(const std::string& why)> fail;
    };

    // Pool threads keep the pool alive, so it is always held by a shared pointer.
    static std::shared_ptr<TransferPool> make() { return std::shared_ptr<TransferPool>(new TransferPool); }

    // The transfer counts as work in flight until it has run or failed and let go of what it holds.
    void submit(Transfer transfer);

    // Starts a thread running `work`, or throws when it cannot. Tests put in one that fails.
    using ThreadStarter = void (*)(std::function<void()> work);
    static void setThreadStarter(ThreadStarter starter);  // nullptr: a detached std::thread

private:
    TransferPool() = default;
    struct Waiting {
        ActivityHold activity;  // declared first: ends after the transfer's closures are gone
        Transfer transfer;
        unsigned long order = 0;
    };
    struct Host {
        int running = 0;
        std::deque<Waiting> waiting;
    };
    // Under the lock.
    Host* oldestStartable();
    int startableCount() const;
    std::optional<Waiting> takeStartable();
    std::optional<Waiting> takeWaiting(const std::string& host, unsigned long order);
    void release(const std::string& host);

    void work();  // a pool thread
    static void fail(Waiting& transfer, const std::string& why);

    std::mutex lock_;
    std::condition_variable workArrived_;
    std::map<std::string, Host> hosts_;  // only hosts with transfers running or waiting
    int threads_ = 0;                    // pool threads alive
    int idle_ = 0;                       // of them, waiting for work and not yet called on
    int wakeUps_ = 0;                    // calls on idle threads not yet answered
    int called_ = 0;                     // threads started or woken that have not yet looked for work
    unsigned long nextOrder_ = 0;
};

}  // namespace platform
