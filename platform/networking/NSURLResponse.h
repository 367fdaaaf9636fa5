#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/NSURL.h"
#include "URLTransfer.h"

// What a server answered: the address, the body's expected length and the
// file name it suggests (always a bare name, never a path).
struct NSURLResponse : objc_object {
    objc::Ref<NSURL> url;
    int64_t expectedContentLength = -1;
    std::string mimeType;
    std::string suggestedFilename;
    static Class cls();
};

// An HTTP answer: its status and headers as well.
struct NSHTTPURLResponse : NSURLResponse {
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    static Class cls();
    static objc::Ref<NSHTTPURLResponse> make(const platform::ResponseHead& head);
};
