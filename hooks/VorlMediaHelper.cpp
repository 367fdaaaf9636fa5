/*
 * Builds the Objective-C class VorlMediaHelper at run time, whose instances save one story photo,
 * story video or feed video to the photo library while a progress indicator shows. An initialiser
 * records the media kind and the object it came from; handleStoryItem then shows the indicator and
 * either saves an image directly or starts a download with the helper as the session's delegate.
 * The delegate callbacks report progress, copy and rename the downloaded file and hand it to the
 * photo library, whose completion picks the success or failure indicator. All indicator changes go
 * through the main queue; outcomeQueued keeps failure reporting to one, and canceled, set by the
 * indicator's button, stops a transfer.
 */
#include "VorlMediaHelper.h"

#include "common/PlatformAccess.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/FileCopy.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/networking/NSURLSession.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Transcript.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/uikit/UIImage.h"

namespace {

using objc::ObjectRef;

// Loaded with imageNamed: as the success indicator's custom view.
constexpr const char* kCheckmarkPath = "/Library/Application Support/Vorl.bundle/Checkmark.png";
// Seconds the success or failure indicator stays visible before it hides.
constexpr double kOutcomeDelay = 0.35;
// The extensions isVideo: accepts; the match is exact, so "MP4" or "mov" is not a video.
constexpr const char* kVideoExtensions[] = {"mp4"};

// Runs `work` on the main queue, keeping the helper until it has run.
void onMain(id obj, std::function<void(VorlMediaHelper&)> work) {
    // Every change to helper.hud goes through here, so the indicator is touched only on the main
    // queue and in the order the changes were requested.
    platform::MainQueue::shared().async(
        [keep = objc::Ref<VorlMediaHelper>(&objc::self<VorlMediaHelper>(obj)), work = std::move(work)] { work(*keep); });
}

// Unlike requireClass, objc_getClass gives nil for an unknown name instead of stopping.
Class hostOrNil(const char* name) { return objc_getClass(name); }

// --- initialisers --------------------------------------------------------------

ObjectRef initWithMedia(id obj, VorlMediaHelper::MediaType type, id media) {
    // Only the member that matches type is set; the other two keep whatever init left in them.
    auto& helper = objc::self<VorlMediaHelper>(obj);
    helper.mediaType = type;
    if (type == VorlMediaHelper::kStoryPhoto) helper.photoView = media;
    if (type == VorlMediaHelper::kStoryVideo) helper.videoView = media;
    if (type == VorlMediaHelper::kFeedVideo) helper.playbackItem = media;
    return obj;
}

ObjectRef initWithPhotoView(id obj, SEL, id view) {
    // Each initialiser runs NSObject's init first and fills in the helper only when that gives an
    // object, returning nil otherwise.
    ObjectRef base = objc::send<ObjectRef>(obj, SEL_("init"));
    return base ? initWithMedia(base, VorlMediaHelper::kStoryPhoto, view) : nullptr;
}
ObjectRef initWithVideoView(id obj, SEL, id view) {
    ObjectRef base = objc::send<ObjectRef>(obj, SEL_("init"));
    return base ? initWithMedia(base, VorlMediaHelper::kStoryVideo, view) : nullptr;
}
ObjectRef initWithFeedItem(id obj, SEL, id item) {
    ObjectRef base = objc::send<ObjectRef>(obj, SEL_("init"));
    return base ? initWithMedia(base, VorlMediaHelper::kFeedVideo, item) : nullptr;
}

// --- finding the media ---------------------------------------------------------

ObjectRef fetchVideoURL(id, SEL, id videoView) {
    // The address is the HD playback URL of the item held by the player's asset loader, reached
    // through the view's manager, its playback controller and two host ivars looked up by name.
    ObjectRef controller =
        vorl::askIfAnswered(vorl::askIfAnswered(videoView, SEL_("manager")), SEL_("videoPlaybackController"));
    id item = object_getIvarNamed(object_getIvarNamed(controller, "_playerAssetLoader"), "_videoPlaybackItem");
    return vorl::askIfAnswered(item, SEL_("HDPlaybackURL"));
}

ObjectRef fetchImage(id, SEL, id photoView) {
    // Three ivar hops down through the view's nested photo views to its image view, whose current
    // image is what gets saved.
    id imageView = object_getIvarNamed(object_getIvarNamed(object_getIvarNamed(photoView, "_photoView"), "_photoView"),
                                       "_imageView");
    return vorl::askIfAnswered(imageView, SEL_("image"));
}

ObjectRef fetchFeedVideoURL(id, SEL, id item) {
    // The HD address wins; the SD address is asked for only when there is no HD one.
    if (ObjectRef hd = vorl::askIfAnswered(item, SEL_("HDPlaybackURL"))) return hd;
    return vorl::askIfAnswered(item, SEL_("SDPlaybackURL"));
}

bool isVideo(id, SEL, id extension) {
    // extension is the path extension of the copy's name, taken from the server's suggested file
    // name.
    std::string text = objc::textOf(extension);
    for (const char* video : kVideoExtensions)
        if (text == video) return true;
    return false;
}

// --- the indicator -------------------------------------------------------------

void displayHUD(id obj, SEL) {
    // The indicator goes on the key window with a spinner; a minimum size of 135 by 110 keeps it
    // that large whatever its label.
    onMain(obj, [](VorlMediaHelper& helper) {
        ObjectRef window = objc::send<ObjectRef>(
            objc::send<ObjectRef>(hostOrNil("UIApplication"), SEL_("sharedApplication")), SEL_("keyWindow"));
        helper.hud =
            objc::send<ObjectRef>(objc::requireClass("ProgressHUD"), SEL_("showHUDAddedTo:animated:"), window, true);
        objc::send(helper.hud, SEL_("setMinSize:"), CGSize{135, 110});
        objc::send(helper.hud, SEL_("setPanelColor:"),
                   objc::send<ObjectRef>(objc::requireClass("UIColor"), SEL_("blackColor")));
        objc::send(helper.hud, SEL_("setContentColor:"),
                   objc::send<ObjectRef>(objc::requireClass("UIColor"), SEL_("whiteColor")));
        objc::send(helper.hud, SEL_("setLabelText:"), objc::str("Saving..."));
    });
}

void displaySuccessHUD(id obj, SEL) {
    // Changes the indicator displayHUD made, which is safe because both blocks are queued on the
    // same main queue and displayHUD's is queued first.
    onMain(obj, [](VorlMediaHelper& helper) {
        ObjectRef image =
            objc::send<ObjectRef>(objc::requireClass("UIImage"), SEL_("imageNamed:"), objc::str(kCheckmarkPath));
        image = objc::send<ObjectRef>(image, SEL_("imageWithRenderingMode:"), long{uikit::kRenderingAlwaysOriginal});
        ObjectRef imageView = vorl::newObject("UIImageView", SEL_("initWithImage:"), image);
        objc::send(helper.hud, SEL_("setCustomView:"), imageView);
        objc::send(helper.hud, SEL_("setMode:"), long{hud::kModeCustomView});
        objc::send(helper.hud, SEL_("setLabelText:"), objc::str("Saved"));
        objc::send(helper.hud, SEL_("setButtonTitle:"), objc::str("Success!"));
        objc::send(helper.hud, SEL_("hideAnimated:afterDelay:"), true, kOutcomeDelay);
    });
}

void displayFailedHUD(id obj, SEL) {
    onMain(obj, [](VorlMediaHelper& helper) {
        // Keeps the indicator's current mode, spinner or progress bar, and changes only its label
        // before hiding it.
        objc::send(helper.hud, SEL_("setLabelText:"), objc::str("Failed"));
        objc::send(helper.hud, SEL_("hideAnimated:afterDelay:"), true, kOutcomeDelay);
    });
}

void hudOptions(id obj, SEL, bool success) {
    // Called from the photo library's completion; both targets move their work to the main queue
    // themselves.
    objc::send(obj, success ? SEL_("displaySuccessHUD") : SEL_("displayFailedHUD"));
}

void addCancelButton(id obj, SEL) {
    // Only the feed-video path requests this button; pressing it sends cancelWork: to this helper.
    onMain(obj, [obj](VorlMediaHelper& helper) {
        objc::send(helper.hud, SEL_("setButtonTitle:"), objc::str("Cancel"));
        objc::send(helper.hud, SEL_("addButtonTarget:action:"), obj, SEL_("cancelWork:"));
    });
}

void cancelWork(id obj, SEL, id) {
    // The flag is set at once; didWriteData checks it at the next progress report and cancels the
    // session, while the indicator is hidden here.
    objc::self<VorlMediaHelper>(obj).canceled = true;
    onMain(obj, [](VorlMediaHelper& helper) { objc::send(helper.hud, SEL_("hideAnimated:"), true); });
}

// --- saving --------------------------------------------------------------------

// Deletes a file that may be large without holding up the calling queue: it
// gets a temporary name in its folder at once (a later copy of the same name
// is safe from the deletion; a run that ends first leaves a name the next
// start removes), then goes on a queue of its own.
void discard(id url) {
    // One serial queue, made on first use and never freed, runs every deletion in the order it was
    // asked for.
    static auto* removals = new platform::SerialQueue("media file removal");
    ObjectRef files = vorl::newObject("NSFileManager");
    ObjectRef folder = objc::send<ObjectRef>(url, SEL_("URLByDeletingLastPathComponent"));
    ObjectRef aside =
        objc::send<ObjectRef>(folder, SEL_("URLByAppendingPathComponent:"), objc::str(platform::temporaryName()));
    // When the move fails, for instance because nothing is at url, a removal is tried in place on
    // the calling queue and any error is ignored.
    if (!objc::send<bool>(files, SEL_("moveItemAtURL:toURL:error:"), url, aside, nullptr)) {
        objc::send<bool>(files, SEL_("removeItemAtURL:error:"), url, nullptr);
        return;
    }
    // files and aside are captured by value, so the deletion still has them after this call has
    // returned.
    removals->async([files, aside] { objc::send<bool>(files, SEL_("removeItemAtURL:error:"), aside, nullptr); });
}

// An error's description, for the transcript.
std::string describe(id error) {
    // Anything that is not an NSError, nil included, gives the fixed text instead.
    auto* nsError = objc::as<NSError>(error);
    return nsError ? nsError->description : std::string("no error given");
}

// Delegate queue (or the caller's thread before any transfer): the request
// ends without saving, once. The transcript says why.
void fail(id obj, const std::string& reason) {
    // The flag is set before the indicator call, so a second failure for the same request returns
    // here without a transcript line or a second indicator change.
    if (objc::self<VorlMediaHelper>(obj).outcomeQueued) return;
    objc::self<VorlMediaHelper>(obj).outcomeQueued = true;
    platform::Transcript::shared().add("media: failed: " + reason);
    objc::send(obj, SEL_("displayFailedHUD"));
}

void saveVideo(id obj, SEL, id url) {
    // With no delegate queue given, the session runs the helper's delegate methods on a serial
    // queue it creates, and it keeps the helper as its delegate until the session is invalidated.
    ObjectRef configuration =
        objc::send<ObjectRef>(objc::requireClass("NSURLSessionConfiguration"), SEL_("defaultSessionConfiguration"));
    ObjectRef session =
        objc::send<ObjectRef>(objc::requireClass("NSURLSession"),
                              SEL_("sessionWithConfiguration:delegate:delegateQueue:"), configuration, obj, nullptr);
    ObjectRef task = objc::send<ObjectRef>(session, SEL_("downloadTaskWithURL:"), url);
    // Without a task the session is invalidated at once, which releases its hold on the helper
    // before the failure is reported.
    if (!task) {
        objc::send(session, SEL_("finishTasksAndInvalidate"));
        fail(obj, "no download for the address");
        return;
    }
    // The priority is only a hint to the system; resume is what starts the transfer.
    objc::send(task, SEL_("setPriority:"), NSURLSessionTaskPriorityHigh);
    objc::send(task, SEL_("resume"));
}

// Asks the photo library for one change; its outcome goes to the indicator.
void saveToLibrary(id obj, std::function<void()> changes, std::function<void()> afterwards = {}) {
    // changes runs inside performChanges:; in the completion, afterwards runs first and the
    // outcome then goes to hudOptions:.
    ObjectRef library = objc::send<ObjectRef>(objc_getClass("PHPhotoLibrary"), SEL_("sharedPhotoLibrary"));
    ObjectRef changeBlock = objc::makeBlock<void()>(std::move(changes));
    ObjectRef completion = objc::makeBlock<void(bool, id)>(
        [keep = objc::Ref<VorlMediaHelper>(&objc::self<VorlMediaHelper>(obj)), afterwards = std::move(afterwards)](bool success, id error) {
            if (afterwards) afterwards();
            if (!success) platform::Transcript::shared().add("media: failed: " + describe(error));
            objc::send(keep.get(), SEL_("hudOptions:"), success);
        });
    objc::send(library, SEL_("performChanges:completionHandler:"), changeBlock, completion);
}

void saveImage(id obj, SEL, id image) {
    // The new asset is dated with the moment of saving.
    saveToLibrary(obj, [image = ObjectRef(image)] {
        ObjectRef request = objc::send<ObjectRef>(objc_getClass("PHAssetChangeRequest"),
                                                  SEL_("creationRequestForAssetFromImage:"), image);
        objc::send(request, SEL_("setCreationDate:"), objc::send<ObjectRef>(objc_getClass("NSDate"), SEL_("date")));
    });
}

void handleStoryItem(id obj, SEL) {
    auto& helper = objc::self<VorlMediaHelper>(obj);
    // The indicator is requested before any lookup, so each failure below has one to relabel; a
    // mediaType other than the three ends in the last branch.
    objc::send(obj, SEL_("displayHUD"));
    if (helper.mediaType == VorlMediaHelper::kStoryVideo) {
        ObjectRef url = objc::send<ObjectRef>(obj, SEL_("fetchVideoURL:"), helper.videoView);
        url ? objc::send(obj, SEL_("saveVideo:"), url) : fail(obj, "the story video has no address");
    } else if (helper.mediaType == VorlMediaHelper::kStoryPhoto) {
        ObjectRef image = objc::send<ObjectRef>(obj, SEL_("fetchImage:"), helper.photoView);
        image ? objc::send(obj, SEL_("saveImage:"), image) : fail(obj, "the story photo has no image");
    } else if (helper.mediaType == VorlMediaHelper::kFeedVideo) {
        // Only a feed video can be cancelled; its button is queued before the address is looked
        // up.
        objc::send(obj, SEL_("addCancelButton"));
        ObjectRef url = objc::send<ObjectRef>(obj, SEL_("fetchFeedVideoURL:"), helper.playbackItem);
        url ? objc::send(obj, SEL_("saveVideo:"), url) : fail(obj, "the feed video has no address");
    } else {
        fail(obj, "no media to save");
    }
}

// --- URL session delegate (its queue) -------------------------------------------

void didWriteData(id obj, SEL, id session, id, long, long written, long expected) {
    // Cancellation is checked on each progress report, so a press between two reports takes effect
    // at the next one.
    if (objc::self<VorlMediaHelper>(obj).canceled) objc::send(session, SEL_("invalidateAndCancel"));
    // An unknown total keeps the spinner: no fraction can be shown for it.
    if (expected <= 0) return;
    // Example: 3,000,000 written of 12,000,000 expected gives 0.25; a server that sends more than
    // it announced is held at 1.
    float fraction = static_cast<float>(written) / static_cast<float>(expected);
    if (fraction > 1) fraction = 1;
    // fraction is copied into the block, so each report queues its own main-queue update with its
    // own value.
    onMain(obj, [fraction](VorlMediaHelper& helper) {
        objc::send(helper.hud, SEL_("setMode:"), long{hud::kModeDeterminate});
        objc::send(helper.hud, SEL_("setProgress:"), static_cast<double>(fraction));
    });
}

void didFinishDownloading(id obj, SEL, id, id task, id location) {
    ObjectRef response = objc::send<ObjectRef>(task, SEL_("response"));
    // A response that is not an HTTP response ends the request as a failure.
    auto* http = objc::as<NSHTTPURLResponse>(response.get());
    // Only a final success carries the media: an error page or a redirect that went nowhere is no video.
    if (!http) return fail(obj, "no HTTP response");
    // Example: 200 or 206 goes on; 304 or 404 fails with "HTTP status 404" in the transcript.
    if (http->statusCode < 200 || http->statusCode >= 300)
        return fail(obj, "HTTP status " + std::to_string(http->statusCode));

    ObjectRef manager = vorl::newObject("NSFileManager");
    ObjectRef folders = objc::send<ObjectRef>(manager, SEL_("URLsForDirectory:inDomains:"),
                                              static_cast<unsigned long>(NSDocumentDirectory),
                                              static_cast<unsigned long>(NSUserDomainMask));
    // The copy goes into the user's first documents folder, under the server's suggested file
    // name.
    ObjectRef documents = objc::send<ObjectRef>(folders, SEL_("firstObject"));
    ObjectRef name = objc::send<ObjectRef>(response, SEL_("suggestedFilename"));
    ObjectRef copy = objc::send<ObjectRef>(documents, SEL_("URLByAppendingPathComponent:"), name);
    // Replaces any earlier copy of that name. Both names are dropped before
    // this call returns and neither is written again, so where the file system
    // cannot clone, a second name for the download (a hard link) serves as the
    // copy: nothing is read or written.
    if (copy) discard(copy);
    // The copy is made only when both ends are file URLs; otherwise the code goes on with the name
    // alone.
    if (auto *from = objc::as<NSURL>(location), *to = objc::as<NSURL>(copy.get()); from && to && from->isFile() && to->isFile())
        platform::cloneOrLinkFile(from->path(), to->path());

    // The copy's extension decides the path: "clip.mp4" is saved as a video, while "clip.mov"
    // fails as not a video.
    ObjectRef extension = objc::send<ObjectRef>(copy, SEL_("pathExtension"));
    if (copy && objc::send<bool>(obj, SEL_("isVideo:"), extension)) {
        // The download itself, not the copy, is renamed to its own name plus ".mp4", and video is
        // the URL of that renamed file, which the library request uses.
        ObjectRef fileName = objc::send<ObjectRef>(location, SEL_("lastPathComponent"));
        ObjectRef newName = objc::send<ObjectRef>(fileName, SEL_("stringByAppendingPathExtension:"), objc::str("mp4"));
        objc::send<bool>(location, SEL_("setResourceValue:forKey:error:"), newName, objc::str(NSURLNameKey), nullptr);
        ObjectRef folder = objc::send<ObjectRef>(location, SEL_("URLByDeletingLastPathComponent"));
        ObjectRef video = objc::send<ObjectRef>(folder, SEL_("URLByAppendingPathComponent:"), newName);
        // Marked before the save starts, so any later fail call for this request stays silent; the
        // outcome comes from the library's completion instead.
        objc::self<VorlMediaHelper>(obj).outcomeQueued = true;
        saveToLibrary(
            obj,
            [video] {
                objc::send<ObjectRef>(objc_getClass("PHAssetChangeRequest"),
                                      SEL_("creationRequestForAssetFromVideoAtFileURL:"), video);
            },
            // The library has its own link or copy by now; the renamed download is not left behind.
            [video] { discard(video); });
    } else {
        // The quoted name is the server's suggested one, so the transcript shows which file was
        // refused.
        fail(obj, "\"" + objc::textOf(name) + "\" is not a video");
    }
    // Once the library request is made, the copy and the download's own name are let go; the
    // renamed video stays until the library's completion discards it.
    if (copy) discard(copy);
    discard(location);
}

// Each transfer ends here, after didFinishDownloading when there was one; error is nil when the
// transfer itself succeeded.
void didComplete(id obj, SEL, id session, id, id error) {
    // A cancelled request has hidden its indicator already.
    if (error && !objc::self<VorlMediaHelper>(obj).canceled) fail(obj, "the download ended: " + describe(error));
    // Nothing uses the session any more; invalidating it lets the helper go.
    objc::send(session, SEL_("finishTasksAndInvalidate"));
}

// --- properties -----------------------------------------------------------------

bool canceled(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).canceled; }
// setMediaType: narrows the long to int32_t, so only values that fit in 32 bits come back
// unchanged from mediaType.
void setCanceled(id obj, SEL, bool value) { objc::self<VorlMediaHelper>(obj).canceled = value; }
long mediaType(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).mediaType; }
void setMediaType(id obj, SEL, long value) { objc::self<VorlMediaHelper>(obj).mediaType = static_cast<int32_t>(value); }
ObjectRef playbackItem(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).playbackItem; }
void setPlaybackItem(id obj, SEL, id value) { objc::self<VorlMediaHelper>(obj).playbackItem = value; }
ObjectRef videoView(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).videoView; }
void setVideoView(id obj, SEL, id value) { objc::self<VorlMediaHelper>(obj).videoView = value; }
ObjectRef photoView(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).photoView; }
void setPhotoView(id obj, SEL, id value) { objc::self<VorlMediaHelper>(obj).photoView = value; }
// Named hudProperty only to set it apart from the hud member; it is registered under the selector
// "hud".
ObjectRef hudProperty(id obj, SEL) { return objc::self<VorlMediaHelper>(obj).hud; }
void setHud(id obj, SEL, id value) { objc::self<VorlMediaHelper>(obj).hud = value; }

}  // namespace

