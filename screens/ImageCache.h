#pragma once

// The process-wide memory cache of the image loader: address text to picture.
// Made empty on first use and never destroyed, with no bound. It
// is read on the main thread and written on the URL session's queue, so every
// access takes its lock.

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/runtime/Runtime.h"

namespace vorl {

class ImageCache {
public:
    // nil when nothing is stored under `key`.
    objc::ObjectRef find(const std::string& key) const;
    void store(const std::string& key, objc::ObjectRef image);
    void remove(const std::string& key);

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, objc::ObjectRef> images_;
};

ImageCache& imageCache();

}  // namespace vorl
