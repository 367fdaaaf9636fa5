#pragma once

// The main thread's run loop on a virtual clock. Work and timers run only when
// the main thread drains or advances the queue; tests and the simulator move
// time forward and never sleep. The clock counts whole nanoseconds, so a step
// adds the same time at any hour; a delay or a step that would take it past
// what it holds (about 292 years) is refused with std::out_of_range.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class MainQueue {
public:
    static MainQueue& shared();

    // Any thread: runs `work` on the main thread, in the order posted.
    void async(std::function<void()> work);
    // Any thread: runs `work` once the virtual clock has moved `delay` seconds on.
    void after(double delay, std::function<void()> work);
    // A repeating timer; returns a handle for cancel(). Both refuse a time the clock cannot reach.
    uint64_t every(double interval, std::function<void()> work);
    void cancel(uint64_t timer);

    double now() const;

    // Main thread: runs posted work and due timers until nothing more is runnable now.
    void drain();
    // Main thread: advances the clock by `seconds`, running each timer at its own time;
    // refuses a step the clock cannot hold, before anything runs.
    void advance(double seconds);
    // Main thread: drains, then waits (real time, at most `bound`) while work is in flight
    // on other threads, draining what they post back.
    void settle(std::chrono::milliseconds bound = std::chrono::milliseconds(5000));

    // Marks work running elsewhere that will post back here (URL tasks, platform queues).
    void beginActivity();
    void endActivity();
    // Any thread: work marked so is still in flight.
    bool busy() const;

    // Main thread: `observer` runs whenever the queue has run all it can for now
    // and is about to go idle, as a run loop's before-waiting observer (UIKit lays
    // out there). Work it posts runs before the queue goes idle.
    void addIdleObserver(std::function<void()> observer);

    bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // The thread that drains becomes the main thread (the one that created the queue by default).
    void adoptCurrentThread() { mainThread_ = std::this_thread::get_id(); }
    // Drops all pending work and timers and resets the clock (tests).
    void reset();

private:
    using Nanoseconds = int64_t;
    MainQueue();
    struct Timer {
        std::function<void()> work;
        Nanoseconds interval;  // 0: fires once
        uint64_t id;
    };
    // The clock's time `seconds` from now; throws when it cannot hold it. Lock held.
    Nanoseconds timeAfter(double seconds) const;
    bool runOne(std::unique_lock<std::mutex>& lock, Nanoseconds until);
    // Runs what is due by `until`, letting the idle observers run whenever nothing is due now.
    void runUntil(std::unique_lock<std::mutex>& lock, Nanoseconds until);

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> posted_;
    std::multimap<std::pair<Nanoseconds, uint64_t>, Timer> timers_;  // by (time, sequence)
    Nanoseconds now_ = 0;
    uint64_t sequence_ = 0;
    int activities_ = 0;
    std::vector<std::function<void()>> idleObservers_;
    std::thread::id mainThread_;
};

// Work in flight on the shared main queue from its making until it is destroyed,
// so that no path out of that work (an error included) leaves it pending.
class ActivityHold {
public:
    ActivityHold() { MainQueue::shared().beginActivity(); }
    ~ActivityHold() {
        if (held_) MainQueue::shared().endActivity();
    }
    ActivityHold(ActivityHold&& other) noexcept : held_(other.held_) { other.held_ = false; }
    ActivityHold(const ActivityHold&) = delete;
    ActivityHold& operator=(const ActivityHold&) = delete;
    ActivityHold& operator=(ActivityHold&& other) noexcept {
        if (this != &other) {
            if (held_) MainQueue::shared().endActivity();
            held_ = other.held_;
            other.held_ = false;
        }
        return *this;
    }

private:
    bool held_ = true;
};

}  // namespace platform
