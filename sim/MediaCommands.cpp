// Commands for the host's media: feed videos and story media entering the
// screen, the long press on a video, the story header's more button, and the
// photo library's count.

#include <charconv>
#include <filesystem>

#include "AppScreens.h"
#include "Commands.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "Session.h"
#include "host/app/HostApp.h"
#include "host/app/MediaScreens.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIViewController.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

// The video view that entered the screen last.
objc::ObjectRef& lastVideoView() {
    // Allocated and never destroyed, so no exit-time destructor runs on the stored reference.
    static auto* view = new objc::ObjectRef;
    return *view;
}

// The product's support folder, installed on the device as its package would
// be, before any media can be saved.
void installSupportFolder() {
    fs::path target = platform::deviceFile("/Library/Application Support/Vorl.bundle");
    std::error_code ec;
    // Errors go to ec and are ignored, so a missing examples folder leaves the support folder
    // absent or partial without stopping the command.
    fs::create_directories(target, ec);
    // overwrite_existing refreshes the files on every call, so changes in the examples reach the
    // device.
    fs::copy(examplesFolder() / "support" / "Vorl.bundle", target,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

void requireLaunched(Session& session) {
    if (!session.app().launched()) throw CommandError("the app has not been launched");
    // Every media command comes through here, so the support folder is copied again each time.
    installSupportFolder();
}

// Story media plays, and the header's more button is, only in a story viewer the user opened.
void requireStoryOpen(Session& session) {
    requireLaunched(session);
    // The viewer class is looked up by name at run time. When it does not exist, viewer is null,
    // no screen matches, and the command fails.
    Class viewer = objc_getClass("FBSnacksBucketViewController");
    for (UIViewController* screen : appScreens())
        if (viewer && class_isSubclassOf(object_getClass(screen), viewer)) return;
    throw CommandError("no story is open (open story \"<owner>\" first)");
}

void feedVideo(Session& session, const Args& args) {
    args.requireBetween(1, 2);
    requireLaunched(session);
    std::string hd = session.text(args[0]);
    // The SD address is optional; an empty string is passed when it is absent.
    std::string sd = args.size() > 1 ? session.text(args[1]) : std::string();
    // Each feed video replaces the stored view, so long-press video always acts on the most recent
    // one.
    lastVideoView() = host::showFeedVideo(hd, sd);
}

void longPressVideo(Session& session, const Args& args) {
    args.require(0);
    requireLaunched(session);
    // Null when no video has entered the screen or the stored object is not a view.
    auto* view = objc::as<UIView>(lastVideoView().get());
    if (!view) throw CommandError("no video has entered the screen (use feed video first)");
    if (!uikit::longPress(view)) throw CommandError("the video view has no long-press recogniser");
}

void storyPhoto(Session& session, const Args& args) {
    args.require(0);
    requireStoryOpen(session);
    // The photo always comes from media/story.png in the examples folder, not from an argument.
    auto image = UIImage::fromFile(examplesFolder() / "media" / "story.png");
    if (!image) throw CommandError("the example story photo cannot be read");
    host::playStoryPhoto(image.get());
}

void storyVideo(Session& session, const Args& args) {
    args.require(1);
    requireStoryOpen(session);
    host::playStoryVideo(session.text(args[0]));
}

void storyMore(Session& session, const Args& args) {
    args.require(0);
    requireStoryOpen(session);
    host::tapStoryMore();
}

void expectPhotos(Session&, const Args& args) {
    args.require(1);
    const std::string& word = args.word(0, "a number of assets");
    std::size_t want = 0;
    // from_chars into an unsigned value accepts no sign or leading spaces, so "-1", " 3" and "3x"
    // are rejected. For example, "12" parses with end at the string's end and want set to 12.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), want);
    if (word.empty() || ec != std::errc() || end != word.data() + word.size())
        throw CommandError("expect photos takes a number of assets, 0 or more");
    auto assets = platform::PhotoLibrary::shared().assets();
    // Compares the exact count of assets in the shared photo library; more or fewer both fail.
    if (assets.size() != want)
        throw ExpectationFailed("expected " + std::to_string(want) + " assets in the photo library, found " +
                                std::to_string(assets.size()));
}

CommandRegistration feedVideoCommand("feed video", "\"<hd-address>\" [\"<sd-address>\"]",
                                     "a feed video with these addresses enters the news feed", &feedVideo);
CommandRegistration longPressCommand("long-press video", "",
                                     "long-presses (began, then ended) the video that entered the screen last",
                                     &longPressVideo);
CommandRegistration storyPhotoCommand("story photo", "", "a story photo starts playing in the open story viewer",
                                      &storyPhoto);
CommandRegistration storyVideoCommand("story video", "\"<address>\"",
                                      "a story video starts playing in the open story viewer", &storyVideo);
CommandRegistration storyMoreCommand("story more", "", "taps the more button of the open story's header", &storyMore);
CommandRegistration expectPhotosCommand("expect photos", "<n>", "checks the number of assets in the photo library",
                                        &expectPhotos);

}  // namespace
}  // namespace sim
