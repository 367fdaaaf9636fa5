#pragma once

// A feature switch: a bool in the host app's standard user defaults under one
// key; an absent key reads as off. It is read at every call and never cached,
// so a change in the settings takes effect at the next hooked call.
// A switch is a constant (declare it constinit): it exists before any of the
// library's code runs, whatever the order of initialisers.

#include <atomic>

#include "platform/foundation/NSString.h"

namespace vorl {

class FeatureSwitch {
public:
    constexpr explicit FeatureSwitch(const char* key) : key_(key) {}

    bool isOn() const {
        static const Class defaultsClass = objc_getClass("NSUserDefaults");
        objc::ObjectRef defaults = objc::send<objc::ObjectRef>(defaultsClass, SEL_("standardUserDefaults"));
        return objc::send<bool>(defaults, SEL_("boolForKey:"), keyObject());
    }

private:
    // The key object is made at the first read and kept for the life of the
    // process, like a constant string; a thread that loses the race drops its copy.
    id keyObject() const {
        if (id made = keyObject_.load(std::memory_order_acquire)) return made;
        objc::ObjectRef fresh = objc::str(key_);
        id expected = nullptr;
        if (keyObject_.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel)) return fresh.leak();
        return expected;
    }

    const char* key_;
    mutable std::atomic<id> keyObject_{nullptr};
};

}  // namespace vorl
