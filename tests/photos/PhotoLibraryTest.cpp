// The photo library: authorisation from the device, changes that add image
// and video assets to a folder with an index, and refusals that add nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/DeviceFiles.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/photos/PHPhotoLibrary.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/uikit/UIImage.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/MP4Bytes.h"

using objc::ObjectRef;
using Auth = platform::Device::PhotoAuthorization;

namespace {

// Fixture for changes sent through the PHPhotoLibrary messages. TearDown settles the main queue so
// that work queued by one test has finished before the next starts.
class PhotoLibraryTest : public TempDataRoot {
protected:
    void TearDown() override { platform::MainQueue::shared().settle(); }

    // Records what the completion handler saw. onMainThread starts as true, so a false value shows
    // the handler ran on a thread other than the test's.
    struct Outcome {
        bool success = false;
        bool errorGiven = false;
        bool onMainThread = true;
    };

    // Performs one change and waits for its completion.
    Outcome perform(std::function<void()> changes) {
        // Held by shared_ptr so the completion block keeps the outcome alive however long the
        // block lives.
        auto outcome = std::make_shared<Outcome>();
        ObjectRef library = objc::send<ObjectRef>(objc::requireClass("PHPhotoLibrary"), SEL_("sharedPhotoLibrary"));
        // The test thread's id, compared inside the handler to tell where it ran.
        auto main = std::this_thread::get_id();
        ObjectRef completion = objc::makeBlock<void(bool, id)>([outcome, main](bool success, id error) {
            outcome->success = success;
            outcome->errorGiven = error != nullptr;
            outcome->onMainThread = std::this_thread::get_id() == main;
        });
        // The outcome is read only after settle() drains the main queue, so by then the completion
        // handler has recorded its values.
        objc::send(library, SEL_("performChanges:completionHandler:"), objc::makeBlock<void()>(std::move(changes)),
                   completion);
        platform::MainQueue::shared().settle();
        return *outcome;
    }

    // The returned request is discarded; calling this outside a change block yields nil, as
    // ARequestOutsideAChangeBlockIsNothing checks.
    static void addVideo(const std::string& path) {
        objc::send<ObjectRef>(objc::requireClass("PHAssetChangeRequest"),
                              SEL_("creationRequestForAssetFromVideoAtFileURL:"), NSURL::fileURL(path));
    }
    static void addImage(id image) {
        objc::send<ObjectRef>(objc::requireClass("PHAssetChangeRequest"), SEL_("creationRequestForAssetFromImage:"),
                              image);
    }

    // Writes the bytes under root_ and returns the path as a string for NSURL::fileURL.
    std::string file(const std::string& name, const std::string& bytes) {
        auto path = root_ / name;
        writeFile(path, bytes);
        return path.string();
    }
};

// Only NotDetermined consults photoAnswerAllow. Denied and Restricted are returned as they stand,
// even when the answer would allow.
TEST_F(PhotoLibraryTest, AuthorisationIsAskedForOnlyWhileUndetermined) {
    auto& device = platform::Device::shared();
    struct Case {
        Auth before;
        bool answerAllow;
        long expected;
    };
    for (Case c :
         {Case{Auth::NotDetermined, true, photos::kAuthorized}, Case{Auth::NotDetermined, false, photos::kDenied},
          Case{Auth::Denied, true, photos::kDenied}, Case{Auth::Restricted, true, photos::kRestricted}}) {
        // The cases share the one device object, so each sets both fields before its request.
        device.photoAuthorization = c.before;
        device.photoAnswerAllow = c.answerAllow;
        // Starts at -1 and true, so a handler that never runs fails both expectations below.
        auto answered = std::make_shared<std::pair<long, bool>>(-1, true);
        auto main = std::this_thread::get_id();
        objc::send(objc::requireClass("PHPhotoLibrary"), SEL_("requestAuthorization:"),
                   objc::makeBlock<void(long)>([answered, main](long status) {
                       *answered = {status, std::this_thread::get_id() == main};
                   }));
        platform::MainQueue::shared().settle();
        EXPECT_EQ(answered->first, c.expected);
        EXPECT_FALSE(answered->second) << "the handler runs on the library's queue";
        // Once the request has settled, authorizationStatus reports the same value the handler
        // received.
        EXPECT_EQ(objc::send<long>(objc::requireClass("PHPhotoLibrary"), SEL_("authorizationStatus")), c.expected);
    }
}

TEST_F(PhotoLibraryTest, AVideoAndAnImageAreCopiedIntoTheLibrary) {
    platform::Device::shared().photoAuthorization = Auth::Authorized;
    std::string video = file("clip.mp4", makeMP4());
    auto image = UIImage::filled(3, 2, 0xFF0000FF);
    // Both requests sit in one change block and yield two assets in request order: the video, then
    // the image.
    Outcome outcome = perform([&] {
        addVideo(video);
        addImage(image.get());
    });
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.errorGiven);
    // The completion runs on the library's queue, not the test thread.
    EXPECT_FALSE(outcome.onMainThread);

