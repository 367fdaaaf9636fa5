#pragma once

#include <string>

#include "platform/runtime/Runtime.h"

// An address: a file path or a network address.
struct NSURL : objc_object {
    std::string absolute;  // e.g. "file:///a/b" or "https://host/path"
    static Class cls();
    // nil when `text` is not an address (empty, or with characters an address cannot hold).
    static objc::Ref<NSURL> fromString(const std::string& text);
    static objc::Ref<NSURL> fileURL(const std::string& path);
    bool isFile() const;
    std::string path() const;  // the path part, percent-decoded
    std::string host() const;
};
