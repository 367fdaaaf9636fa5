#pragma once

#include <vector>

#include "platform/runtime/Runtime.h"

// An ordered list of objects (never nil elements).
struct NSArray : objc_object {
    std::vector<objc::ObjectRef> items;
    static Class cls();
    static objc::Ref<NSArray> make(std::vector<objc::ObjectRef> items = {});
};

struct NSMutableArray : NSArray {
    static Class cls();
    static objc::Ref<NSMutableArray> make(std::vector<objc::ObjectRef> items = {});
};
