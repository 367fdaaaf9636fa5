#pragma once

// A change made in a child process that is killed (SIGKILL) the moment the
// change returns, as when the app crashes right after a user's action.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <future>

#include "platform/foundation/NSUserDefaults.h"

// Runs `change` in a child killed right after it returns; fails unless the kill ended it.
inline ::testing::AssertionResult changeThenKill(const std::function<void()>& change) {
    // The defaults' write queue is kept inside a work item of ours while the
    // child is forked: the child, which has none of its threads, then finds none
    // of the queue's locks held.
    std::promise<void> parked, release;
    NSUserDefaults::writeQueue().async([&parked, gate = release.get_future().share()] {
        parked.set_value();
        gate.wait();
    });
    parked.get_future().wait();
    struct Release {
        std::promise<void>& gate;
        ~Release() { gate.set_value(); }
    } releaseAtEnd{release};
    pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        change();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the child was lost";
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return ::testing::AssertionFailure() << "the child ended before its kill, status " << status;
    return ::testing::AssertionSuccess();
}
