/*
 * Boxes a bool, a signed or unsigned whole number, or a real number in an NSNumber, and reads it
 * back as any of those types by converting the stored alternative. The class methods box their
 * argument, and equality and description work from the stored value.
 */
#include "NSNumber.h"

#include <climits>
#include <cmath>

#include "NSString.h"

using objc::ObjectRef;

Class NSNumber::cls() { return objc::namedClass<"NSNumber">(); }

namespace {
template <class T>
objc::Ref<NSNumber> box(T v) {
    auto n = objc::createInstance<NSNumber>(NSNumber::cls());
    n->value = v;
    return n;
}
}  // namespace

objc::Ref<NSNumber> NSNumber::make(bool v) { return box(v); }
objc::Ref<NSNumber> NSNumber::make(long v) { return box(v); }
objc::Ref<NSNumber> NSNumber::make(double v) { return box(v); }
objc::Ref<NSNumber> NSNumber::makeUnsigned(unsigned long v) {
    // Only values above LONG_MAX stay unsigned: 5 is boxed as a long 5, while 2^63 is kept as
    // unsigned.
    return v > static_cast<unsigned long>(LONG_MAX) ? box(v) : box(static_cast<long>(v));
}

bool NSNumber::boolValue() const {
    // A nonzero value of any alternative is true, so 0.5 reads as YES.
    return std::visit([](auto v) { return v != 0; }, value);
}
long NSNumber::longValue() const {
    return std::visit([](auto v) { return static_cast<long>(v); }, value);
}
double NSNumber::doubleValue() const {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

namespace {

ObjectRef numberWithBool(id, SEL, bool v) { return NSNumber::make(v); }
ObjectRef numberWithInteger(id, SEL, long v) { return NSNumber::make(v); }
ObjectRef numberWithDouble(id, SEL, double v) { return NSNumber::make(v); }
bool boolValue(id obj, SEL) { return objc::self<NSNumber>(obj).boolValue(); }
long integerValue(id obj, SEL) { return objc::self<NSNumber>(obj).longValue(); }
double doubleValue(id obj, SEL) { return objc::self<NSNumber>(obj).doubleValue(); }

bool isEqual(id obj, SEL, id other) {
    auto* n = objc::as<NSNumber>(other);
    // Compares as doubles, so a boxed YES equals a boxed 1 and a boxed 2 equals 2.0; anything that
    // is not an NSNumber is unequal.
    return n && n->doubleValue() == objc::self<NSNumber>(obj).doubleValue();
}

ObjectRef description(id obj, SEL) {
    const auto& v = objc::self<NSNumber>(obj).value;
    // A bool prints as 1 or 0 and whole numbers print in full. Reals use %g, so 0.25 gives "0.25"
    // and 1e20 gives "1e+20".
    if (auto* b = std::get_if<bool>(&v)) return objc::str(*b ? "1" : "0");
    if (auto* l = std::get_if<long>(&v)) return objc::str(std::to_string(*l));
    if (auto* u = std::get_if<unsigned long>(&v)) return objc::str(std::to_string(*u));
    double d = std::get<double>(v);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", d);
    return objc::str(buf);
}

objc::ClassRegistration numberClass("NSObject", [] {
    objc::ClassBuilder("NSNumber", "NSObject")
        .instances<NSNumber>()
        .classMethod("numberWithBool:", &numberWithBool)
        .classMethod("numberWithInteger:", &numberWithInteger)
        .classMethod("numberWithDouble:", &numberWithDouble)
        .method("boolValue", &boolValue)
        .method("integerValue", &integerValue)
        .method("doubleValue", &doubleValue)
        .method("isEqual:", &isEqual)
        .method("description", &description)
        .build();
});

}  // namespace
