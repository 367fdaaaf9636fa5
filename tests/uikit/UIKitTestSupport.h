#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/TranscriptMark.h"

// Screens of the class "RecordingViewController" log their life here as
// "<title>.<callback>".
std::vector<std::string>& screenEvents();

// A clean application for each test: no key window, an empty main queue, a phone.
class UIKitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A recording screen titled `title`.
    static objc::Ref<UIViewController> screen(const std::string& title);
    // Makes a key window showing `root`.
    void showInWindow(id root);
    // A completion block that appends `name` to screenEvents().
    static objc::ObjectRef completion(const std::string& name);
    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const;
    bool transcriptHas(const std::string& text) const;

    static void present(id on, id vc, id done = nullptr) {
        objc::send(on, SEL_("presentViewController:animated:completion:"), vc, true, done);
    }
    static void dismiss(id on, id done = nullptr) {
        objc::send(on, SEL_("dismissViewControllerAnimated:completion:"), true, done);
    }
    static objc::ObjectRef presentedOf(id vc) {
        return objc::send<objc::ObjectRef>(vc, SEL_("presentedViewController"));
    }
    static objc::ObjectRef presentingOf(id vc) {
        return objc::send<objc::ObjectRef>(vc, SEL_("presentingViewController"));
    }
    static void drain() { platform::MainQueue::shared().drain(); }

    objc::Ref<UIWindow> window;

private:
    TranscriptMark mark_;
};
