#pragma once

// A clean process for tests of the library: the library loaded once, as the
// host injects it; then, for each test, a fresh data root with empty user
// defaults, an empty main queue on the virtual clock, no key window and a
// phone on system 16.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/UIWindow.h"

class LibraryFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("vorl-library-" + std::to_string(rd()));
        platform::Containers::shared().configure(root_, VORL_BINARY_DIR "/Facebook.app");
        NSUserDefaults::resetStandard();
        platform::MainQueue::shared().reset();
        UIApplication::reset();
        platform::Device::shared().reset();
        static void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(library, nullptr) << dlerror();
        transcriptStart_ = platform::Transcript::shared().size();
    }
    void TearDown() override {
        platform::MainQueue::shared().settle();
        UIApplication::reset();
        window = nullptr;
        platform::MainQueue::shared().reset();
        platform::Device::shared().reset();
        NSUserDefaults::resetStandard();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Makes a key window showing `root`.
    void showInWindow(id root) {
        window = objc::make<UIWindow>(UIWindow::cls());
        objc::send(window, SEL_("setRootViewController:"), root);
        objc::send(window, SEL_("makeKeyAndVisible"));
    }
    // A key window whose root is a plain screen titled "Feed"; returns the root.
    objc::ObjectRef showRoot() {
        objc::ObjectRef feed = objc::makeObject(objc::requireClass("UIViewController"));
        objc::send(feed, SEL_("setTitle:"), objc::str("Feed"));
        showInWindow(feed);
        return feed;
    }

    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const { return platform::Transcript::shared().since(transcriptStart_); }
    // How many of them contain `text`.
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : transcript())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    objc::Ref<UIWindow> window;

private:
    std::filesystem::path root_;
    std::size_t transcriptStart_ = 0;
};
