#pragma once

// For tests of how many threads URL transfers take: the process's thread
// count, and thread starts that fail for as long as a guard lives.

#include <fstream>
#include <new>
#include <string>
#include <system_error>

#include "platform/networking/TransferPool.h"

// How many threads the process has now.
inline int processThreads() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Threads:") {
            int count = 0;
            status >> count;
            return count;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

inline void noThreadCanStart(std::function<void()>) {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no new thread");
}
inline void noMemoryForAThread(std::function<void()>) { throw std::bad_alloc(); }

// Every transfer thread that is to start meanwhile fails as `starter` makes it.
class FailingThreadStarts {
public:
    explicit FailingThreadStarts(platform::TransferPool::ThreadStarter starter) {
        platform::TransferPool::setThreadStarter(starter);
    }
    ~FailingThreadStarts() { platform::TransferPool::setThreadStarter(nullptr); }
    FailingThreadStarts(const FailingThreadStarts&) = delete;
    FailingThreadStarts& operator=(const FailingThreadStarts&) = delete;
};
