#pragma once

// A feature switch: a bool in the host app's standard user defaults under one
// key; an absent key reads as off. It is read live at every call and never
// cached, so a change in the settings takes effect at the next hooked call.
// A switch is a constant (declare it constinit): it exists before any of the
// library's code runs, whatever the order of initialisers.

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

namespace vorl {

class FeatureSwitch {
public:
    constexpr explicit FeatureSwitch(const char* key) : key_(key) {}

    // Every hooked host call asks this, on whatever thread the host calls on.
    // The switch holds the stored flag of its key (which every change to the key
    // updates in place) and reads it with one load, as long as the standard
    // defaults are the ones it was taken from.
    bool isOn() const {
        const Binding* binding = binding_.load(std::memory_order_acquire);
        if (binding && binding->defaults == &NSUserDefaults::standard()) [[likely]]
            return binding->on->load(std::memory_order_acquire);
        return bindAndRead();
    }

private:
    struct Binding {
        const NSUserDefaults* defaults;
        const std::atomic<bool>* on;
    };

    // The first read, or the first since the standard defaults were replaced:
    // takes the flag, or reads through the message when the store gives none.
    [[gnu::noinline]] bool bindAndRead() const {
        NSUserDefaults& defaults = NSUserDefaults::standard();
        const std::atomic<bool>* on = defaults.liveBool(key_);
        if (!on) return objc::send<bool>(&defaults, SEL_("boolForKey:"), objc::str(key_));
        auto* fresh = new Binding{&defaults, on};
        {
            // Kept for the process: another thread may still be reading an older one.
            static std::mutex lock;
            static auto* kept = new std::vector<const Binding*>;
            std::lock_guard guard(lock);
            kept->push_back(fresh);
        }
        binding_.store(fresh, std::memory_order_release);
        return on->load(std::memory_order_acquire);
    }

    const char* key_;
    mutable std::atomic<const Binding*> binding_{nullptr};
};

}  // namespace vorl
