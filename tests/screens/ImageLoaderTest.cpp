// The image view that loads from an address: the shared cache answers at
// once, only an answer for the view's latest address is shown or cached, and
// an answer that is not a picture removes the address's cached picture.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>

#include "platform/foundation/NSString.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using objc::ObjectRef;

std::string png(int side) { return UIImage::filled(side, side, 0x3366ccff)->encodePNG(); }

class ImageLoaderTest : public LibraryFixture {
protected:
    // Each test's pictures live under addresses of their own: the cache lasts as long as the process.
    std::string address(const std::string& name) const {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return server.url("/" + std::string(test->name()) + "/" + name);
    }
    std::size_t requests(const std::string& name) const {
        std::string path = address(name).substr(server.url("").size());
        std::size_t n = 0;
        for (const auto& p : server.paths()) n += p == path;
        return n;
    }
    static ObjectRef imageView() { return objc::makeObject(objc::requireClass("CustomImageView")); }
    void load(id view, const std::string& name) const {
        objc::send(view, SEL_("loadImage:"), objc::str(address(name)));
    }
    // The side of the picture a view shows; 0 for none.
    static int shownSide(id view) {
        auto* image = objc::as<UIImage>(objc::send<ObjectRef>(view, SEL_("image")).get());
        return image ? image->width : 0;
    }
    // Runs the main queue until `done` holds, waiting for other threads at most ten seconds.
    static bool waitFor(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            platform::MainQueue::shared().settle(std::chrono::milliseconds(10));
        }
        return true;
    }
    static void settle() { platform::MainQueue::shared().settle(); }

    std::atomic<int> flakyAnswers{0};
    LoopbackHttpServer server{[this](httplib::Server& routes, LoopbackHttpServer& self) {
        routes.Get(R"(/.*/small\.png)", [](const auto&, auto& response) { response.set_content(png(2), "image/png"); });
        routes.Get(R"(/.*/large\.png)", [](const auto&, auto& response) { response.set_content(png(3), "image/png"); });
        routes.Get(R"(/.*/held\.png)", [&self](const auto&, auto& response) {
            self.waitAtGate();
            response.set_content(png(2), "image/png");
        });
        // The first request waits at the gate and is then answered with a page
        // that is not a picture; any later one gets a picture at once.
        routes.Get(R"(/.*/flaky\.png)", [this, &self](const auto&, auto& response) {
            if (flakyAnswers++ == 0) {
                self.waitAtGate();
                response.status = 500;
                response.set_content("<html>Server error</html>", "text/html");
            } else {
                response.set_content(png(3), "image/png");
            }
        });
    }};
};

TEST_F(ImageLoaderTest, ACachedAddressShowsAtOnceWithoutARequest) {
    ObjectRef first = imageView();
    load(first, "small.png");
    EXPECT_EQ(shownSide(first), 0) << "no picture before the answer";
    settle();
    ASSERT_EQ(shownSide(first), 2);

    ObjectRef second = imageView();
    load(second, "small.png");
    EXPECT_EQ(shownSide(second), 2) << "shown before loadImage returns";
    settle();
    EXPECT_EQ(requests("small.png"), 1u);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(second, SEL_("lastURLUsedToLoadImage"))), address("small.png"));
}

TEST_F(ImageLoaderTest, OnlyTheLatestAddressIsShownAndCached) {
    ObjectRef view = imageView();
    load(view, "held.png");
    load(view, "large.png");
    server.open();  // the first answer arrives only now
    ASSERT_TRUE(waitFor([&] { return requests("held.png") == 1 && shownSide(view) == 3; }));
    settle();
    EXPECT_EQ(shownSide(view), 3);

    ObjectRef other = imageView();
    load(other, "large.png");
    EXPECT_EQ(shownSide(other), 3) << "the latest address was cached";
    load(other, "held.png");
    EXPECT_EQ(shownSide(other), 0) << "the superseded one was not";
    settle();
    EXPECT_EQ(requests("held.png"), 2u);
    EXPECT_EQ(requests("large.png"), 1u);
}

