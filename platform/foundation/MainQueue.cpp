/*
 * Runs a serial main queue on a virtual clock: nothing runs until a caller drains, advances or
 * settles. Posted work runs before any timer. Timers are keyed by due time and then sequence, so
 * timers due together fire in the order they were made. now_ moves forward only to a timer's due
 * time or an advance target. begin/endActivity count outside work, which settle waits for in real
 * time, and idle observers run whenever the work due now is used up.
 */
#include "MainQueue.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "Transcript.h"

namespace platform {

MainQueue& MainQueue::shared() {
    // Never deleted, so it stays usable during static destruction.
    static auto* queue = new MainQueue;
    return *queue;
}

MainQueue::MainQueue() : mainThread_(std::this_thread::get_id()) {}

void MainQueue::async(std::function<void()> work) {
    {
        std::lock_guard guard(lock_);
        posted_.push_back(std::move(work));
    }
    // Notified after unlocking; this wakes a waiting settle.
    changed_.notify_all();
}

namespace {

constexpr int64_t kLastTime = std::numeric_limits<int64_t>::max();

std::string secondsText(double seconds) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : "?";
}

}  // namespace

MainQueue::Nanoseconds MainQueue::timeAfter(double seconds) const {
    // Zero, negative and NaN all give the current time.
    if (!(seconds > 0)) return now_;  // no time, or not a number of it
    double delay = std::round(seconds * 1e9);
    // The first test comes before the cast, because converting a double of 2^63 or more to int64
    // is undefined. The second keeps now_ + delay from overflowing. For example, 1.5 s gives
    // 1500000000 ns.
    if (delay >= 0x1p63 || static_cast<Nanoseconds>(delay) > kLastTime - now_)
        throw std::out_of_range(secondsText(seconds) +
                                " s from now is past the end of the virtual clock (about 292 years from its start)");
    return now_ + static_cast<Nanoseconds>(delay);
}

void MainQueue::after(double delay, std::function<void()> work) {
    {
        std::lock_guard guard(lock_);
        Nanoseconds at = timeAfter(delay);
        uint64_t seq = ++sequence_;
        // An interval of 0 makes a one-shot timer.
        timers_.emplace(std::pair(at, seq), Timer{std::move(work), 0, seq});
    }
    changed_.notify_all();
}

uint64_t MainQueue::every(double interval, std::function<void()> work) {
    std::lock_guard guard(lock_);
    // A non-positive or NaN interval becomes 1 ms. An interval that rounds to 0 ns gets the 1 ns
    // minimum below.
    Nanoseconds at = timeAfter(interval > 0 ? interval : 0.001);
    uint64_t seq = ++sequence_;
    // At least a nanosecond apart, so a repeating timer always moves the clock on.
    timers_.emplace(std::pair(std::max(at, now_ + 1), seq),
                    Timer{std::move(work), std::max<Nanoseconds>(at - now_, 1), seq});
    return seq;
}

void MainQueue::cancel(uint64_t timer) {
    std::lock_guard guard(lock_);
    // An unknown id removes nothing. Called from a timer's own work, it removes the run that was
    // already re-armed.
    std::erase_if(timers_, [&](auto& entry) { return entry.second.id == timer; });
}

double MainQueue::now() const {
    std::lock_guard guard(lock_);
    return static_cast<double>(now_) / 1e9;
}

namespace {

// A failing work item is reported; the queue goes on with the next one, as a serial queue does.
void runReported(const std::function<void()>& work) {
    try {
        // Only std::exception is reported; anything else propagates to the caller of drain,
        // advance or settle.
        work();
    } catch (const std::exception& e) {
        NSLog(std::string("work on the main queue ended by an error: ") + e.what());
    }
}

}  // namespace

// Runs the next posted work item, or the earliest timer due by `until`. Lock held on entry and exit.
bool MainQueue::runOne(std::unique_lock<std::mutex>& lock, Nanoseconds until) {
    if (!posted_.empty()) {
        auto work = std::move(posted_.front());
        posted_.pop_front();
        // Unlocked while the work runs, so the work may post, schedule or cancel.
        lock.unlock();
        runReported(work);
        lock.lock();
        return true;
    }
    // Posted work is taken first; a timer runs only if it is due by `until`.
    if (timers_.empty() || timers_.begin()->first.first > until) return false;
    auto node = timers_.extract(timers_.begin());
    Nanoseconds at = node.key().first;
    // The clock never moves back for a timer that is already late.
    if (at > now_) now_ = at;
    Timer timer = std::move(node.mapped());
    // Re-armed before it runs, so the work may cancel its own timer; a next time
    // past the clock's end never comes, so the timer is not kept for it.
    if (timer.interval > 0 && at <= kLastTime - timer.interval) {
        // The work is copied into the re-armed entry, because this run still needs it below.
        timers_.emplace(std::pair(at + timer.interval, timer.id), Timer{timer.work, timer.interval, timer.id});
    }
    lock.unlock();
    runReported(timer.work);
    lock.lock();
    return true;
}

void MainQueue::addIdleObserver(std::function<void()> observer) {
    std::lock_guard guard(lock_);
    idleObservers_.push_back(std::move(observer));
}

void MainQueue::runUntil(std::unique_lock<std::mutex>& lock, Nanoseconds until) {
    for (;;) {
        // First runs everything due at the current time.
        while (runOne(lock, now_)) {
        }
        // Copied, so an observer that adds observers does not disturb this loop.
        auto observers = idleObservers_;
        lock.unlock();
        for (auto& observer : observers) observer();
        lock.lock();
        // Then runs one timer due by `until`, which may move the clock. The loop repeats, so work
        // it posts runs before the next timer.
        if (!runOne(lock, until)) return;
    }
}

void MainQueue::drain() {
    std::unique_lock lock(lock_);
    runUntil(lock, now_);
}

void MainQueue::advance(double seconds) {
    std::unique_lock lock(lock_);
    Nanoseconds target = timeAfter(seconds);
    runUntil(lock, target);
    // The clock ends at the target even when no timer was due; a target past the clock's end
    // throws before anything runs.
    now_ = target;
}

void MainQueue::settle(std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(lock_);
    for (;;) {
        runUntil(lock, now_);
        if (activities_ == 0) return;
        // Woken by async, after and endActivity, and also spuriously; each wake runs what is due
        // and checks again.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // Work posted just before the deadline still gets one last run.
            runUntil(lock, now_);
            return;
        }
    }
}

void MainQueue::beginActivity() {
    std::lock_guard guard(lock_);
    ++activities_;
}

void MainQueue::endActivity() {
    {
        std::lock_guard guard(lock_);
        --activities_;
    }
    changed_.notify_all();
}

bool MainQueue::busy() const {
    std::lock_guard guard(lock_);
    return activities_ > 0;
}

void MainQueue::reset() {
    std::lock_guard guard(lock_);
    // Activities, the sequence and idle observers are kept.
    posted_.clear();
    timers_.clear();
    now_ = 0;
}

}  // namespace platform
