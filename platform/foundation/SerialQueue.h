#pragma once

// A serial queue on a thread of its own, like a platform dispatch queue. Work
// in it counts as in flight for MainQueue::settle until it has run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class SerialQueue {
public:
    explicit SerialQueue(std::string name);
    // Lets the queue's thread run what is queued, then end; waits for it unless
    // called from that thread itself (the thread owns its state, so that is safe).
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    struct State {
        std::mutex lock;
        std::condition_variable ready;
        std::deque<std::function<void()>> work;
        bool stopping = false;
    };
    static void run(std::shared_ptr<State> state);

    std::string name_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread thread_;
};

}  // namespace platform
