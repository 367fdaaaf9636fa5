#include "NSTimer.h"

#include <string_view>

#include "MainQueue.h"
#include "NSDate.h"

using objc::ObjectRef;

Class NSTimer::cls() { return objc::namedClass<"NSTimer">(); }

objc::Ref<NSTimer> NSTimer::schedule(double interval, id target, SEL selector, id userInfo, bool repeats) {
    auto timer = objc::createInstance<NSTimer>(cls());
    // As on a device, an interval of zero or less is taken as 0.1 ms.
    timer->interval = interval > 0 ? interval : 0.0001;
    timer->target = target;
    timer->selector = selector;
    timer->userInfo = userInfo;
    timer->repeats = repeats;
    timer->valid = true;
    auto& queue = platform::MainQueue::shared();
    timer->fireTime = queue.now() + timer->interval;
    // The run loop's hold on the timer: the work keeps it until it is cancelled.
    objc::Ref<NSTimer> held = timer;
    timer->handle = queue.every(timer->interval, [held] { held->fire(); });
    return timer;
}

void NSTimer::fire() {
    if (!valid) return;
    objc::Ref<NSTimer> keep(this);        // the target may invalidate the timer...
    objc::ObjectRef receiver = target;    // ...which lets the target go
    fireTime += interval;
    if (!repeats) invalidate();
    // A selector with an argument receives the timer.
    std::string_view name = sel_getName(selector);
    if (!name.empty() && name.back() == ':') objc::send(receiver, selector, this);
    else objc::send(receiver, selector);
}

void NSTimer::invalidate() {
    if (!valid) return;
    valid = false;
    platform::MainQueue::shared().cancel(handle);
    target = nullptr;
}

namespace {

ObjectRef scheduledTimer(id, SEL, double interval, id target, SEL selector, id userInfo, bool repeats) {
    return NSTimer::schedule(interval, target, selector, userInfo, repeats);
}
void invalidate(id obj, SEL) { objc::self<NSTimer>(obj).invalidate(); }
bool isValid(id obj, SEL) { return objc::self<NSTimer>(obj).valid; }
ObjectRef userInfo(id obj, SEL) { return objc::self<NSTimer>(obj).userInfo; }
double timeInterval(id obj, SEL) { return objc::self<NSTimer>(obj).repeats ? objc::self<NSTimer>(obj).interval : 0; }
// The date it fires at: now, plus what is left of the interval on the virtual clock.
ObjectRef fireDate(id obj, SEL) {
    auto now = objc::send<objc::Ref<NSDate>>(NSDate::cls(), SEL_("date"));
    return NSDate::make(now->secondsSinceReferenceDate + objc::self<NSTimer>(obj).fireTime - platform::MainQueue::shared().now());
}

objc::ClassRegistration timerClass("NSObject", [] {
    objc::ClassBuilder("NSTimer", "NSObject")
        .instances<NSTimer>()
        .classMethod("scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", &scheduledTimer)
        .method("invalidate", &invalidate)
        .method("isValid", &isValid)
        .method("userInfo", &userInfo)
        .method("timeInterval", &timeInterval)
        .method("fireDate", &fireDate)
        .build();
});

}  // namespace
