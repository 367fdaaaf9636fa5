#pragma once

// The host's ad methods that the ad group silences, in the order it replaces
// them, each with the fixed answer that takes its place.

#include <span>

#include "platform/runtime/Runtime.h"

namespace AdBlockHooks {

enum class Level { Instance, Class };

enum class Kind {
    ReturnsNil,   // nil, nothing else
    ReturnsNo,    // NO, nothing else
    DoesNothing,  // returns at once
    Refuses,      // an initialiser that gives nil: its creator's allocation is freed
};

// A replacement typed to the host method it replaces.
struct Answer {
    Kind kind;
    const objc::Signature* signature;
    objc::GenericImp (*implementation)();
};

struct Replacement {
    const char* className;
    const char* selector;
    Level level;  // Class: installed on the meta-class
    Answer answer;
};

inline constexpr std::size_t kReplacementCount = 136;

std::span<const Replacement> replacements();

}  // namespace AdBlockHooks
