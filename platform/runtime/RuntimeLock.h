#pragma once

// A lock that knows which thread holds it, so that what it guards can be
// reached only through functions that check (the `*Locked` functions and
// accessors of the runtime's own files). The check is one relaxed load and a
// compare; the lock's owner is written only by the thread that holds it.

#include <atomic>
#include <mutex>
#include <thread>

namespace objc::internal {

// Reports state reached without its lock, naming what was reached, and aborts.
[[noreturn, gnu::cold]] void lockNotHeld(const char* what);

template <class Mutex>
class CheckedLock {
public:
    void lock() {
        mutex_.lock();
        if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock() {
        if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    bool heldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void assertLocked(const char* what) const {
        if (!heldByThisThread()) [[unlikely]] lockNotHeld(what);
    }

private:
    Mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    unsigned depth_ = 0;  // the holder's nesting (a recursive mutex); only the holder touches it
};

using CheckedMutex = CheckedLock<std::mutex>;

// The lock of the class table, the method tables and the method caches; a
// send that hits its cache takes none.
CheckedMutex& runtimeLock();

// State that a lock of its own guards, reachable only while that lock is held.
template <class T, class Lock = CheckedMutex>
class Guarded {
public:
    explicit Guarded(const char* what) : what_(what) {}
    Lock& lock() { return lock_; }
    T& locked() {
        lock_.assertLocked(what_);
        return value_;
    }

private:
    const char* what_;
    Lock lock_;
    T value_;
};

}  // namespace objc::internal
