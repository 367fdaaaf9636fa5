// The feeds as the simulated device fetches them: over HTTPS from the
// simulator's loopback server under the feed host's name, with the run's
// certificate checked, and the `serve` command's answers, hang-ups and stalls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/foundation/Block.h"
#include "platform/networking/DeviceNetwork.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSData.h"
#include "platform/networking/NSURLSession.h"
#include "platform/networking/NSURLSession.h"
#include "platform/testing/ProcessReset.h"
#include "platform/uikit/UIImage.h"
#include "screens/FeedBaseAddress.h"
#include "screens/MLTweaks.h"
#include "screens/TweakOSPage.h"
#include "sim/LoopbackServer.h"
#include "sim/Runner.h"
#include "sim/Session.h"

using objc::ObjectRef;

namespace {

// What one fetch saw. `hadData` is set only when the completion handler got an `NSData`, and
// `status` and `errorCode` stay 0 when the handler got no response or no error, so a hang-up reads
// as status 0 with a nonzero code.
struct Fetched {
    bool hadData = false;
    std::vector<uint8_t> body;
    long status = 0;
    long errorCode = 0;
};

// One data task of the shared session, waited for.
Fetched fetch(const std::string& address, double timeout = 10) {
    // The mutex and the result sit in a shared pointer that the block captures, so the handler can
    // still write into them after this function returns. The lock keeps the handler's writes apart
    // from the read at the end.
    auto result = std::make_shared<std::pair<std::mutex, Fetched>>();
    // Uses cache policy 0 and the caller's timeout in seconds. The stall test passes 0.3, so its
    // timeout error comes quickly instead of after the default 10.
    ObjectRef request = objc::send<ObjectRef>(objc::requireClass("NSURLRequest"),
                                              SEL_("requestWithURL:cachePolicy:timeoutInterval:"),
                                              NSURL::fromString(address), 0ul, timeout);
    ObjectRef block = objc::makeBlock<void(id, id, id)>([result](id data, id response, id error) {
        std::lock_guard guard(result->first);
        if (auto* d = objc::as<NSData>(data)) {
            result->second.hadData = true;
            result->second.body = d->bytes;
        }
        // `statusCode` is asked for only when a response arrived, so a connection that never
        // answers leaves status at 0.
        if (response) result->second.status = objc::send<long>(response, SEL_("statusCode"));
        if (error) result->second.errorCode = objc::send<long>(error, SEL_("code"));
    });
    ObjectRef session = objc::send<ObjectRef>(NSURLSession::cls(), SEL_("sharedSession"));
    objc::send(objc::send<ObjectRef>(session, SEL_("dataTaskWithRequest:completionHandler:"), request, block),
               SEL_("resume"));
    // Settling the main queue is what waits for the task, and the result is read only after it
    // returns. The assertions rely on the handler having run by then.
    platform::MainQueue::shared().settle();
    std::lock_guard guard(result->first);
    return result->second;
}

// Reads the whole example file as raw bytes, for comparison with what the server sent. A file that
// can't be opened gives an empty vector.
std::vector<uint8_t> exampleFile(const std::string& name) {
    std::ifstream in(sim::examplesFolder() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LoopbackFeedsTest : public ::testing::Test {
protected:
    // Each test starts from a reset process with the loopback server running. TearDown stops the
    // server, lets pending main-queue work run, and then resets again.
    void SetUp() override {
        platform::testing::resetProcess();
        sim::LoopbackServer::shared().start();
    }
    void TearDown() override {
        sim::LoopbackServer::shared().stop();
        platform::MainQueue::shared().settle();
        platform::testing::resetProcess();
    }
};

// The catalogue must match its example file byte for byte and decode to three tweaks. Each tour
// page's picture address must lie under the feed base address, and fetching it must give bytes
// that decode as an image.
TEST_F(LoopbackFeedsTest, TheDefaultFeedsAndPicturesComeOverHTTPS) {
    Fetched catalogue = fetch(std::string(kFeedBaseAddress) + "/tweakList.json");
    ASSERT_EQ(catalogue.errorCode, 0);
    EXPECT_EQ(catalogue.status, 200);
    EXPECT_EQ(catalogue.body, exampleFile("tweakList.json"));
    auto feed = MLTweaks::decode(catalogue.body.data(), catalogue.body.size());
    ASSERT_TRUE(feed.value);
    ASSERT_TRUE((*feed.value)->tweakDesc);
    EXPECT_EQ((*feed.value)->tweakDesc->size(), 3u);

    Fetched tour = fetch(std::string(kFeedBaseAddress) + "/vorlOS.json");
    auto pages = TweakOSPage::decodeFeed(tour.body.data(), tour.body.size());
    ASSERT_TRUE(pages.value);
    ASSERT_EQ(pages.value->size(), 3u);
    for (const auto& page : *pages.value) {
        ASSERT_TRUE(page->imageURL);
        EXPECT_TRUE(page->imageURL->starts_with(std::string(kFeedBaseAddress) + "/"));
        Fetched picture = fetch(*page->imageURL);
        EXPECT_NE(UIImage::decode(picture.body.data(), picture.body.size()), nullptr) << *page->imageURL;
    }
}

TEST_F(LoopbackFeedsTest, TheCertificateIsChecked) {
    // The server under a name its certificate was not made for.
    std::string httpsPort;
    // The feed host's entry begins with "host:443:", and the HTTPS port is the text after its last
    // colon.
    for (const std::string& entry : platform::DeviceNetwork::shared().connectTo())
        if (entry.starts_with(std::string(sim::kFeedHost) + ":443:")) httpsPort = entry.substr(entry.rfind(':') + 1);
    ASSERT_FALSE(httpsPort.empty());
    // Routes a second name to the same loopback port. The server still answers, but with a
    // certificate not made for that name, so the fetch fails with no data.
    platform::DeviceNetwork::shared().route("other.vorl.example", 443, "127.0.0.1", std::stoi(httpsPort));
    Fetched wrongName = fetch("https://other.vorl.example/tweakList.json");
    EXPECT_FALSE(wrongName.hadData);
    EXPECT_EQ(wrongName.errorCode, NSURLErrorServerCertificateUntrusted);

    // The right name, but a device that does not trust the run's certificate.
    platform::DeviceNetwork::shared().reset();
    // After the reset the route is set again, so the feed host's name still reaches the server.
    // Only the missing trust can then make the fetch fail.
    platform::DeviceNetwork::shared().route(sim::kFeedHost, 443, "127.0.0.1", std::stoi(httpsPort));
    Fetched untrusted = fetch(std::string(kFeedBaseAddress) + "/tweakList.json");
    EXPECT_FALSE(untrusted.hadData);
    EXPECT_EQ(untrusted.errorCode, NSURLErrorServerCertificateUntrusted);
}

// Each `serve` line takes a path and then one of three things: an example file with an optional
// status, `drop`, or `stall`.
TEST_F(LoopbackFeedsTest, ServeAnswersHangsUpOrStalls) {
    sim::Session session;
    auto run = [&](const std::string& line) { return sim::runLine(session, line).status; };
    // A status given with a file is sent as written, here 500 together with the picture's bytes.
    ASSERT_EQ(run(R"(serve "/served/answer.json" "media/story.png" 500)"), sim::kOk);
    ASSERT_EQ(run(R"(serve "/served/plain.json" "vorlOS.json")"), sim::kOk);
    ASSERT_EQ(run(R"(serve "/served/drop.json" drop)"), sim::kOk);
    ASSERT_EQ(run(R"(serve "/served/stall.json" stall)"), sim::kOk);

    std::string base = kFeedBaseAddress;
    Fetched answered = fetch(base + "/served/answer.json");
    EXPECT_EQ(answered.status, 500);
    EXPECT_EQ(answered.body, exampleFile("media/story.png"));
    // The same served paths also answer on the plain HTTP base address.
    Fetched plain = fetch(sim::LoopbackServer::shared().baseAddress() + "/served/plain.json");
    EXPECT_EQ(plain.status, 200) << "the plain HTTP server answers the same";
    EXPECT_EQ(plain.body, exampleFile("vorlOS.json"));

    // A dropped connection gives no data and no status, only an error code.
    Fetched dropped = fetch(base + "/served/drop.json");
    EXPECT_FALSE(dropped.hadData);
    EXPECT_EQ(dropped.status, 0) << "no answer at all";
    EXPECT_NE(dropped.errorCode, 0);

    // A 0.3-second timeout makes the stalled request end as `NSURLErrorTimedOut` rather than after
    // 10 seconds.
    Fetched stalled = fetch(base + "/served/stall.json", 0.3);
    EXPECT_FALSE(stalled.hadData);
    EXPECT_EQ(stalled.errorCode, NSURLErrorTimedOut);
}

// Every line must fail. The lines are: a missing file, status 99, a status spelled with letter
// O's, an unknown mode, a path without a leading slash, no answer at all, and a status after
// `drop`.
TEST_F(LoopbackFeedsTest, ServeRefusesWhatItCannotDo) {
    sim::Session session;
    for (const char* line : {R"(serve "/a.json" "no-such-file.json")", R"(serve "/a.json" "tweakList.json" 99)",
                             R"(serve "/a.json" "tweakList.json" 2OO)", R"(serve "/a.json" sideways)",
                             R"(serve "a.json" drop)", R"(serve "/a.json")", R"(serve "/a.json" drop 200)"})
        EXPECT_EQ(sim::runLine(session, line).status, sim::kCommandFailed) << line;
}

}  // namespace
