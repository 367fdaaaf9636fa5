#pragma once

// Timers on the main run loop's virtual clock. A scheduled timer holds its
// target strongly, and the run loop holds the timer, until `invalidate`.

#include <cstdint>

#include "platform/runtime/Runtime.h"

struct NSTimer : objc_object {
    objc::ObjectRef target;
    SEL selector = nullptr;
    objc::ObjectRef userInfo;
    double interval = 0;
    bool repeats = false;
    bool valid = false;
    double fireTime = 0;  // on the main queue's clock
    uint64_t handle = 0;  // the main queue's timer

    static Class cls();
    // Schedules on the main run loop: the first firing is `interval` seconds from now.
    static objc::Ref<NSTimer> schedule(double interval, id target, SEL selector, id userInfo, bool repeats);
    void invalidate();

private:
    void fire();
};
