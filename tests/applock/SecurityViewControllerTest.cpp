// The cover: its look, its button and its layout, and what one attempt does to it.

#include "AppLockTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIVisualEffectView.h"

namespace {

// Whether the last cover to leave the screen left with animation.
std::optional<bool> lastCoverLeftAnimated;
// Holds the original viewWillDisappear: implementation, filled in by MSHookMessageEx; the
// replacement records the animated flag and then forwards, so the cover's own code still runs.
void (*coverWillDisappear)(id, SEL, bool) = nullptr;
void recordCoverWillDisappear(id self, SEL cmd, bool animated) {
    lastCoverLeftAnimated = animated;
    coverWillDisappear(self, cmd, animated);
}

void expectFrame(const CGRect& actual, const CGRect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

class SecurityViewControllerTest : public AppLockTest {
protected:
    void SetUp() override {
        AppLockTest::SetUp();
        // Hooked once per process, because the class lives across tests; only the recorded flag is
        // cleared before each test.
        static bool hooked = [] {
            MSHookMessageEx(objc::requireClass("SecurityViewController"), SEL_("viewWillDisappear:"),
                            &recordCoverWillDisappear, &coverWillDisappear);
            return true;
        }();
        (void)hooked;
        lastCoverLeftAnimated.reset();
    }

    static objc::ObjectRef newCover() { return objc::makeObject(objc::requireClass("SecurityViewController")); }

    // A cover presented over full screen on a plain root, as the app lock does, without asking.
    objc::ObjectRef presentCover() {
        objc::ObjectRef root = showRoot();
        objc::ObjectRef cover = newCover();
        objc::send(cover, SEL_("setModalPresentationStyle:"), 5L);
        objc::send(root, SEL_("presentViewController:animated:completion:"), cover, false, static_cast<id>(nullptr));
        // Draining runs the presentation at once, so the cover is on screen when this returns.
        platform::MainQueue::shared().drain();
        return cover;
    }

    static UIView* viewOf(id cover) { return objc::as<UIView>(objc::send<objc::ObjectRef>(cover, SEL_("view")).get()); }
    static UIButton* buttonOf(id cover) {
        return objc::as<UIButton>(objc::send<objc::ObjectRef>(cover, SEL_("privacyButton")).get());
    }
};

// With reduced transparency the view is opaque black (alpha 1, red + green + blue = 0) with the
// button as its only subview; otherwise the background is clear and a dark blur that fills the
// bounds lies beneath the button.
TEST_F(SecurityViewControllerTest, TheCoverIsADarkBlurOrPlainBlackWhenTransparencyIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce transparency" : "blur");
        platform::Device::shared().reduceTransparency = reduced;
        objc::ObjectRef cover = newCover();
        UIView* view = viewOf(cover);
        ASSERT_NE(view, nullptr);
        auto* background = objc::as<UIColor>(view->backgroundColor().get());
        ASSERT_NE(background, nullptr);
        UIVisualEffectView* blur = nullptr;
        for (auto& sub : view->subviews())
            if (auto* effectView = objc::as<UIVisualEffectView>(sub.get())) blur = effectView;
        if (reduced) {
            EXPECT_EQ(blur, nullptr);
            EXPECT_EQ(background->alpha, 1);
            EXPECT_EQ(background->red + background->green + background->blue, 0);
            EXPECT_EQ(view->subviews().size(), 1u) << "the button alone";
        } else {
            ASSERT_NE(blur, nullptr);
            EXPECT_EQ(background->alpha, 0) << "clear";
            EXPECT_FALSE(view->isOpaque());
            auto* effect = objc::as<UIBlurEffect>(blur->effect.get());
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->style, UIBlurEffectStyleDark);
            EXPECT_EQ(blur->autoresizingMask(), 18u);
            EXPECT_EQ(blur->frame(), view->bounds());
            ASSERT_EQ(view->subviews().size(), 2u);
            EXPECT_EQ(view->subviews()[0].get(), blur) << "the button lies above the blur";
        }
        // In both cases the button is the last subview, so it is drawn above everything else.
        EXPECT_EQ(view->subviews().back().get(), buttonOf(cover));
    }
}

