#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/uikit/UIWindow.h"

// Each test runs the library inside a fresh data root, as the host does: the
// library is loaded once per process (its start-up steps install every hook
// group then); switches, screens, the main queue and the device start clean.
class HooksTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores a switch in the standard user defaults, as the settings page does.
    static void setSwitch(const char* key, bool on);
    // An instance of a host class, made by name.
    static objc::ObjectRef hostObject(const char* className);
    // A key window whose root is a plain screen titled "Feed"; returns the root.
    objc::ObjectRef showRoot();
    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const;
    // How many lines since the test began contain `text`.
    std::size_t count(const std::string& text) const;
    static void drain();

    objc::Ref<UIWindow> window;

private:
    std::filesystem::path root_;
    std::size_t transcriptStart_ = 0;
};
