#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/uikit/UIWindow.h"

// The library loaded once per process, as the host loads it; each test gets
// a fresh data root, device, main queue, window and user defaults, with the
// app lock's switch on.
class AppLockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setAppLock(bool on);
    static bool appLockOn();
    // A key window whose root is a plain screen titled "Feed"; returns the root.
    objc::ObjectRef showRoot();
    // The top view controller, as the app lock finds it.
    static objc::ObjectRef top();
    static bool isCover(id vc);
    // How many covers are presented, from the key window's root up.
    static int coversShown();
    // Moves the virtual clock on and waits (bounded) for replies from other threads.
    static void wait(double seconds);
    // Transcript lines added since the test began, and how many contain `text`.
    std::vector<std::string> transcript() const;
    std::size_t count(const std::string& text) const;

    objc::Ref<UIWindow> window;

private:
    std::filesystem::path root_;
    std::size_t transcriptStart_ = 0;
};
