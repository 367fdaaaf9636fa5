/*
 * Runs queued transfers on pool threads that submit starts or wakes on demand, all under one lock.
 * submit stores each transfer with a rising order number and calls at most one thread; work takes
 * the oldest transfer whose host has a free slot, runs it unlocked and gives the slot back.
 * called_ counts threads started or woken but not yet looking, so a submit calls a thread only
 * while startable transfers outnumber them.
 */
#include "TransferPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "platform/foundation/Transcript.h"

namespace platform {

namespace {

void startDetachedThread(std::function<void()> work) { std::thread(std::move(work)).detach(); }

// Written by setThreadStarter and read by submit without the pool lock, hence atomic.
std::atomic<TransferPool::ThreadStarter> threadStarter{&startDetachedThread};

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

}  // namespace

void TransferPool::setThreadStarter(ThreadStarter starter) { threadStarter = starter ? starter : &startDetachedThread; }

void TransferPool::submit(Transfer transfer) {
    Waiting waiting{ActivityHold(), std::move(transfer), 0};
    std::string host;
    unsigned long order = 0;
    bool wakeIdle = false, startThread = false;
    try {
        // Host and order are kept apart so a transfer whose thread cannot start can be found again
        // after it was moved into the queue.
        host = waiting.transfer.host;
        std::lock_guard guard(lock_);
        order = waiting.order = nextOrder_;
        // Either queued whole or, when it throws, left untouched.
        hosts_[host].waiting.push_back(std::move(waiting));
        ++nextOrder_;
        // A thread for each transfer that could start now, counting those already called.
        if (startableCount() > called_) {
            // An idle thread is preferred; it is counted out of idle_ here and answers through
            // wakeUps_ in work. With threads_ at kConnectionsInAll and none idle, the transfer
            // waits for a running thread to loop back to it.
            if (idle_ > 0) {
                --idle_;
                ++wakeUps_;
                ++called_;
                wakeIdle = true;
            } else if (threads_ < kConnectionsInAll) {
                ++threads_;
                ++called_;
                startThread = true;
            }
        }
    } catch (...) {
        fail(waiting, "the transfer could not be queued: " + describe(std::current_exception()));
        return;
    }
    if (wakeIdle) workArrived_.notify_one();
    if (!startThread) return;
    try {
        // The closure holds a shared pointer, so the pool outlives the thread.
        threadStarter.load()([self = shared_from_this()] { self->work(); });
        return;
    } catch (...) {
        std::string why = describe(std::current_exception());
        std::optional<Waiting> unstarted;
        {
            std::lock_guard guard(lock_);
            // The counts made for this thread are undone first; the transfer is then taken back
            // only if it is still queued.
            --threads_;
            --called_;
            unstarted = takeWaiting(host, order);
        }
        // Taken meanwhile by a thread already running, it needs no other.
        if (unstarted) fail(*unstarted, "the transfer could not start: " + why);
    }
}

void TransferPool::fail(Waiting& transfer, const std::string& why) {
    try {
        if (transfer.transfer.fail) transfer.transfer.fail(why);
    } catch (...) {
        NSLog("a transfer that could not run could not report it: " + describe(std::current_exception()));
    }
}

// Each host's deque is in submit order, so comparing fronts picks the oldest transfer whose host
// is below kConnectionsPerHost: host A, full, with order 3 waiting loses to host B, idle, with
// order 5.
TransferPool::Host* TransferPool::oldestStartable() {
    Host* oldest = nullptr;
    for (auto& [name, host] : hosts_)
        if (host.running < kConnectionsPerHost && !host.waiting.empty() &&
            (!oldest || host.waiting.front().order < oldest->waiting.front().order))
            oldest = &host;
    return oldest;
}

int TransferPool::startableCount() const {
    int count = 0;
    for (const auto& [name, host] : hosts_)
        count += std::min(static_cast<int>(host.waiting.size()), std::max(0, kConnectionsPerHost - host.running));
    return count;
}

std::optional<TransferPool::Waiting> TransferPool::takeStartable() {
    Host* host = oldestStartable();
    if (!host) return std::nullopt;
    std::optional<Waiting> next(std::move(host->waiting.front()));
    host->waiting.pop_front();
    ++host->running;
    return next;
}

std::optional<TransferPool::Waiting> TransferPool::takeWaiting(const std::string& name, unsigned long order) {
    auto host = hosts_.find(name);
    if (host == hosts_.end()) return std::nullopt;
    auto& waiting = host->second.waiting;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->order != order) continue;
        std::optional<Waiting> taken(std::move(*it));
        waiting.erase(it);
        // A host with nothing running or waiting is dropped, keeping hosts_ to active hosts.
        if (host->second.running == 0 && waiting.empty()) hosts_.erase(host);
        return taken;
    }
    return std::nullopt;
}

void TransferPool::release(const std::string& name) {
    auto host = hosts_.find(name);
    if (--host->second.running == 0 && host->second.waiting.empty()) hosts_.erase(host);
}

void TransferPool::work() {
    std::unique_lock lock(lock_);
    --called_;
    for (;;) {
        if (std::optional<Waiting> next = takeStartable()) {
            std::string host = std::move(next->transfer.host);
            lock.unlock();
            try {
                next->transfer.run();
            } catch (...) {
                NSLog("a transfer ended by an error: " + describe(std::current_exception()));
            }
            // What the transfer held goes before its work counts as done.
            next.reset();
            lock.lock();
            release(host);
            continue;
        }
        ++idle_;
        // True when a submit called on an idle thread; otherwise after kIdleLinger the thread
        // leaves the counts and ends.
        if (workArrived_.wait_for(lock, kIdleLinger, [this] { return wakeUps_ > 0; })) {
            --wakeUps_;  // the caller counted this thread out of the idle ones
            --called_;
            continue;
        }
        --idle_;
        --threads_;
        return;
    }
}

}  // namespace platform
