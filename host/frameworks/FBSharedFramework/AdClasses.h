#pragma once

// The app's advertising machinery: the ad classes of the feed, stories,
// marketplace, video and ad network adapters, and what each of their methods
// does. Both lists are data, walked when the framework loads.
//
// Argument types follow the selector's own words: a part that starts with
// "is", "use", "show" or "override" (or "WithIs") takes a BOOL; one that ends
// in "Index", "Position", "Ms", "MS", "InSec", "Level" or "Type" takes an
// NSInteger; initWithFrame: takes a CGRect; every other part takes an object.

#include <span>

#include "platform/runtime/Runtime.h"

namespace host {

enum class AdLevel { Instance, Class };

// What the app's own implementation gives back, besides recording that it ran.
enum class AdAnswer {
    Object,       // a fresh object
    Yes,          // YES
    Initialised,  // the receiver, initialised by its superclass
    Nothing,      // no result
};

struct AdBehaviour {
    AdAnswer answer;
    const objc::Signature* signature;
    objc::GenericImp (*implementation)();
};

struct AdClass {
    const char* name;
    const char* superclass;
};

struct AdMethod {
    const char* className;
    const char* selector;
    AdLevel level;
    AdBehaviour behaviour;
};

// In the order the app defines them.
std::span<const AdClass> adClasses();
std::span<const AdMethod> adMethods();

}  // namespace host
