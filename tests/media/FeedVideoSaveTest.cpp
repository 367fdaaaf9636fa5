// Saving feed videos: the long-press recognisers, the sheet, the downloader
// and the outcome on the indicator, against a loopback server.

#include "MediaTestSupport.h"
#include "host/app/MediaScreens.h"
#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/uikit/UIGestureRecognizer.h"

using objc::ObjectRef;

namespace {

// Adds a one-call save flow on top of MediaTest's key window, sheet helpers and loopback server.
class FeedVideoSaveTest : public MediaTest {
protected:
    // A feed video enters the screen and the user saves it.
    void saveFeedVideo(const std::string& hd, const std::string& sd = "") {
        // An empty path becomes an empty address rather than a server URL, which is how the cases
        // with a missing address are built.
        ObjectRef view = host::showFeedVideo(hd.empty() ? "" : server->url(hd), sd.empty() ? "" : server->url(sd));
        // A failed ASSERT in a void helper returns only from the helper, so the calling test goes
        // on and fails on the checks that follow.
        ASSERT_TRUE(uikit::longPress(objc::as<UIView>(view.get())));
        pick("Save Media");
        // Settling waits for the download and the photo library and runs what they queued, so the
        // outcome can be read on return.
        settle();
    }
    // Gives null for objects that are not views.
    static UIView* view(const ObjectRef& obj) { return objc::as<UIView>(obj.get()); }
};

TEST_F(FeedVideoSaveTest, TheHighDefinitionAddressIsPreferred) {
    struct Case {
        const char* hd;
        const char* sd;
        const char* fetched;
    };
    // The second case leaves HD empty, so only the SD address is fetched. The server's path log
    // spans the whole loop, so only the paths added since before are compared.
    for (Case c : {Case{"/hd/clip.mp4", "/sd/clip.mp4", "/hd/clip.mp4"}, Case{"", "/sd/clip.mp4", "/sd/clip.mp4"}}) {
        std::size_t before = server->paths().size();
        saveFeedVideo(c.hd, c.sd);
        auto paths = server->paths();
        EXPECT_EQ(std::vector<std::string>(paths.begin() + static_cast<long>(before), paths.end()),
                  std::vector<std::string>{c.fetched});
        // Any sheet still up is cancelled, and the clock moves a second so the earlier indicator's
        // timed hide has passed before the next case.
        if (sheet()) pick("Cancel");
        advance(1);
    }
    // Each of the two cases saved one asset.
    EXPECT_EQ(assetCount(), 2u);
}

TEST_F(FeedVideoSaveTest, AnMP4IsRenamedSavedAsAVideoAndLeavesNoFilesBehind) {
    saveFeedVideo("/hd/clip.mp4");
    auto assets = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].kind, platform::PhotoAsset::Kind::Video);
    EXPECT_TRUE(assets[0].originalName.ends_with(".tmp.mp4"))
        << "the download's own name with \".mp4\" appended: " << assets[0].originalName;
    EXPECT_TRUE(documentsEmpty());
    EXPECT_TRUE(tmpEmpty());
    auto indicators = huds();
    ASSERT_EQ(indicators.size(), 1u);
    // One indicator goes from a spinner, to progress once the size is known, to a checkmark with a
    // Success! button.
    EXPECT_EQ(hudLines(),
              (std::vector<std::string>{"HUD \"Saving...\" (spinner) [Cancel]", "HUD \"Saving...\" (progress) [Cancel]",
                                        "HUD \"Saved\" (Checkmark.png) [Success!]"}));
    // The finished indicator is still up at 0.34 s and gone at 0.36 s, so its hide falls between
    // the two. The weak ref expiring shows nothing else holds it.
    advance(0.34);
    EXPECT_EQ(huds().size(), 1u);
    advance(0.02);
    EXPECT_TRUE(huds().empty());
    EXPECT_TRUE(indicators[0].expired()) << "the indicator and its downloader are gone";
}

