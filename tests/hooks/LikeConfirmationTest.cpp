/*
 * Tests the like-confirmation hook on the host's buttons controller. With the likeConfirmation
 * switch off, taps and gestures reach the host directly, seen as host lines in the transcript.
 * With it on, a like tap presents an action sheet on the top-most screen, and only Yes forwards
 * the original tap argument. Each test gets a fresh controller and tap argument; helpers find the
 * presented sheet, tap an action by title and drain, and count forwarded likes. Cases cover
 * cancel, the switch turning off while the sheet is up, a released controller, no screen, and the
 * pad popover anchor.
 */
#include "HooksTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIAlertController.h"

using objc::ObjectRef;

namespace {

class LikeConfirmationTest : public HooksTest {
protected:
    // The base SetUp runs first, so the library and its clean state are in place before the host
    // object is made.
    void SetUp() override {
        HooksTest::SetUp();
        buttons = hostObject("FBUFIButtonsComponentController");
        tap = objc::str("like button");
    }
    void tapLike() { objc::send(buttons, SEL_("didTapLike:"), tap); }
    // Gives null when no alert is presented, which several tests check with EXPECT_FALSE.
    static UIAlertController* sheetOn(id vc) {
        return objc::as<UIAlertController>(objc::send<ObjectRef>(vc, SEL_("presentedViewController")).get());
    }
    // Taps each action whose title matches, then drains so work queued by the action is done
    // before the test counts likes.
    static void answer(UIAlertController* sheet, const std::string& title) {
        for (auto& action : sheet->actions)
            if (action->title == title) uikit::tapAlertAction(sheet, action.get());
        drain();
    }
    // Counts the host's log line for its own like handler, so only taps that reached the host are
    // counted.
    std::size_t likesSent() const { return count("host: -[FBUFIButtonsComponentController didTapLike:]"); }

    ObjectRef buttons, tap;
};

TEST_F(LikeConfirmationTest, WithTheSwitchOffALikeTapGoesStraightToTheHost) {
    auto root = showRoot();
    tapLike();
    EXPECT_EQ(likesSent(), 1u);
    EXPECT_EQ(objc::send<ObjectRef>(buttons, SEL_("lastLikeTap")).get(), tap.get());
    EXPECT_FALSE(sheetOn(root));
}

TEST_F(LikeConfirmationTest, TheOtherButtonsAndGesturesPassThroughUnconfirmed) {
    auto root = showRoot();
    ObjectRef recognizer = objc::makeObject(objc::requireClass("NSObject"));
    // In both switch states, the transcript added after before must be exactly the host's own
    // lines, so none of these calls is intercepted.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "confirmation on" : "confirmation off");
        setSwitch("likeConfirmation", on);
        std::size_t before = transcript().size();
        objc::send(buttons, SEL_("didTapMessage:"), tap);
        objc::send(buttons, SEL_("didTapShare:"), tap);
        objc::send(buttons, SEL_("didTapComment:"), tap);
        // The long press returns the host's bool, which must come back through unchanged.
        EXPECT_TRUE(objc::send<bool>(buttons, SEL_("didLongPressLike:context:"), tap, recognizer))
            << "the host's result";
        objc::send(buttons, SEL_("didTouchDownLike"));
        drain();
        auto lines = transcript();
        std::vector<std::string> added(lines.begin() + static_cast<long>(before), lines.end());
        EXPECT_EQ(added, (std::vector<std::string>{
                             "host: -[FBUFIButtonsComponentController didTapMessage:]",
                             "host: message composer opened (\"like button\")",
                             "host: -[FBUFIButtonsComponentController didTapShare:]",
                             "host: share sheet opened (\"like button\")",
                             "host: -[FBUFIButtonsComponentController didTapComment:]",
                             "host: comments opened (\"like button\")",
                             "host: -[FBUFIButtonsComponentController didLongPressLike:context:]",
                             "host: reactions shown (\"like button\", NSObject)",
                             "host: -[FBUFIButtonsComponentController didTouchDownLike]",
                         }));
        EXPECT_FALSE(sheetOn(root));
    }
}

