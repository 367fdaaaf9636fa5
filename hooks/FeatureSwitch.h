#pragma once

// A feature switch: a bool in the host app's standard user defaults under one
// key; an absent key reads as off. It is read at every call and never cached,
// so a change in the settings takes effect at the next hooked call.
// A switch is a constant (declare it constinit): it exists before any of the
// library's code runs, whatever the order of initialisers.

#include <atomic>

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace vorl {

class FeatureSwitch {
public:
    constexpr explicit FeatureSwitch(const char* key) : key_(key) {}

    // Every hooked host call asks this, on whatever thread the host calls on. The
    // defaults are borrowed rather than taken through `standardUserDefaults`
    // (whose owned result would retain and release the one shared object from
    // every thread); the read itself is still the message the host and the
    // settings page see.
    bool isOn() const { return objc::send<bool>(&NSUserDefaults::standard(), SEL_("boolForKey:"), keyObject()); }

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
