#pragma once

#include "tests/support/LibraryFixture.h"

// The library loaded once per process, as the host loads it; each test gets
// a fresh data root, device, main queue, window and user defaults, with the
// app lock's switch on.
class AppLockTest : public LibraryFixture {
protected:
    void SetUp() override;

    static void setAppLock(bool on);
    static bool appLockOn();
    // The top view controller, as the app lock finds it.
    static objc::ObjectRef top();
    static bool isCover(id vc);
    // How many covers are presented, in every window on screen.
    static int coversShown();
    // Moves the virtual clock on and waits (bounded) for replies from other threads.
    static void wait(double seconds);
};
