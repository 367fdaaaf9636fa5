/*
 * Registers PHPhotoLibrary and PHAssetChangeRequest with the runtime and backs them with the
 * shared PhotoLibrary. performChanges: settles authorisation at once, then runs the change block
 * on a serial queue with a thread-local request list in place. The class methods that create
 * requests push onto that list, and after the block the requests are stored as images or videos in
 * order. Completions and authorisation handlers are called on that queue.
 */
#include "PHPhotoLibrary.h"

#include <filesystem>

#include "PhotoLibrary.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/uikit/UIImage.h"

using objc::ObjectRef;

namespace {

// Allocated with new and never deleted, so blocks queued while the process exits still find it.
platform::SerialQueue& photosQueue() {
    static auto* queue = new platform::SerialQueue("photos");
    return *queue;
}

using Auth = platform::Device::PhotoAuthorization;

// Maps the device's authorisation onto the status values; any state not listed, NotDetermined
// included, reads as not determined.
long currentStatus() {
    switch (platform::Device::shared().photoAuthorization) {
        case Auth::Restricted:
            return photos::kRestricted;
        case Auth::Denied:
            return photos::kDenied;
        case Auth::Authorized:
            return photos::kAuthorized;
        default:
            return photos::kNotDetermined;
    }
}

// Asks the user when nobody has asked yet; the status after that.
long askIfNeeded() {
    auto& device = platform::Device::shared();
    // Asked once: only a status nobody has decided yet takes the owner's answer.
    Auth undecided = Auth::NotDetermined;
    // The exchange succeeds only while the status is still NotDetermined, so a decision already
    // made is never overwritten, even by concurrent requests.
    device.photoAuthorization.compare_exchange_strong(undecided,
                                                      device.photoAnswerAllow ? Auth::Authorized : Auth::Denied);
    return currentStatus();
}

// One asset to create, described inside a change block and made after it.
struct PHAssetChangeRequest : objc_object {
    objc::Ref<UIImage> image;
    std::string videoPath;
    bool hasVideo = false;
    double creationDate = 0;
};

// The requests of the change block running on this thread.
thread_local std::vector<objc::Ref<PHAssetChangeRequest>>* currentChanges = nullptr;

double now() {
    using namespace std::chrono;
    // The reference date is 1 January 2001, 978307200 s after the Unix epoch.
    return duration<double>(system_clock::now().time_since_epoch()).count() - 978307200.0;
}

// Gives null outside a change block, so creation methods called elsewhere return nil; inside one,
// the request is held both by the returned reference and by the block's list.
ObjectRef newRequest() {
    if (!currentChanges) return nullptr;  // only inside performChanges:
    auto request = objc::createInstance<PHAssetChangeRequest>(objc::requireClass("PHAssetChangeRequest"));
    request->creationDate = now();
    currentChanges->push_back(request);
    return request;
}

ObjectRef creationRequestForAssetFromImage(id, SEL, id image) {
    ObjectRef request = newRequest();
    // When image comes out empty here, apply refuses the request.
    if (request) objc::self<PHAssetChangeRequest>(request.get()).image = objc::as<UIImage>(image);
    return request;
}

ObjectRef creationRequestForAssetFromVideoAtFileURL(id, SEL, id url) {
    ObjectRef request = newRequest();
    if (auto* r = objc::cast<PHAssetChangeRequest>(request.get())) {
        r->hasVideo = true;
        // A URL that is not a file URL leaves videoPath empty, so addVideo later fails with "no
        // video file at".
        if (auto* u = objc::as<NSURL>(url); u && u->isFile()) r->videoPath = u->path();
    }
    return request;
}

void setCreationDate(id obj, SEL, id date) {
    if (auto* d = objc::as<NSDate>(date))
        objc::self<PHAssetChangeRequest>(obj).creationDate = d->secondsSinceReferenceDate;
}

// Makes every asset the change block asked for; the first one refused fails the change.
std::string apply(const std::vector<objc::Ref<PHAssetChangeRequest>>& requests) {
    auto& library = platform::PhotoLibrary::shared();
    for (auto& r : requests) {
        std::string error;
        // A video wins over an image on the same request; with neither, the comma expression
        // records the error and yields an empty result.
        std::string made = r->hasVideo ? library.addVideo(r->videoPath, r->creationDate, &error)
                           : r->image  ? library.addImage(*r->image, r->creationDate, &error)
                                       : (error = "a change request without an image", std::string());
        // Requests before the failing one stay in the library; only the first error is returned.
        if (made.empty()) return error;
    }
    return {};
}

long authorizationStatus(id, SEL) { return currentStatus(); }

void requestAuthorization(id, SEL, id handler) {
    long status = askIfNeeded();
    // The captured reference keeps the handler alive until the queue runs it.
    photosQueue().async([handler = ObjectRef(handler), status] { objc::callBlock<void>(handler.get(), status); });
}

ObjectRef sharedPhotoLibrary(id cls, SEL) {
    // Never destroyed: work still queued while the process exits may ask for it.
    static auto* library = new ObjectRef(objc::makeObject(static_cast<Class>(cls)));
    return *library;
}

// Runs the change block and makes its assets; the reason when anything failed,
// also when the block or the library threw.
std::string change(id changes) {
    std::vector<objc::Ref<PHAssetChangeRequest>> requests;
    // `requests` lives in this frame, so currentChanges is cleared on every exit path before it
    // would dangle.
    currentChanges = &requests;
    try {
        objc::callBlock<void>(changes);
        currentChanges = nullptr;
        return apply(requests);
    } catch (const std::exception& e) {
        currentChanges = nullptr;
        return std::string("the change could not be made: ") + e.what();
    } catch (...) {
        currentChanges = nullptr;
        return "the change could not be made";
    }
}

void performChanges(id, SEL, id changes, id completion) {
    long status = askIfNeeded();
    // The status is decided on the caller's thread before queueing, so the change uses the answer
    // given at call time.
    photosQueue().async([changes = ObjectRef(changes), completion = ObjectRef(completion), status] {
        std::string failure;
        if (status != photos::kAuthorized) {
            failure = "the user has not allowed access to the photo library";
        } else {
            failure = change(changes.get());
        }
        objc::Ref<NSError> error;
        if (!failure.empty())
            error = NSError::make("PHPhotosErrorDomain", status != photos::kAuthorized ? 3311 : -1, failure);
        objc::callBlock<void>(completion.get(), failure.empty(), static_cast<id>(error.get()));
    });
}

objc::ClassRegistration photoLibraryClass("NSObject", [] {
    objc::ClassBuilder("PHPhotoLibrary", "NSObject")
        .classMethod("authorizationStatus", &authorizationStatus)
        .classMethod("requestAuthorization:", &requestAuthorization)
        .classMethod("sharedPhotoLibrary", &sharedPhotoLibrary)
        .method("performChanges:completionHandler:", &performChanges)
        .build();
});

objc::ClassRegistration changeRequestClass("NSObject", [] {
    objc::ClassBuilder("PHAssetChangeRequest", "NSObject")
        .instances<PHAssetChangeRequest>()
        .classMethod("creationRequestForAssetFromImage:", &creationRequestForAssetFromImage)
        .classMethod("creationRequestForAssetFromVideoAtFileURL:", &creationRequestForAssetFromVideoAtFileURL)
        .method("setCreationDate:", &setCreationDate)
        .build();
});

}  // namespace
