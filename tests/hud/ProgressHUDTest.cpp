// The progress HUD: shown over a view, its states written to the transcript
// once per turn, a button that appears only with an action, hiding at once or
// after a delay on the virtual clock, and letting go of its button's target.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/testing/ProcessReset.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/TranscriptMark.h"

using objc::ObjectRef;

namespace {

struct ButtonTarget : objc_object {
    int presses = 0;
    id sender = nullptr;
};

void pressed(id self, SEL, id sender) {
    objc::self<ButtonTarget>(self).presses++;
    objc::self<ButtonTarget>(self).sender = sender;
}

objc::ClassRegistration targetClass("NSObject", [] {
    objc::ClassBuilder("TestHUDButtonTarget", "NSObject")
        .instances<ButtonTarget>()
        .method("pressed:", &pressed)
        .build();
});

class ProgressHUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetProcess();
        window = objc::make<UIWindow>(UIWindow::cls());
        window->setFrame(CGRectMake(0, 0, 390, 844));
        mark.reset();
    }
    void TearDown() override { platform::testing::resetProcess(); }

    ObjectRef show() {
        return objc::send<ObjectRef>(ProgressHUD::cls(), SEL_("showHUDAddedTo:animated:"), window, true);
    }
    static ProgressHUD& hud(const ObjectRef& obj) { return *static_cast<ProgressHUD*>(obj.get()); }
    std::vector<std::string> lines() const { return mark.lines(); }

    objc::Ref<UIWindow> window;
    TranscriptMark mark;
};

TEST_F(ProgressHUDTest, ChangesInOneTurnMakeOneTranscriptLine) {
    ObjectRef h = show();
    EXPECT_EQ(hud(h).superview().get(), window.get());
    objc::send(h, SEL_("setMinSize:"), CGSize{135, 110});
    objc::send(h, SEL_("setLabelText:"), objc::str("Saving..."));
    platform::MainQueue::shared().drain();
    objc::send(h, SEL_("setMode:"), 1L);
    objc::send(h, SEL_("setProgress:"), 0.25);
    platform::MainQueue::shared().drain();
    objc::send(h, SEL_("setProgress:"), 0.5);  // the percentage alone is not a new state
    platform::MainQueue::shared().drain();
    EXPECT_EQ(lines(), (std::vector<std::string>{"screen: HUD \"Saving...\" (spinner)",
                                                 "screen: HUD \"Saving...\" (progress)"}));
    EXPECT_EQ(hud(h).describe(true), "HUD \"Saving...\" (progress 50%)");
}

TEST_F(ProgressHUDTest, TheButtonAppearsOnlyWithAnAction) {
    ObjectRef h = show();
    ObjectRef target = objc::makeObject(objc::requireClass("TestHUDButtonTarget"));
    objc::send(h, SEL_("setButtonTitle:"), objc::str("Success!"));
    EXPECT_FALSE(objc::send<bool>(h, SEL_("isButtonShown")));
    EXPECT_EQ(hud(h).describe(false), "HUD (spinner)");
    hud(h).pressButton();
    EXPECT_EQ(static_cast<ButtonTarget*>(target.get())->presses, 0);

    objc::send(h, SEL_("addButtonTarget:action:"), target, SEL_("pressed:"));
    EXPECT_EQ(hud(h).describe(false), "HUD (spinner) [Success!]");
    hud(h).pressButton();
    EXPECT_EQ(static_cast<ButtonTarget*>(target.get())->presses, 1);
    EXPECT_EQ(static_cast<ButtonTarget*>(target.get())->sender, h.get());
}

TEST_F(ProgressHUDTest, AShownHUDKeepsItsButtonTargetUntilItHides) {
    ObjectRef h = show();
    objc::WeakRef<objc_object> weakTarget;
    {
        ObjectRef target = objc::makeObject(objc::requireClass("TestHUDButtonTarget"));
        weakTarget = objc::WeakRef<objc_object>(target.get());
        objc::send(h, SEL_("addButtonTarget:action:"), target, SEL_("pressed:"));
    }
    EXPECT_FALSE(weakTarget.expired()) << "the button works while it is on screen";
    objc::send(h, SEL_("hideAnimated:"), true);
    EXPECT_TRUE(weakTarget.expired());
    EXPECT_EQ(hud(h).superview(), nullptr);
    EXPECT_EQ(lines().back(), "screen: HUD hidden");
}

TEST_F(ProgressHUDTest, HidingAfterADelayFollowsTheVirtualClock) {
    ObjectRef h = show();
    objc::send(h, SEL_("hideAnimated:afterDelay:"), true, 0.35);
    platform::MainQueue::shared().advance(0.34);
    EXPECT_TRUE(hud(h).window());
    platform::MainQueue::shared().advance(0.02);
    EXPECT_FALSE(hud(h).window());
    objc::send(h, SEL_("setLabelText:"), objc::str("Saved"));
    platform::MainQueue::shared().drain();
    EXPECT_EQ(lines().back(), "screen: HUD hidden") << "a hidden HUD shows nothing more";
}

TEST_F(ProgressHUDTest, TheFractionStaysBetweenZeroAndOne) {
    ObjectRef h = show();
    for (auto [given, shown] : std::vector<std::pair<double, double>>{
             {0.5, 0.5}, {-0.2, 0}, {1.7, 1}, {std::nan(""), 0}, {INFINITY, 0}, {-INFINITY, 0}}) {
        objc::send(h, SEL_("setProgress:"), given);
        EXPECT_EQ(objc::send<double>(h, SEL_("progress")), shown) << given;
    }
}

TEST_F(ProgressHUDTest, NoViewNoHUD) {
    EXPECT_EQ(objc::send<ObjectRef>(ProgressHUD::cls(), SEL_("showHUDAddedTo:animated:"), nullptr, true), nullptr);
}

}  // namespace
