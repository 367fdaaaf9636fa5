#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestProcess.h"
#include "tests/support/TranscriptMark.h"

// The library loaded once per process, as the host loads it; each test gets a
// fresh data root with the product's support folder, photo access granted, a
// key window whose root screen presents the sheets, and a loopback server.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sheet the root screen presents, or nil.
    UIAlertController* sheet() const;
    // Picks the sheet's action with this title and runs what follows on the main queue.
    void pick(const std::string& title);
    // Waits for downloads and the photo library, then runs what they queued.
    static void settle();
    // Moves the virtual clock on.
    static void advance(double seconds);
    // Transcript lines since the test began that contain `text`.
    std::size_t count(const std::string& text) const;
    std::vector<std::string> hudLines() const;
    // The indicators on the key window.
    std::vector<objc::WeakRef<objc_object>> huds() const;
    std::size_t assetCount() const;
    bool documentsEmpty() const;
    bool tmpEmpty() const;

private:
    TestProcess process_;  // first: the last to end
    TranscriptMark mark_;

protected:
    objc::ObjectRef root;
    objc::Ref<UIWindow> window;
    std::unique_ptr<LoopbackHttpServer> server;
};
