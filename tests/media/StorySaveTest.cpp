// Saving story media from the story header's sheet, and the host's own menu
// behind "Facebook Options".

#include "MediaTestSupport.h"
#include "host/app/MediaScreens.h"
#include "platform/foundation/NSString.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/uikit/UIImage.h"

using objc::ObjectRef;

namespace {

// Subclasses of the two story views: neither counts as a story photo or video.
objc::ClassRegistration photoSubclass("FBSnacksPhotoView", [] {
    // The subclass adds nothing of its own, so any difference in handling comes from its class
    // alone.
    objc::ClassBuilder("TestSnacksPhotoSubview", "FBSnacksPhotoView").build();
});
objc::ClassRegistration videoSubclass("FBSnacksNewVideoView", [] {
    objc::ClassBuilder("TestSnacksVideoSubview", "FBSnacksNewVideoView").build();
});

class StorySaveTest : public MediaTest {
protected:
    // Opens the story header's menu through the host, picks Save Media and waits for the outcome.
    void saveStory() {
        host::tapStoryMore();
        pick("Save Media");
        settle();
    }
};

TEST_F(StorySaveTest, AStoryPhotoIsSavedAsAPhoto) {
    // An 8x6 image filled with one colour. The saved file must decode to the same pixels.
    auto image = UIImage::filled(8, 6, 0x3366CCFF);
    host::playStoryPhoto(image.get());
    saveStory();
    auto assets = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].kind, platform::PhotoAsset::Kind::Photo);
    EXPECT_EQ(*UIImage::fromFile(platform::PhotoLibrary::shared().folder() / assets[0].file)->rgba, *image->rgba);
    EXPECT_EQ(hudLines(), (std::vector<std::string>{"HUD \"Saving...\" (spinner)", "HUD \"Saved\" (Checkmark.png)"}))
        << "a story indicator has no button: \"Success!\" has no action";
    advance(0.36);
    EXPECT_TRUE(huds().empty());
}

TEST_F(StorySaveTest, AStoryVideoIsDownloadedFromItsHighDefinitionAddress) {
    host::playStoryVideo(server->url("/story/hd.mp4"));
    saveStory();
    EXPECT_EQ(server->paths(), std::vector<std::string>{"/story/hd.mp4"});
    auto assets = platform::PhotoLibrary::shared().assets();
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].kind, platform::PhotoAsset::Kind::Video);
    EXPECT_EQ(count("[Cancel]"), 0u) << "only feed videos can be cancelled";
}

TEST_F(StorySaveTest, TheMediaSavedIsTheOneThatStartedPlayingLast) {
    // The video plays, the menu opens, and then a photo starts. The photo, played last, is saved
    // even though the sheet opened while the video was current, so nothing is fetched.
    host::playStoryVideo(server->url("/story/hd.mp4"));
    host::tapStoryMore();
    host::playStoryPhoto(UIImage::filled(2, 2, 0xFFFFFFFF).get());
    pick("Save Media");
    settle();
    EXPECT_TRUE(server->paths().empty());
    ASSERT_EQ(assetCount(), 1u);
    EXPECT_EQ(platform::PhotoLibrary::shared().assets()[0].kind, platform::PhotoAsset::Kind::Photo);
}

TEST_F(StorySaveTest, ViewsOfOtherClassesAreNeitherPhotoNorVideo) {
    for (const char* cls : {"TestSnacksPhotoSubview", "TestSnacksVideoSubview", "UIView"}) {
        SCOPED_TRACE(cls);
        // The Failed count is taken per class because the transcript spans the loop. The 0.36 s
        // advance clears each indicator before the next class.
        std::size_t failedBefore = count("HUD \"Failed\"");
        host::playStoryMedia(objc::makeObject(objc::requireClass(cls)));
        saveStory();
        EXPECT_EQ(count("HUD \"Failed\""), failedBefore + 1);
        advance(0.36);
    }
    EXPECT_EQ(assetCount(), 0u);
    EXPECT_TRUE(server->paths().empty());
    EXPECT_TRUE(huds().empty());
}

TEST_F(StorySaveTest, FacebookOptionsRunsTheHostsMenuOnTheSameHeader) {
    // A separate header component whose didTapMore is intercepted to show the sheet, with a third
    // action that leads to the host's menu.
    ObjectRef other = objc::makeObject(objc::requireClass("FBSnacksHeaderDefaultComponent"));
    objc::send(other, SEL_("setStoryOwner:"), objc::str("Ada"));
    objc::send(other, SEL_("didTapMore"));
    EXPECT_EQ(count("host: -[FBSnacksHeaderDefaultComponent didTapMore]"), 0u) << "the sheet replaces the host's menu";
    ASSERT_TRUE(sheet());
    std::vector<std::string> titles;
    for (auto& action : sheet()->actions) titles.push_back(action->title.value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"Save Media", "Facebook Options", "Cancel"}));
    EXPECT_EQ(sheet()->message, "\U0001F98A Vorl");

    // Picking the extra action forwards didTapMore to the host once, and the host's menu opens for
    // the same header's owner.
    pick("Facebook Options");
    EXPECT_EQ(count("host: -[FBSnacksHeaderDefaultComponent didTapMore]"), 1u);
    EXPECT_EQ(count("host: story menu for Ada"), 1u);

    // A second tap followed by Cancel forwards nothing more and leaves no indicator.
    objc::send(other, SEL_("didTapMore"));
    pick("Cancel");
    settle();
    EXPECT_EQ(count("host: -[FBSnacksHeaderDefaultComponent didTapMore]"), 1u);
    EXPECT_TRUE(huds().empty());
}

// The header is released before the action is picked, so the host's menu must not run for it.
TEST_F(StorySaveTest, AHeaderThatIsGoneReceivesNothing) {
    {
        ObjectRef header = objc::makeObject(objc::requireClass("FBSnacksHeaderDefaultComponent"));
        objc::send(header, SEL_("didTapMore"));
    }
    pick("Facebook Options");
    EXPECT_EQ(count("story menu"), 0u);
}

}  // namespace