TEST_F(ImageLoaderTest, AnAnswerThatIsNotAPictureRemovesTheCachedOne) {
    ObjectRef first = imageView();
    ObjectRef second = imageView();
    load(first, "flaky.png");  // held at the gate, then answered with an error page
    ASSERT_TRUE(waitFor([&] { return flakyAnswers == 1; }));
    load(second, "flaky.png");  // answered with a picture, which is cached
    ASSERT_TRUE(waitFor([&] { return shownSide(second) == 3; }));
    ObjectRef cachedCheck = imageView();
    load(cachedCheck, "flaky.png");
    ASSERT_EQ(shownSide(cachedCheck), 3);

    server.open();
    settle();
    EXPECT_EQ(shownSide(first), 0);
    ObjectRef later = imageView();
    load(later, "flaky.png");
    EXPECT_EQ(shownSide(later), 0) << "the entry was removed";
    settle();
    EXPECT_EQ(shownSide(later), 3);
    EXPECT_EQ(requests("flaky.png"), 3u);
    EXPECT_EQ(count("Failed to fetch image"), 0u);
}

TEST_F(ImageLoaderTest, ATransportErrorWritesOneLineAndLeavesTheViewEmpty) {
    ObjectRef view = imageView();
    objc::send(view, SEL_("loadImage:"), objc::str("http://127.0.0.1:1/nothing.png"));
    settle();
    EXPECT_EQ(shownSide(view), 0);
    ASSERT_EQ(count("Failed to fetch image:  "), 1u);
    for (const auto& line : transcript()) {
        if (line.find("Failed to fetch image:") != std::string::npos) {
            EXPECT_GT(line.size(), std::string("Failed to fetch image:  ").size()) << "the error follows: " << line;
        }
    }
}

TEST_F(ImageLoaderTest, TheEmptyAddressClearsThePictureAndRequestsNothing) {
    ObjectRef view = imageView();
    load(view, "small.png");
    settle();
    ASSERT_EQ(shownSide(view), 2);
    objc::send(view, SEL_("loadImage:"), objc::str(""));
    settle();
    EXPECT_EQ(shownSide(view), 0);
    EXPECT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(count("Failed to fetch image"), 0u);
}

// The server of the test below, whose held pictures are answered only once the process exits, and their address.
LoopbackHttpServer* serverAnsweringAtExit = nullptr;
std::string heldAddressAtExit;

void answerThePicturesAtExit() {
    serverAnsweringAtExit->open();
    platform::MainQueue::shared().settle(std::chrono::seconds(20));  // the answers are stored and shown
    ObjectRef check = objc::makeObject(objc::requireClass("CustomImageView"));
    objc::send(check, SEL_("loadImage:"), objc::str(heldAddressAtExit));
    bool cached = objc::send<ObjectRef>(check, SEL_("image")) != nullptr;
    std::_Exit(cached ? 0 : 3);
}

TEST_F(ImageLoaderTest, PicturesAnsweredWhileTheProcessExitsAreStillStored) {
    // A fresh process, in which no picture has been loaded or cached yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Registered before the cache is first used, so it runs after the cache's static storage would be gone.
            std::atexit(&answerThePicturesAtExit);
            serverAnsweringAtExit = &server;
            heldAddressAtExit = address("held.png");
            ObjectRef shown = imageView();  // one picture is in the cache before the exit
            load(shown, "small.png");
            if (!waitFor([&] { return shownSide(shown) == 2; })) std::_Exit(2);
            std::vector<ObjectRef> views;
            for (int i = 0; i < 4; ++i) {
                views.push_back(imageView());
                load(views.back(), "held.png");
            }
            // Every request has reached the server, which takes the process's exit for none of its own.
            if (!waitFor([&] { return requests("held.png") == 4; })) std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Answers arrive on the session's queue while the main thread keeps pointing
// views at new addresses; ThreadSanitizer checks the cache and the addresses.
TEST_F(ImageLoaderTest, AnswersArrivingWhileTheMainThreadLoadsNewAddresses) {
    std::vector<ObjectRef> views;
    for (int i = 0; i < 4; ++i) views.push_back(imageView());
    const char* names[] = {"small.png", "large.png"};
    for (int round = 0; round < 40; ++round) {
        for (std::size_t v = 0; v < views.size(); ++v) load(views[v], names[(round + v) % 2]);
        platform::MainQueue::shared().drain();
    }
    settle();
    for (std::size_t v = 0; v < views.size(); ++v) {
        int lastSide = (39 + v) % 2 == 0 ? 2 : 3;
        EXPECT_EQ(shownSide(views[v]), lastSide) << "view " << v;
    }
}

}  // namespace
