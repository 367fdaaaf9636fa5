/*
 * Builds the media test world. SetUp grants photo access, copies the checkmark image into the
 * device's support bundle, loads the library once per process and resets the transcript mark. It
 * then shows a Feed screen in a key window and starts a loopback server with the routes below.
 * TearDown stops the server, settles and moves the clock a second so queued work and timed hides
 * finish, then resets the process. The helpers read the sheet off the root screen, the indicators
 * off the window, and outcomes from the transcript, photo library and container folders.
 */
#include "MediaTestSupport.h"

#include <dlfcn.h>

#include <functional>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/MainQueue.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/testing/ProcessReset.h"
#include "tests/support/KeyWindow.h"

namespace fs = std::filesystem;

namespace {

// The static makes dlopen run only on the first call, and RTLD_GLOBAL exposes the library's
// symbols to later lookups. If the load fails, the static stays null and every call fails its
// assertion.
void loadLibraryOnce() {
    static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(library, nullptr) << dlerror();
}

void serveMedia(httplib::Server& s, LoopbackHttpServer& self) {
    // These routes all share one 200 KiB MP4 body, including the uppercase-extension and .mov
    // paths, so their failures in the save tests come from the address alone.
    auto video = [](const httplib::Request&, httplib::Response& r) { r.set_content(makeMP4(200 * 1024), "video/mp4"); };
    s.Get("/hd/clip.mp4", video);
    s.Get("/sd/clip.mp4", video);
    s.Get("/story/hd.mp4", video);
    s.Get("/media/CLIP.MP4", video);
    s.Get("/media/clip.mov", video);
    s.Get("/missing.mp4", [](const httplib::Request&, httplib::Response& r) {
        r.status = 404;
        r.set_content("not found", "text/plain");
    });
    // A redirect that names no place: its body is no video.
    s.Get("/nowhere.mp4", [](const httplib::Request&, httplib::Response& r) {
        r.status = 302;
        r.set_content(makeMP4(), "video/mp4");
    });
    // Starts like an MP4 and ends there.
    s.Get("/head-only.mp4", [](const httplib::Request&, httplib::Response& r) {
        // The explicit length keeps the leading zero bytes, where a plain C-string constructor
        // would stop at the first one.
        r.set_content(std::string("\0\0\0\x08"
                                  "ftyp",
                                  8),
                      "video/mp4");
    });
    s.Get("/cut.mp4", [](const httplib::Request&, httplib::Response& r) {
        // Declares 1 MiB, but returning false once offset reaches 256 KiB drops the connection, so
        // the body ends short of its stated length.
        r.set_content_provider(1024 * 1024, "video/mp4", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= 256 * 1024) return false;
            std::string piece = makeMP4(64 * 1024 - 140);
            return sink.write(piece.data(), piece.size());
        });
    });
    // A server that names a file outside the Documents folder.
    s.Get("/escape.mp4", [](const httplib::Request&, httplib::Response& r) {
        r.set_header("Content-Disposition", "attachment; filename=\"../Library/Preferences/evil.plist\"");
        r.set_content(makeMP4(), "video/mp4");
    });
    s.Get("/chunked.mp4", [](const httplib::Request&, httplib::Response& r) {
        r.set_chunked_content_provider("video/mp4", [](std::size_t offset, httplib::DataSink& sink) {
            // The body is built once. It goes out in chunks of at most 16 KiB, and done() ends the
            // chunked stream once offset passes the end.
            static const std::string body = makeMP4(100 * 1024);
            if (offset >= body.size()) {
                sink.done();
                return true;
            }
            return sink.write(body.data() + offset, std::min<std::size_t>(16 * 1024, body.size() - offset));
        });
    });
    // This route's 64 MiB body is held back after its first 64 KiB until the test opens the gate.
    s.Get("/gated.mp4", self.gatedBody(64 * 1024 * 1024, 64 * 1024));
}

}  // namespace

void MediaTest::SetUp() {
    platform::Device::shared().photoAuthorization = platform::Device::PhotoAuthorization::Authorized;
    fs::path support = platform::deviceFile("/Library/Application Support/Vorl.bundle");
    fs::create_directories(support);
    fs::copy_file(VORL_SOURCE_DIR "/examples/support/Vorl.bundle/Checkmark.png", support / "Checkmark.png");
    loadLibraryOnce();
    mark_.reset();

    root = plainScreen("Feed");
    window = showInKeyWindow(root);
    server = std::make_unique<LoopbackHttpServer>(&serveMedia);
}

void MediaTest::TearDown() {
    // The server stops first, so no request is in flight while the queue settles and the clock
    // passes the indicators' hides. Resetting the process follows, before the window and root are
    // let go.
    server.reset();
    settle();
    advance(1);
    platform::testing::resetProcess();
    window = nullptr;
    root = nullptr;
}

UIAlertController* MediaTest::sheet() const {
    return objc::as<UIAlertController>(objc::send<objc::ObjectRef>(root, SEL_("presentedViewController")).get());
}

void MediaTest::pick(const std::string& title) {
    UIAlertController* alert = sheet();
    // On no sheet the ASSERT returns from pick. The first action with a matching title is tapped,
    // and if none matches the loop falls through to FAIL.
    ASSERT_NE(alert, nullptr) << "no sheet to pick \"" << title << "\" from";
    for (auto& action : alert->actions)
        if (action->title == title) {
            uikit::tapAlertAction(alert, action.get());
            platform::MainQueue::shared().drain();
            return;
        }
    FAIL() << "the sheet has no action \"" << title << "\"";
}

void MediaTest::settle() { platform::MainQueue::shared().settle(); }
void MediaTest::advance(double seconds) { platform::MainQueue::shared().advance(seconds); }

std::size_t MediaTest::count(const std::string& text) const { return mark_.count(text); }

std::vector<std::string> MediaTest::hudLines() const {
    std::vector<std::string> out;
    for (const auto& line : mark_.lines())
        if (line.starts_with("screen: HUD")) out.push_back(line.substr(8));
    return out;
}

std::vector<objc::WeakRef<objc_object>> MediaTest::huds() const {
    std::vector<objc::WeakRef<objc_object>> found;
    // Once TearDown nulls the window, no indicators are reported.
    if (!window) return found;
    for (auto& view : window->subviews())
        if (objc::as<ProgressHUD>(view.get())) found.emplace_back(view.get());
    return found;
}

std::size_t MediaTest::assetCount() const { return platform::PhotoLibrary::shared().assets().size(); }
bool MediaTest::documentsEmpty() const { return fs::is_empty(platform::Containers::shared().documents()); }
bool MediaTest::tmpEmpty() const { return fs::is_empty(platform::Containers::shared().tmp()); }
