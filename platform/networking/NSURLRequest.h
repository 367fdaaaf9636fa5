#pragma once

#include <string>

#include "platform/foundation/NSURL.h"

enum NSURLRequestCachePolicy : unsigned long {
    NSURLRequestUseProtocolCachePolicy = 0,
    NSURLRequestReloadIgnoringLocalCacheData = 1,
};

// What a data task asks for: the address, how the answer may be cached, how
// long to wait without data, and the HTTP method. NSMutableURLRequest lets
// all of these be changed after it is made.
struct NSURLRequest : objc_object {
    objc::Ref<NSURL> url;
    unsigned long cachePolicy = NSURLRequestUseProtocolCachePolicy;
    double timeoutInterval = 60;
    std::string httpMethod = "GET";

    static Class cls();
};

struct NSMutableURLRequest : NSURLRequest {
    static Class cls();
};
