#include "SerialQueue.h"

#include "MainQueue.h"
#include "Transcript.h"

namespace platform {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), thread_(&SerialQueue::run, state_) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(state_->lock);
        state_->stopping = true;
    }
    state_->ready.notify_all();
    if (!thread_.joinable()) return;
    if (isCurrent()) thread_.detach();
    else thread_.join();
}

void SerialQueue::async(std::function<void()> work) {
    MainQueue::shared().beginActivity();
    // The work may destroy this queue before the notification below is sent.
    std::shared_ptr<State> state = state_;
    try {
        std::lock_guard guard(state->lock);
        state->work.push_back(std::move(work));
    } catch (...) {
        // Not queued, so never in flight.
        MainQueue::shared().endActivity();
        throw;
    }
    state->ready.notify_one();
}

void SerialQueue::run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->lock);
    for (;;) {
        state->ready.wait(lock, [&] { return state->stopping || !state->work.empty(); });
        if (state->work.empty()) return;
        auto work = std::move(state->work.front());
        state->work.pop_front();
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            // A failing work item is reported; the queue goes on with the next one.
            NSLog(std::string("work on a serial queue ended by an error: ") + e.what());
        }
        work = nullptr;  // captured objects go before the activity ends
        MainQueue::shared().endActivity();
        lock.lock();
    }
}

}  // namespace platform