// The sheet has a title, no message and two actions; Yes carries a handler, and Cancel has none,
// so cancelling runs no code.
TEST_F(LikeConfirmationTest, ATapAsksFirstAndYesSendsTheTapsOwnArgument) {
    auto root = showRoot();
    setSwitch("likeConfirmation", true);
    tapLike();
    drain();
    EXPECT_EQ(likesSent(), 0u) << "nothing is sent while the sheet is up";

    UIAlertController* sheet = sheetOn(root);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->alertTitle, "Confirm Like/Unlike Request?");
    EXPECT_FALSE(sheet->message);
    EXPECT_EQ(sheet->preferredStyle, 0);
    ASSERT_EQ(sheet->actions.size(), 2u);
    EXPECT_EQ(sheet->actions[0]->title, "Yes");
    EXPECT_EQ(sheet->actions[0]->style, 0);
    EXPECT_EQ(sheet->actions[1]->title, "Cancel");
    EXPECT_EQ(sheet->actions[1]->style, 1);
    EXPECT_FALSE(sheet->actions[1]->handler);

    // The test drops its own reference to the tap argument; the weak reference shows the sheet
    // keeps it alive, and Yes forwards that same object.
    objc::WeakRef<objc_object> tapWatch(tap.get());
    tap = nullptr;
    EXPECT_TRUE(tapWatch.lock()) << "the sheet keeps the tap's argument";
    answer(sheet, "Yes");
    EXPECT_EQ(likesSent(), 1u);
    EXPECT_EQ(objc::send<ObjectRef>(buttons, SEL_("lastLikeTap")).get(), tapWatch.lock().get());
    EXPECT_FALSE(sheetOn(root)) << "no second sheet";
}

TEST_F(LikeConfirmationTest, CancelSendsNothing) {
    auto root = showRoot();
    setSwitch("likeConfirmation", true);
    tapLike();
    answer(sheetOn(root), "Cancel");
    EXPECT_EQ(likesSent(), 0u);
    EXPECT_FALSE(sheetOn(root));
}

// Yes forwards the like whatever the switch reads when the sheet is answered.
TEST_F(LikeConfirmationTest, YesStillSendsWhenTheSwitchWentOffMeanwhile) {
    auto root = showRoot();
    setSwitch("likeConfirmation", true);
    tapLike();
    setSwitch("likeConfirmation", false);
    answer(sheetOn(root), "Yes");
    EXPECT_EQ(likesSent(), 1u);
}

TEST_F(LikeConfirmationTest, YesSendsNothingToButtonsThatAreGone) {
    auto root = showRoot();
    setSwitch("likeConfirmation", true);
    tapLike();
    // The sheet holds the buttons only weakly; once the test releases them, Yes finds nothing to
    // send to.
    objc::WeakRef<objc_object> buttonsWatch(buttons.get());
    buttons = nullptr;
    ASSERT_FALSE(buttonsWatch.lock()) << "the sheet does not keep the buttons";
    answer(sheetOn(root), "Yes");
    EXPECT_EQ(likesSent(), 0u);
}

// No showRoot, so there is no screen: no sheet is presented and no like is sent.
TEST_F(LikeConfirmationTest, WithoutAScreenToPresentOnTheTapDoesNothing) {
    setSwitch("likeConfirmation", true);
    tapLike();
    drain();
    EXPECT_EQ(likesSent(), 0u);
    EXPECT_EQ(count("screen: presented"), 0u);
}

TEST_F(LikeConfirmationTest, TheSheetGoesOnTheTopMostScreen) {
    auto root = showRoot();
    ObjectRef story = objc::makeObject(objc::requireClass("UIViewController"));
    // A second controller is presented over the root without animation, so it is the top-most
    // screen and receives the sheet.
    objc::send(root, SEL_("presentViewController:animated:completion:"), story, false, nullptr);
    setSwitch("likeConfirmation", true);
    tapLike();
    EXPECT_NE(sheetOn(story), nullptr);
}

// On the pad the sheet is a popover whose source is the sheet's own view, with a zero-sized rect
// at that view's center and arrow directions set to 0.
TEST_F(LikeConfirmationTest, OnThePadTheSheetIsAnchoredToItsOwnView) {
    platform::Device::shared().idiom = platform::Device::Idiom::Pad;
    auto root = showRoot();
    setSwitch("likeConfirmation", true);
    tapLike();
    UIAlertController* sheet = sheetOn(root);
    ASSERT_NE(sheet, nullptr) << "an unanchored action sheet would have been refused";
    UIPopoverPresentationController* popover = sheet->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->sourceView.get(), sheet->view.get());
    CGRect bounds = sheet->view->bounds();
    EXPECT_EQ(popover->sourceRect, CGRectMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds), 0, 0));
    EXPECT_EQ(popover->permittedArrowDirections, 0UL);
    answer(sheet, "Yes");
    EXPECT_EQ(likesSent(), 1u);
}

}  // namespace
