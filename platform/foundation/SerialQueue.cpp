#include "SerialQueue.h"

#include "MainQueue.h"

namespace platform {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    ready_.notify_all();
    if (thread_.joinable()) {
        if (isCurrent()) thread_.detach();
        else thread_.join();
    }
}

void SerialQueue::async(std::function<void()> work) {
    MainQueue::shared().beginActivity();
    {
        std::lock_guard guard(lock_);
        work_.push_back(std::move(work));
    }
    ready_.notify_one();
}

void SerialQueue::run() {
    std::unique_lock lock(lock_);
    for (;;) {
        ready_.wait(lock, [&] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;
        auto work = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        work();
        work = nullptr;  // captured objects go before the activity ends
        MainQueue::shared().endActivity();
        lock.lock();
    }
}

}  // namespace platform
