#include "NSDate.h"

Class NSDate::cls() {
    static Class c = objc::requireClass("NSDate");
    return c;
}

objc::Ref<NSDate> NSDate::make(double seconds) {
    auto d = objc::Ref<NSDate>::adopt(static_cast<NSDate*>(class_createInstance(cls()).leak()));
    d->secondsSinceReferenceDate = seconds;
    return d;
}

namespace {
double timeIntervalSinceReferenceDate(id obj, SEL) { return static_cast<NSDate*>(obj)->secondsSinceReferenceDate; }

objc::ClassRegistration dateClass("NSObject", [] {
    objc::ClassBuilder("NSDate", "NSObject")
        .instances<NSDate>()
        .method("timeIntervalSinceReferenceDate", &timeIntervalSinceReferenceDate)
        .build();
});
}  // namespace