    auto assets = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].kind, platform::PhotoAsset::Kind::Video);
    EXPECT_EQ(assets[0].originalName, "clip.mp4");
    EXPECT_EQ(readFile(platform::PhotoLibrary::shared().folder() / assets[0].file), makeMP4());
    EXPECT_TRUE(std::filesystem::exists(video)) << "the library copies; the source stays";
    EXPECT_EQ(assets[1].kind, platform::PhotoAsset::Kind::Photo);
    // The stored image decodes back with the same width and identical pixels.
    auto stored = UIImage::fromFile(platform::PhotoLibrary::shared().folder() / assets[1].file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 3);
    EXPECT_EQ(*stored->rgba, *image->rgba);
    EXPECT_NE(assets[0].identifier, assets[1].identifier);
}

TEST_F(PhotoLibraryTest, ARefusedChangeAddsNothing) {
    struct Case {
        const char* name;
        Auth authorization;
        std::string bytes;  // of the video file; empty: no file at all
    };
    for (const Case& c :
         {Case{"not an MP4", Auth::Authorized, "<html>not a video</html>"}, Case{"missing file", Auth::Authorized, ""},
          Case{"access denied", Auth::Denied, makeMP4()}, Case{"access restricted", Auth::Restricted, makeMP4()}}) {
        SCOPED_TRACE(c.name);
        platform::Device::shared().photoAuthorization = c.authorization;
        // Empty bytes select nothing.mp4, which is never written, giving the missing-file case.
        std::string path = c.bytes.empty() ? (root_ / "nothing.mp4").string() : file("video.mp4", c.bytes);
        Outcome outcome = perform([&] { addVideo(path); });
        EXPECT_FALSE(outcome.success);
        EXPECT_TRUE(outcome.errorGiven);
        // Checked after every case, so no earlier refused case added an asset either.
        EXPECT_TRUE(platform::PhotoLibrary::shared().assets().empty());
    }
}

TEST_F(PhotoLibraryTest, AChangeWhileUndeterminedAsksFirst) {
    // Only the answer is set; the change has to obtain authorization and leave Authorized recorded
    // on the device.
    platform::Device::shared().photoAnswerAllow = true;
    std::string video = file("clip.mp4", makeMP4());
    EXPECT_TRUE(perform([&] { addVideo(video); }).success);
    EXPECT_EQ(platform::Device::shared().photoAuthorization, Auth::Authorized);
}

TEST_F(PhotoLibraryTest, AChangeThatThrowsStillCompletesWithAnError) {
    platform::Device::shared().photoAuthorization = Auth::Authorized;
    // The exception thrown in the change block becomes a failed completion with an error, and a
    // later change on the same queue still succeeds.
    Outcome outcome = perform([] { throw std::runtime_error("the change block failed"); });
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.errorGiven) << "the completion ran";
    EXPECT_TRUE(perform([&] { addVideo(file("clip.mp4", makeMP4())); }).success) << "the queue goes on";
}

// Work still queued when the process exits may ask for the shared library
// after static objects are destroyed; it must still be there and answer. The
// handler says what it found and ends the process itself with status 0: the
// test's own exit uses another status, so 0 means the handler ran.
void askForTheLibraryAtExit() {
    // Asks for both shared objects from inside an exit handler.
    ObjectRef library = objc::send<ObjectRef>(objc::requireClass("PHPhotoLibrary"), SEL_("sharedPhotoLibrary"));
    ObjectRef files = objc::send<ObjectRef>(objc::requireClass("NSFileManager"), SEL_("defaultManager"));
    // Alive only if both objects are still instances of their own classes.
    bool alive = objc::send<bool>(library, SEL_("isKindOfClass:"), objc::requireClass("PHPhotoLibrary")) &&
                 objc::send<bool>(files, SEL_("isKindOfClass:"), objc::requireClass("NSFileManager"));
    // A null object prints as nil rather than being dereferenced.
    auto className = [](id obj) { return obj ? class_getName(object_getClass(obj)) : "nil"; };
    std::fprintf(stderr, "at exit: %s and %s %s\n", className(library.get()), className(files.get()),
                 alive ? "answer" : "are gone");
    // _Exit ends the process at once, without further handlers; 0 says both objects answered and 3
    // says they did not.
    std::_Exit(alive ? 0 : 3);
}