// Must run before any saveMedia call, since saveMedia finds the class by name; each selector is
// bound to a function above, the three URL-session delegate callbacks included.
void vorl::defineVorlMediaHelper() {
    objc::ClassBuilder("VorlMediaHelper", "NSObject")
        .instances<VorlMediaHelper>()
        .method("initWithPhotoView:", &initWithPhotoView)
        .method("initWithVideoView:", &initWithVideoView)
        .method("initWithFeedItem:", &initWithFeedItem)
        .method("handleStoryItem", &handleStoryItem)
        .method("displayHUD", &displayHUD)
        .method("displaySuccessHUD", &displaySuccessHUD)
        .method("displayFailedHUD", &displayFailedHUD)
        .method("hudOptions:", &hudOptions)
        .method("addCancelButton", &addCancelButton)
        .method("cancelWork:", &cancelWork)
        .method("fetchVideoURL:", &fetchVideoURL)
        .method("fetchImage:", &fetchImage)
        .method("fetchFeedVideoURL:", &fetchFeedVideoURL)
        .method("isVideo:", &isVideo)
        .method("saveVideo:", &saveVideo)
        .method("saveImage:", &saveImage)
        .method("URLSession:downloadTask:didWriteData:totalBytesWritten:totalBytesExpectedToWrite:", &didWriteData)
        .method("URLSession:downloadTask:didFinishDownloadingToURL:", &didFinishDownloading)
        .method("URLSession:task:didCompleteWithError:", &didComplete)
        .method("canceled", &canceled)
        .method("setCanceled:", &setCanceled)
        .method("mediaType", &mediaType)
        .method("setMediaType:", &setMediaType)
        .method("playbackItem", &playbackItem)
        .method("setPlaybackItem:", &setPlaybackItem)
        .method("videoView", &videoView)
        .method("setVideoView:", &setVideoView)
        .method("photoView", &photoView)
        .method("setPhotoView:", &setPhotoView)
        .method("hud", &hudProperty)
        .method("setHud:", &setHud)
        .build();
}