TEST_F(SecurityViewControllerTest, TheButtonAsksWhenTapped) {
    objc::ObjectRef cover = newCover();
    UIButton* button = buttonOf(cover);
    ASSERT_NE(button, nullptr);
    // A second call returns the same button, so the getter does not build a new one each time.
    EXPECT_EQ(button, buttonOf(cover)) << "made once";
    ASSERT_NE(button->titleFor(0), nullptr);
    EXPECT_EQ(*button->titleFor(0), "Authenticate");
    EXPECT_FALSE(objc::send<bool>(button, SEL_("translatesAutoresizingMaskIntoConstraints")));
    button->userTap();
    EXPECT_EQ(count("localauth: prompt \"Authenticate to access Vorl For Facebook\""), 1u);
}

// The button is full width, 0.66 of the load-time height, and centred vertically; its height stays
// fixed when the view is resized. E.g. with a load height of 100, the button is 66 high at y 17,
// and after the resize to 600x400 it is 66 high at y = (400 - 66) / 2 = 167.
TEST_F(SecurityViewControllerTest, TheButtonKeepsItsLoadTimeHeightWhenTheViewIsResized) {
    objc::ObjectRef cover = presentCover();
    UIView* view = viewOf(cover);
    UIButton* button = buttonOf(cover);
    view->layoutIfNeeded();
    const CGRect loaded = view->bounds();
    const double height = 0.66 * loaded.size.height;
    expectFrame(button->frame(), CGRectMake(0, (loaded.size.height - height) / 2, loaded.size.width, height));

    objc::send(view, SEL_("setFrame:"), CGRectMake(0, 0, 600, 400));
    view->layoutIfNeeded();
    expectFrame(button->frame(), CGRectMake(0, (400 - height) / 2, 600, height));
}

// A cancelled attempt leaves the cover up, and viewWillDisappear: never runs; a successful tap
// removes it with animation.
TEST_F(SecurityViewControllerTest, SuccessDismissesTheCoverWithAnimationAndAFailureLeavesIt) {
    objc::ObjectRef cover = presentCover();
    platform::Device::shared().set("auth-answer", "cancel");
    objc::send(cover, SEL_("displayAuth"));
    wait(1);
    EXPECT_EQ(coversShown(), 1);
    EXPECT_FALSE(lastCoverLeftAnimated.has_value());

    platform::Device::shared().set("auth-answer", "success");
    buttonOf(cover)->userTap();
    wait(1);
    EXPECT_EQ(coversShown(), 0);
    EXPECT_EQ(lastCoverLeftAnimated, true);
}

TEST_F(SecurityViewControllerTest, ASuccessForACoverThatIsGoneDoesNothing) {
    objc::WeakRef<objc_object> gone;
    {
        objc::ObjectRef cover = newCover();
        gone = cover.get();
        objc::send(cover, SEL_("displayAuth"));
    }
    EXPECT_TRUE(gone.expired()) << "the attempt holds the cover weakly";
    wait(1);
    EXPECT_EQ(count("dismissed"), 0u);
}

TEST_F(SecurityViewControllerTest, BeforeIOS11TheCoverLeavesAtOnceWithoutAsking) {
    // On system 10.3 displayAuth removes the cover without animation and without any prompt.
    platform::Device::shared().set("system", "10.3");
    objc::ObjectRef cover = presentCover();
    objc::send(cover, SEL_("displayAuth"));
    wait(1);
    EXPECT_EQ(coversShown(), 0);
    EXPECT_EQ(lastCoverLeftAnimated, false);
    EXPECT_EQ(count("localauth: prompt"), 0u);
}

}  // namespace
