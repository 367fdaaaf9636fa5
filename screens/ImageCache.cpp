#include "ImageCache.h"

namespace vorl {

objc::ObjectRef ImageCache::find(const std::string& key) const {
    std::lock_guard guard(lock_);
    auto found = images_.find(key);
    return found == images_.end() ? nullptr : found->second;
}

void ImageCache::store(const std::string& key, objc::ObjectRef image) {
    std::lock_guard guard(lock_);
    std::swap(images_[key], image);  // the picture replaced is released outside the lock
}

void ImageCache::remove(const std::string& key) {
    objc::ObjectRef gone;  // released outside the lock
    std::lock_guard guard(lock_);
    if (auto found = images_.find(key); found != images_.end()) {
        gone = std::move(found->second);
        images_.erase(found);
    }
}

ImageCache& imageCache() {
    // Never destroyed: pictures may still be answered on the URL session's queue while the process exits.
    static auto* cache = new ImageCache;
    return *cache;
}

}  // namespace vorl
