/*
 * Wraps a count of seconds since the reference date in an NSDate object, and exposes the current
 * date and the stored value as runtime methods.
 */
#include "NSDate.h"

#include <chrono>

Class NSDate::cls() { return objc::namedClass<"NSDate">(); }

objc::Ref<NSDate> NSDate::make(double seconds) {
    auto d = objc::createInstance<NSDate>(cls());
    d->secondsSinceReferenceDate = seconds;
    return d;
}

namespace {
// Now, by the wall clock; the reference date is 978307200 s after the Unix epoch.
objc::ObjectRef date(id, SEL) {
    using namespace std::chrono;
    // Reads the system wall clock, not the main queue's virtual clock, so advancing simulated time
    // does not move it.
    return NSDate::make(duration<double>(system_clock::now().time_since_epoch()).count() - 978307200.0);
}

double timeIntervalSinceReferenceDate(id obj, SEL) { return objc::self<NSDate>(obj).secondsSinceReferenceDate; }

objc::ClassRegistration dateClass("NSObject", [] {
    objc::ClassBuilder("NSDate", "NSObject")
        .instances<NSDate>()
        .classMethod("date", &date)
        .method("timeIntervalSinceReferenceDate", &timeIntervalSinceReferenceDate)
        .build();
});
}  // namespace