TEST_F(FeedVideoSaveTest, SuccessKeepsTheButtonWhichStillHidesTheIndicator) {
    saveFeedVideo("/hd/clip.mp4");
    auto indicators = huds();
    ASSERT_EQ(indicators.size(), 1u);
    auto* hud = static_cast<ProgressHUD*>(indicators[0].lock().get());
    ASSERT_TRUE(hud->buttonShown());
    // Pressing the kept button and draining the queue hides the indicator without moving the
    // clock.
    hud->pressButton();
    platform::MainQueue::shared().drain();
    EXPECT_TRUE(huds().empty()) << "hidden before the 0.35 s";
}

// One failure case. PrintTo makes gtest print its name rather than its raw bytes.
struct Failure {
    const char* name;
    const char* hd;
    friend void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }
};

class FeedVideoFailureTest : public FeedVideoSaveTest, public ::testing::WithParamInterface<Failure> {};

// Every failure ends in one Failed line, no Saved line, no asset and no leftover file. The escape
// route must also have written nothing outside Documents.
TEST_P(FeedVideoFailureTest, EndsWithFailedAndSavesNothing) {
    saveFeedVideo(GetParam().hd);
    EXPECT_EQ(count("HUD \"Failed\""), 1u);
    EXPECT_EQ(count("HUD \"Saved\""), 0u);
    EXPECT_EQ(assetCount(), 0u);
    EXPECT_TRUE(documentsEmpty());
    EXPECT_TRUE(tmpEmpty());
    EXPECT_FALSE(
        std::filesystem::exists(platform::Containers::shared().app / "Library" / "Preferences" / "evil.plist"));
    auto indicators = huds();
    // 0.36 s is past the indicator's hide. Each weak ref expiring shows that every indicator was
    // released.
    advance(0.36);
    EXPECT_TRUE(huds().empty()) << "the indicator never stays";
    for (auto& indicator : indicators) EXPECT_TRUE(indicator.expired());
}

