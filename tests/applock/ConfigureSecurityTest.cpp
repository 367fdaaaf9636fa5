// When and where the app lock shows its cover: the switch read at the call,
// the delays on the virtual clock, and what is on top when the work runs.

#include "AppLockTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"

namespace {

class ConfigureSecurityTest : public AppLockTest {
protected:
    // Sends a class-level message with no arguments, named at run time.
    static void send(const char* operation) {
        objc::send(objc::requireClass("ConfigureSecurity"), sel_registerName(operation));
    }

    static objc::ObjectRef presentAlert(id on) {
        objc::ObjectRef alert = objc::send<objc::ObjectRef>(objc::requireClass("UIAlertController"),
                                                            SEL_("alertControllerWithTitle:message:preferredStyle:"),
                                                            objc::str("Confirm"), static_cast<id>(nullptr), 1L);
        objc::send(on, SEL_("presentViewController:animated:completion:"), alert, true, static_cast<id>(nullptr));
        // Draining runs the queued presentation without moving the clock, so the alert is on
        // screen when this returns.
        platform::MainQueue::shared().drain();
        return alert;
    }
};

// The switch is read when each operation is sent: with it off nothing is scheduled, and with it on
// the delayed work runs anyway. 0.45 s is enough for displayFirst's cover.
TEST_F(ConfigureSecurityTest, TheSwitchIsReadWhenCalledAndNotAgainWhenTheWorkRuns) {
    showRoot();
    setAppLock(false);
    send("displayFirst");
    send("display");
    setAppLock(true);
    wait(1);
    EXPECT_EQ(coversShown(), 0) << "turning the switch on later makes up for nothing";

    send("displayFirst");
    setAppLock(false);
    wait(0.45);
    EXPECT_EQ(coversShown(), 1) << "turning the switch off does not cancel what is pending";
}

// The waits bracket each delay: displayFirst's cover arrives between 0.44 and 0.45 s, and
// display's between 0.24 and 0.25 s.
TEST_F(ConfigureSecurityTest, EachOperationWaitsForItsDelay) {
    showRoot();
    send("displayFirst");
    wait(0.44);
    EXPECT_EQ(coversShown(), 0);
    wait(0.01);
    EXPECT_TRUE(isCover(top()));
    EXPECT_EQ(count("localauth: prompt"), 1u) << "the cover asks once it is on screen";

    wait(1);  // the owner passes
    EXPECT_EQ(coversShown(), 0);
    send("display");
    wait(0.24);
    EXPECT_EQ(coversShown(), 0);
    wait(0.01);
    EXPECT_TRUE(isCover(top()));
}

// No showRoot here, so there is no key window; neither operation presents a cover or prompts.
TEST_F(ConfigureSecurityTest, WithoutAKeyWindowNothingIsShown) {
    send("displayFirst");
    send("display");
    wait(1);
    EXPECT_EQ(count("presented"), 0u);
    EXPECT_EQ(count("localauth: prompt"), 0u);
}

TEST_F(ConfigureSecurityTest, AnAlertOnTopIsDismissedAndACoverAsks) {
    struct Case {
        const char* name;
        bool coverBeneath;
    };
    for (const Case c : {Case{"alert on the host's screen", false}, Case{"alert on a cover", true}}) {
        SCOPED_TRACE(c.name);
        // Resetting the application at the start of each pass stops the first case's window and
        // cover from carrying into the second.
        UIApplication::reset();
        objc::ObjectRef root = showRoot();
        platform::Device::shared().set("auth-answer", "cancel");
        if (c.coverBeneath) {
            send("displayFirst");
            // 1.45 s is the 0.45 s delay for the cover plus one second for its prompt to come back
            // cancelled.
            wait(1.45);  // up, asked, cancelled
        }
        presentAlert(top());
        // Taking the count now means only the one prompt caused by display is checked.
        std::size_t prompts = count("localauth: prompt");
        send("display");
        wait(0.25);
        EXPECT_TRUE(isCover(top()));
        EXPECT_EQ(coversShown(), 1);
        EXPECT_EQ(count("localauth: prompt"), prompts + 1);
        wait(1);
    }
}

// With no cover up hideDisplay shows nothing; with one up it asks on it, so the two prompts are
// displayFirst's and hideDisplay's, and still only one cover.
TEST_F(ConfigureSecurityTest, HideDisplayAsksOnACoverButNeverPresentsOne) {
    showRoot();
    send("hideDisplay");
    wait(1);
    EXPECT_EQ(coversShown(), 0);

    platform::Device::shared().set("auth-answer", "cancel");
    send("displayFirst");
    wait(1.45);
    send("hideDisplay");
    // Draining without moving the clock shows that hideDisplay asks at once rather than after a
    // delay.
    platform::MainQueue::shared().drain();
    EXPECT_EQ(count("localauth: prompt"), 2u);
    EXPECT_EQ(coversShown(), 1);
    wait(1);
}

}  // namespace

namespace {

// The cover stands apart from the app's screens: what the app presents or
// dismisses in its own window never reaches it, and a second operation asks
// on the cover that is up instead of presenting another.
TEST_F(ConfigureSecurityTest, TheAppsOwnScreensNeitherRemoveNorCoverTheCover) {
    objc::ObjectRef root = showRoot();
    platform::Device::shared().set("auth-answer", "cancel");
    objc::ObjectRef viewer = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(root, SEL_("presentViewController:animated:completion:"), viewer, false, static_cast<id>(nullptr));
    // Both operations are pending together; by 0.45 s both have run, yet only one cover is up,
    // with two prompts.
    send("display");
    send("displayFirst");
    wait(0.45);
    EXPECT_EQ(coversShown(), 1) << "the second operation asked on the first one's cover";
    EXPECT_EQ(count("localauth: prompt"), 2u);

    // Dismissing and presenting on the app's root while the cover waits leaves the cover on top.
    objc::send(viewer, SEL_("dismissViewControllerAnimated:completion:"), false, static_cast<id>(nullptr));
    objc::ObjectRef thread = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(root, SEL_("presentViewController:animated:completion:"), thread, false, static_cast<id>(nullptr));
    wait(2);
    EXPECT_TRUE(isCover(top()));
    EXPECT_EQ(coversShown(), 1);

    // Something presented over the cover goes before the cover asks again.
    objc::ObjectRef over = objc::makeObject(objc::requireClass("UIViewController"));
    // The controller presented over the cover is removed before display asks again, giving the
    // third prompt.
    objc::send(top(), SEL_("presentViewController:animated:completion:"), over, false, static_cast<id>(nullptr));
    send("display");
    wait(0.25);
    EXPECT_TRUE(isCover(top()));
    EXPECT_EQ(count("localauth: prompt"), 3u);

    platform::Device::shared().set("auth-answer", "success");
    wait(1);
    EXPECT_EQ(coversShown(), 0);
    // After the owner passes, the app's own window must be key again.
    EXPECT_EQ(UIApplication::shared().keyWindow, window) << "the app's window is key again";
}

}  // namespace
