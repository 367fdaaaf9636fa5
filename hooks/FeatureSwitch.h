#pragma once

// A feature switch: a bool in the host app's standard user defaults under one
// key; an absent key reads as off. It is read at every call and never cached,
// so a change in the settings takes effect at the next hooked call.

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace vorl {

class FeatureSwitch {
public:
    // The key object is made once and kept for the life of the process, like a constant string.
    explicit FeatureSwitch(const char* key) : key_(objc::str(key).leak()) {}

    // Every hooked host call asks this, on whatever thread the host calls on. The
    // defaults are borrowed rather than taken through `standardUserDefaults`
    // (whose owned result would retain and release the one shared object from
    // every thread); the read itself is still the message the host and the
    // settings page see.
    bool isOn() const { return objc::send<bool>(&NSUserDefaults::standard(), SEL_("boolForKey:"), key_); }

private:
    id key_;
};

}  // namespace vorl
