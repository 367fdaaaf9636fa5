#pragma once

// Locks that know which thread holds them, so that what they guard is reached
// only through functions that check (the `*Locked` functions and accessors of
// the runtime's own files). The checks run in debug and sanitizer builds, where
// the tests that race threads against the runtime run; elsewhere a checked
// lock is its mutex alone and a check is nothing, so the slow paths of a send
// keep their speed.

#include <atomic>
#include <mutex>
#include <thread>

namespace objc::internal {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORL_RUNTIME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORL_RUNTIME_SANITIZED 1
#endif
#endif
#if !defined(NDEBUG) || defined(VORL_RUNTIME_SANITIZED)
inline constexpr bool kLockChecks = true;
#else
inline constexpr bool kLockChecks = false;
#endif

// Reports state reached without its lock, naming what was reached, and aborts.
[[noreturn, gnu::cold]] void lockNotHeld(const char* what);

template <class Mutex>
class CheckedLock {
public:
    void lock() {
        mutex_.lock();
        if constexpr (kLockChecks)
            if (depth_++ == 0) owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    void unlock() {
        if constexpr (kLockChecks)
            if (--depth_ == 0) owner_.store(std::thread::id(), std::memory_order_relaxed);
        mutex_.unlock();
    }
    // Known only where the checks run (kLockChecks).
    bool heldByThisThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void assertLocked(const char* what) const {
        if constexpr (kLockChecks)
            if (!heldByThisThread()) [[unlikely]] lockNotHeld(what);
    }

private:
    Mutex mutex_;
    // Written only by the thread that holds the mutex, so a thread reads its own id only while it holds it.
    std::atomic<std::thread::id> owner_{};
    unsigned depth_ = 0;  // the holder's nesting (a recursive mutex); only the holder touches it
};

using CheckedMutex = CheckedLock<std::mutex>;

// The lock of the class table, the method tables and the method caches; a
// send that hits its cache takes none.
CheckedMutex& runtimeLock();

inline void assertRuntimeLocked(const char* what) {
    if constexpr (kLockChecks) runtimeLock().assertLocked(what);
}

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
