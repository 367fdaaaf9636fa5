#pragma once
#include <memory>

// The baseline for message sending: a virtual call the compiler cannot see through.
struct Virtual {
    virtual ~Virtual() = default;
    virtual long value(long x) const = 0;
};
std::unique_ptr<Virtual> makeVirtual();