// The name lambda becomes each instance's suffix, for example
// Requests/FeedVideoFailureTest.EndsWithFailedAndSavesNothing/NotFound.
INSTANTIATE_TEST_SUITE_P(Requests, FeedVideoFailureTest,
                         ::testing::Values(Failure{"CapitalExtension", "/media/CLIP.MP4"},
                                           Failure{"AnotherType", "/media/clip.mov"},
                                           Failure{"NotFound", "/missing.mp4"}, Failure{"ConnectionCut", "/cut.mp4"},
                                           Failure{"RedirectWithoutLocation", "/nowhere.mp4"},
                                           Failure{"OnlyTheHeadOfAnMP4", "/head-only.mp4"},
                                           Failure{"PathInContentDisposition", "/escape.mp4"},
                                           Failure{"NoAddress", ""}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FeedVideoSaveTest, AFolderInPlaceOfThePhotoIndexIsSetAsideAndTheSaveEnds) {
    auto folder = platform::PhotoLibrary::shared().folder();
    // A directory sits where the photo index file is expected. The save must still succeed, with
    // one asset and a transcript line saying the folder was kept as index.json.corrupt.
    std::filesystem::create_directories(folder / "index.json" / "inside");
    saveFeedVideo("/hd/clip.mp4");
    EXPECT_EQ(count("HUD \"Saved\""), 1u);
    EXPECT_EQ(count("could not be read; kept as index.json.corrupt"), 1u);
    EXPECT_EQ(assetCount(), 1u);
    EXPECT_TRUE(tmpEmpty());
    EXPECT_TRUE(documentsEmpty());
}

TEST_F(FeedVideoSaveTest, AnUnknownSizeKeepsTheSpinner) {
    // The chunked route sends no length, so no progress line may appear, yet the video is still
    // saved.
    saveFeedVideo("/chunked.mp4");
    EXPECT_EQ(assetCount(), 1u);
    EXPECT_EQ(count("(progress)"), 0u);
}

TEST_F(FeedVideoSaveTest, CancelHidesAtOnceAndStopsTheTransferAtTheNextReport) {
    ObjectRef video = host::showFeedVideo(server->url("/gated.mp4"), "");
    uikit::longPress(view(video));
    pick("Save Media");
    // The first 64 KiB are reported: the indicator shows progress.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Settles in 10 ms slices for up to 10 s until a progress line shows, since the gated route
    // holds back the rest of its body.
    while (count("(progress)") == 0 && std::chrono::steady_clock::now() < deadline)
        platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
    auto indicators = huds();
    ASSERT_EQ(indicators.size(), 1u);
    // Cancel is pressed mid-transfer. Draining alone must hide the indicator, and the hide must be
    // the last HUD line.
    static_cast<ProgressHUD*>(indicators[0].lock().get())->pressButton();
    platform::MainQueue::shared().drain();
    EXPECT_TRUE(huds().empty()) << "hidden at once";
    EXPECT_EQ(hudLines().back(), "HUD hidden");

    // Opening the gate lets the rest of the body flow. Fewer bytes sent than the 64 MiB total
    // shows the transfer was stopped, and a cancel writes no Failed line.
    server->open();
    settle();
    EXPECT_LT(server->bytesSent(), 64u * 1024 * 1024) << "the transfer stopped";
    EXPECT_EQ(assetCount(), 0u);
    EXPECT_TRUE(documentsEmpty());
    EXPECT_TRUE(tmpEmpty());
    EXPECT_EQ(count("HUD \"Failed\""), 0u);
    // A second later nothing holds the cancelled indicator.
    advance(1);
    EXPECT_TRUE(indicators[0].expired());
}

TEST_F(FeedVideoSaveTest, PhotoAccessRefusedEndsWithFailed) {
    // Denied photo access must end in Failed with no asset and with tmp cleaned.
    platform::Device::shared().photoAuthorization = platform::Device::PhotoAuthorization::Denied;
    saveFeedVideo("/hd/clip.mp4");
    EXPECT_EQ(count("HUD \"Failed\""), 1u);
    EXPECT_EQ(assetCount(), 0u);
    EXPECT_TRUE(tmpEmpty());
}

// Two videos report their items, then the first is pressed. The third video reports while the
// sheet is up and decides what is fetched, so only the .mov path is requested.
TEST_F(FeedVideoSaveTest, WhatIsSavedIsTheItemReportedLastWhenSaveMediaIsPicked) {
    ObjectRef first = host::showFeedVideo(server->url("/hd/clip.mp4"), "");
    host::showFeedVideo(server->url("/sd/clip.mp4"), "");
    uikit::longPress(view(first));
    ASSERT_TRUE(sheet());
    // A third video reports its item while the sheet is up.
    host::showFeedVideo(server->url("/media/clip.mov"), "");
    pick("Save Media");
    settle();
    EXPECT_EQ(server->paths(), std::vector<std::string>{"/media/clip.mov"});
}

TEST_F(FeedVideoSaveTest, APlayerWithoutACurrentItemEmptiesTheRememberedOne) {
    ObjectRef first = host::showFeedVideo(server->url("/hd/clip.mp4"), "");
    // A player whose controller has no current item joins the window and is asked for its
    // controller. That empties the remembered item, so the save fetches nothing and fails.
    ObjectRef player = objc::makeObject(objc::requireClass("FBVideoPlayerComponentStatefulView"));
    objc::send(player, SEL_("setVideoController:"), objc::makeObject(objc::requireClass("FBVideoPlaybackController")));
    objc::send(window, SEL_("addSubview:"), player);  // the host asks it for its controller
    uikit::longPress(view(first));
    pick("Save Media");
    settle();
    EXPECT_TRUE(server->paths().empty());
    EXPECT_EQ(count("HUD \"Failed\""), 1u);
}

TEST_F(FeedVideoSaveTest, RecognisersAccumulateOnePerWindowMoveOrLayoutPass) {
    // For these classes each window move adds one long-press recogniser, so add, remove and add
    // again gives three. Each one targets the view itself with longPress:.
    for (const char* cls : {"FBVideoPlaybackContainerView", "FBFacecastViewerView"}) {
        SCOPED_TRACE(cls);
        ObjectRef v = objc::makeObject(objc::requireClass(cls));
        objc::send(window, SEL_("addSubview:"), v);
        objc::send(v, SEL_("removeFromSuperview"));
        objc::send(window, SEL_("addSubview:"), v);
        auto& recognizers = view(v)->gestureRecognizers();
        ASSERT_EQ(recognizers.size(), 3u);
        for (auto& r : recognizers) {
            auto* longPress = objc::as<UILongPressGestureRecognizer>(r.get());
            ASSERT_TRUE(longPress);
            ASSERT_EQ(longPress->targets.size(), 1u);
            EXPECT_EQ(longPress->targets[0].first.lock().get(), v.get());
            EXPECT_EQ(longPress->targets[0].second, SEL_("longPress:"));
            EXPECT_EQ(longPress->view.lock().get(), v.get());
        }
    }
    ObjectRef container = objc::makeObject(objc::requireClass("VideoContainerView"));
    objc::send(window, SEL_("addSubview:"), container);
    EXPECT_TRUE(view(container)->gestureRecognizers().empty()) << "this one gets its recognisers from its layout passes";
    // The container gets no recogniser from joining the window but one per layout pass. Four
    // passes, one of them repeated, give four.
    for (const char* pass : {"syc::", "ryc::", "nyc::", "syc::"}) {
        // Each pass gets a 10x10 rect and a nil second argument, and must return the host's
        // result, here the container itself.
        ObjectRef result = objc::send<ObjectRef>(container, sel_registerName(pass), CGRectMake(0, 0, 10, 10), nullptr);
        EXPECT_EQ(result.get(), container.get()) << "the host's result comes back";
    }
    EXPECT_EQ(view(container)->gestureRecognizers().size(), 4u);
}

TEST_F(FeedVideoSaveTest, OnlyTheBeganStateOpensTheSheet) {
    ObjectRef v = host::showFeedVideo(server->url("/hd/clip.mp4"), "");
    auto* recognizer = objc::as<UIGestureRecognizer>(view(v)->gestureRecognizers().front().get());
    // No state other than Began opens the sheet. After Began, the Changed and Ended that follow
    // add no second sheet.
    for (auto state : {uikit::kGestureChanged, uikit::kGestureEnded, uikit::kGestureCancelled, uikit::kGestureFailed}) {
        uikit::recognize(recognizer, state);
        EXPECT_EQ(sheet(), nullptr) << state;
    }
    uikit::recognize(recognizer, uikit::kGestureBegan);
    uikit::recognize(recognizer, uikit::kGestureChanged);
    uikit::recognize(recognizer, uikit::kGestureEnded);
    platform::MainQueue::shared().drain();
    ASSERT_NE(sheet(), nullptr);
    // The sheet is an action sheet with no title and the product's message. Its actions are Save
    // Media, then a cancel-styled Cancel.
    EXPECT_EQ(sheet()->preferredStyle, uikit::kAlertStyleActionSheet);
    EXPECT_EQ(sheet()->alertTitle, std::nullopt);
    EXPECT_EQ(sheet()->message, "\U0001F98A Vorl");
    ASSERT_EQ(sheet()->actions.size(), 2u);
    EXPECT_EQ(sheet()->actions[0]->title, "Save Media");
    EXPECT_EQ(sheet()->actions[1]->title, "Cancel");
    EXPECT_EQ(sheet()->actions[1]->style, uikit::kAlertActionCancel);
    EXPECT_EQ(count("presented"), 1u) << "a held press opens one sheet";
    // Cancelling starts no download and shows no indicator.
    pick("Cancel");
    settle();
    EXPECT_TRUE(server->paths().empty());
    EXPECT_TRUE(huds().empty());
}

TEST_F(FeedVideoSaveTest, WithoutAKeyWindowNothingIsShown) {
    ObjectRef v = host::showFeedVideo(server->url("/hd/clip.mp4"), "");
    // Resetting the application leaves no key window, so the press must neither throw nor present
    // anything.
    UIApplication::reset();
    EXPECT_NO_THROW(uikit::longPress(view(v)));
    EXPECT_EQ(sheet(), nullptr);
}

}  // namespace