TEST_F(PhotoLibraryTest, TheSharedObjectsOutliveTheProcessesStaticObjects) {
    // A fresh process, in which nothing has made the shared objects yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's std::exit(1) runs the handler, which must end the process with code 0 and print
    // the expected line.
    EXPECT_EXIT(
        {
            // Registered before the shared objects exist, so it runs after their static storage would be destroyed.
            std::atexit(&askForTheLibraryAtExit);
            objc::send<ObjectRef>(objc::requireClass("PHPhotoLibrary"), SEL_("sharedPhotoLibrary"));
            objc::send<ObjectRef>(objc::requireClass("NSFileManager"), SEL_("defaultManager"));
            std::exit(1);
        },
        ::testing::ExitedWithCode(0), "at exit: PHPhotoLibrary and NSFileManager answer");
}

TEST_F(PhotoLibraryTest, ARequestOutsideAChangeBlockIsNothing) {
    // Outside a performChanges block, a creation request returns nil.
    EXPECT_EQ(objc::send<ObjectRef>(objc::requireClass("PHAssetChangeRequest"),
                                    SEL_("creationRequestForAssetFromImage:"), UIImage::filled(1, 1, 0)),
              nullptr);
}

TEST_F(PhotoLibraryTest, ImagesDecodeFromDataAndByDevicePath) {
    auto image = UIImage::filled(4, 4, 0x00FF00FF);
    std::string png = image->encodePNG();
    // imageNamed: takes the device path, which deviceFile maps to the file written here.
    writeFile(platform::deviceFile("/Library/Application Support/Test.bundle/Dot.png"), png);
    ObjectRef named = objc::send<ObjectRef>(UIImage::cls(), SEL_("imageNamed:"),
                                            objc::str("/Library/Application Support/Test.bundle/Dot.png"));
    ASSERT_TRUE(named);
    EXPECT_EQ(*static_cast<UIImage*>(named.get())->rgba, *image->rgba);
    // Returns a new image with rendering mode 1, while the receiver keeps mode 0.
    ObjectRef original = objc::send<ObjectRef>(named, SEL_("imageWithRenderingMode:"), 1L);
    EXPECT_EQ(objc::send<long>(original, SEL_("renderingMode")), 1);
    EXPECT_EQ(objc::send<long>(named, SEL_("renderingMode")), 0) << "a new image; the old one is unchanged";
    // A missing file and undecodable bytes both give nil rather than an empty image.
    EXPECT_EQ(objc::send<ObjectRef>(UIImage::cls(), SEL_("imageNamed:"), objc::str("/Library/Nothing.png")), nullptr);
    EXPECT_EQ(UIImage::decode(reinterpret_cast<const uint8_t*>("not an image"), 12), nullptr);
}

}  // namespace

namespace {

TEST_F(PhotoLibraryTest, AnIndexWithEntriesOfTheWrongShapeKeepsOnlyTheSoundOnes) {
    platform::Device::shared().photoAuthorization = Auth::Authorized;
    auto folder = platform::PhotoLibrary::shared().folder();
    // Only the first entry and the Y entry survive. The numeric id, the path leaving the folder
    // and the bare string are all dropped.
    writeFile(folder / "index.json", R"([
        {"id": "IMG_0007", "kind": "video", "file": "IMG_0007.mp4", "original": "a.mp4", "created": 1},
        {"id": 5, "kind": "photo", "file": "IMG_0008.png"},
        {"id": "X", "kind": "photo", "file": "../../outside.png"},
        {"id": "Y", "kind": "photo", "file": "Y.png", "created": "yesterday"},
        "not an entry"
    ])");
    // Only the two kept entries have files in the folder.
    writeFile(folder / "IMG_0007.mp4", makeMP4());
    writeFile(folder / "Y.png", "a picture");
    auto assets = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets[0].identifier, "IMG_0007");
    EXPECT_EQ(assets[1].identifier, "Y");
    // A created value of the wrong type gives 0.0, and the entry is kept rather than dropped.
    EXPECT_EQ(assets[1].creationDate, 0.0);

    Outcome outcome = perform([&] { addVideo(file("clip.mp4", makeMP4())); });
    EXPECT_TRUE(outcome.success);
    auto after = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(after.size(), 3u);
    // The next number follows IMG_0007, the highest kept IMG_ identifier; the dropped IMG_0008
    // entry does not reserve its name.
    EXPECT_EQ(after.back().identifier, "IMG_0008") << "numbered after the highest sound one";
}

}  // namespace
