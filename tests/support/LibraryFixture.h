#pragma once

// A clean process for tests of the library: the library loaded once, as the
// host injects it; then, for each test, a new life of the process in a fresh
// data root (empty user defaults, an empty main queue on the virtual clock,
// no key window, a phone on system 16).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TranscriptMark.h"

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(library, nullptr) << dlerror();
        mark_.reset();
    }
    void TearDown() override {
        platform::MainQueue::shared().settle();
        platform::testing::resetProcess();
        window = nullptr;
    }

    // Makes a key window showing `root`.
    void showInWindow(id root) { window = showInKeyWindow(root); }
    // A key window whose root is a plain screen titled "Feed"; returns the root.
    objc::ObjectRef showRoot() {
        objc::ObjectRef feed = plainScreen("Feed");
        showInWindow(feed);
        return feed;
    }

    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const { return mark_.lines(); }
    // How many of them contain `text`.
    std::size_t count(const std::string& text) const { return mark_.count(text); }

private:
    TestProcess process_;  // first: the last to end

protected:
    objc::Ref<UIWindow> window;

private:
    TranscriptMark mark_;
};
