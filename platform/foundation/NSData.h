/*
 * A runtime object holding a plain byte vector, with its class and factory.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Runtime.h"

// Bytes.
struct NSData : objc_object {
    std::vector<uint8_t> bytes;
    static Class cls();
    static objc::Ref<NSData> make(std::vector<uint8_t> bytes);
};
