/*
 * Implements CustomImageView's methods and registers them on a UIImageView subclass. loadImage:
 * records the address under the lock, clears the image, then either shows a cached image or starts
 * a data task on the shared session. finishLoading runs on the session's queue: it compares the
 * answer's URL with the latest recorded address, updates the cache, and hands the image to the
 * main queue. The Objective-C accessors convert between NSString and the stored optional, with nil
 * meaning no address.
 */
#include "CustomImageView.h"

#include "ImageCache.h"
#include "SuperSend.h"
#include "common/PlatformAccess.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;

Class CustomImageView::cls() { return objc::namedClass<"CustomImageView">(); }

std::optional<std::string> CustomImageView::lastURLUsedToLoadImage() const {
    std::lock_guard guard(lock_);
    return lastURL_;
}

void CustomImageView::setLastURLUsedToLoadImage(std::optional<std::string> address) {
    std::lock_guard guard(lock_);
    lastURL_ = std::move(address);
}

namespace {

// The URL session's queue: shows and caches the answer only when the view
// still wants this address.
void finishLoading(const objc::Ref<CustomImageView>& view, const ObjectRef& url, id data, id error) {
    // A transport error is only logged; the image stays cleared and the cache is left as it was.
    if (error) {
        platform::printLine("Failed to fetch image:  " +
                            objc::textOf(objc::send<ObjectRef>(error, SEL_("description"))));
        return;
    }
    // The cache key and the comparison both use the URL's absoluteString, matched against the text
    // that loadImage: recorded.
    std::string key = objc::textOf(objc::send<ObjectRef>(url, SEL_("absoluteString")));
    // Load A, then B: when A's answer arrives the recorded address is B, so A is dropped here,
    // before it touches the cache or the view.
    if (view->lastURLUsedToLoadImage() != key) return;
    if (!data) return;
    ObjectRef image = vorl::newObject("UIImage", SEL_("initWithData:"), data);
    // Data that does not decode removes any cached entry for the key, and a nil image is still
    // set, leaving the view empty.
    if (image)
        vorl::imageCache().store(key, image);
    else
        vorl::imageCache().remove(key);
    // The captured reference keeps the view alive until setImage: runs on the main queue.
    platform::MainQueue::shared().async([view, image] { objc::send(view, SEL_("setImage:"), image); });
}

void CustomImageView_loadImage(id self, SEL, id urlString) {
    auto& view = objc::self<CustomImageView>(self);
    std::string address = objc::textOf(urlString);
    view.setLastURLUsedToLoadImage(address);
    // Cleared first so an earlier picture does not linger while the new address loads; a cache hit
    // replaces it at once.
    objc::send(self, SEL_("setImage:"), nullptr);
    if (ObjectRef cached = vorl::imageCache().find(address)) {
        objc::send(self, SEL_("setImage:"), cached);
        return;
    }
    ObjectRef url = objc::send<ObjectRef>(objc::requireClass("NSURL"), SEL_("URLWithString:"), urlString);
    // A text that NSURL rejects leaves the view empty, with the address still recorded.
    if (!url) return;
    objc::Ref<CustomImageView> held(&view);  // alive until the request ends
    ObjectRef completion = objc::makeBlock<void(id, id, id)>(
        [held, url](id data, id, id error) { finishLoading(held, url, data, error); });
    ObjectRef session = objc::send<ObjectRef>(objc::requireClass("NSURLSession"), SEL_("sharedSession"));
    ObjectRef task = objc::send<ObjectRef>(session, SEL_("dataTaskWithURL:completionHandler:"), url, completion);
    // A data task starts only once it is resumed.
    objc::send(task, SEL_("resume"));
}

ObjectRef CustomImageView_lastURL(id self, SEL) {
    auto address = objc::self<CustomImageView>(self).lastURLUsedToLoadImage();
    // No recorded address comes back as nil.
    return address ? objc::str(*address) : nullptr;
}

void CustomImageView_setLastURL(id self, SEL, id address) {
    objc::self<CustomImageView>(self).setLastURLUsedToLoadImage(address ? std::optional(objc::textOf(address))
                                                                        : std::nullopt);
}

// Each initialiser leaves the address empty, then runs the platform's initialiser of the same name.
ObjectRef CustomImageView_initWithFrame(id self, SEL cmd, CGRect frame) {
    objc::self<CustomImageView>(self).setLastURLUsedToLoadImage(std::nullopt);
    return vorl::sendSuper<ObjectRef>(CustomImageView::cls(), self, cmd, frame);
}
ObjectRef CustomImageView_initWithImage(id self, SEL cmd, id image) {
    objc::self<CustomImageView>(self).setLastURLUsedToLoadImage(std::nullopt);
    return vorl::sendSuper<ObjectRef>(CustomImageView::cls(), self, cmd, image);
}
ObjectRef CustomImageView_initWithImageHighlighted(id self, SEL cmd, id image, id highlighted) {
    objc::self<CustomImageView>(self).setLastURLUsedToLoadImage(std::nullopt);
    return vorl::sendSuper<ObjectRef>(CustomImageView::cls(), self, cmd, image, highlighted);
}

}  // namespace

void vorl::defineCustomImageView() {
    objc::ClassBuilder("CustomImageView", "UIImageView")
        .instances<CustomImageView>()
        .method("initWithFrame:", &CustomImageView_initWithFrame)
        .method("initWithImage:", &CustomImageView_initWithImage)
        .method("initWithImage:highlightedImage:", &CustomImageView_initWithImageHighlighted)
        .method("lastURLUsedToLoadImage", &CustomImageView_lastURL)
        .method("setLastURLUsedToLoadImage:", &CustomImageView_setLastURL)
        .method("loadImage:", &CustomImageView_loadImage)
        .build();
}
