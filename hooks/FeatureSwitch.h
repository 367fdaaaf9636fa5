#pragma once

// A feature switch: a bool in the host app's standard user defaults under one
// key; an absent key reads as off. It is read at every call and never cached,
// so a change in the settings takes effect at the next hooked call.

#include "platform/foundation/NSString.h"

namespace vorl {

class FeatureSwitch {
public:
    // The key object is made once and kept for the life of the process, like a constant string.
    explicit FeatureSwitch(const char* key)
        : defaultsClass_(objc_getClass("NSUserDefaults")), key_(objc::str(key).leak()) {}

    bool isOn() const {
        objc::ObjectRef defaults = objc::send<objc::ObjectRef>(defaultsClass_, SEL_("standardUserDefaults"));
        return objc::send<bool>(defaults, SEL_("boolForKey:"), key_);
    }

private:
    Class defaultsClass_;
    id key_;
};

}  // namespace vorl
