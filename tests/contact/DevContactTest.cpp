// The developer's contact links: which address each opens, depending on the
// apps the device can open.

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/foundation/Transcript.h"
#include "platform/testing/ProcessReset.h"
#include "screens/DevContact.h"

namespace {

using vorl::DevContact;

// Resets process state around each test and clears the transcript, so opened() sees only this
// test's lines.
class DevContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetProcess();
        platform::Transcript::shared().clear();
    }
    void TearDown() override { platform::testing::resetProcess(); }

    // Keeps only the transcript lines that start with "open url".
    static std::vector<std::string> opened() {
        std::vector<std::string> lines;
        for (const std::string& line : platform::Transcript::shared().lines())
            if (line.starts_with("open url")) lines.push_back(line);
        return lines;
    }
};

TEST_F(DevContactTest, AllListsTwitterThenInstagramWithTheirTitles) {
    std::vector<DevContact> all = DevContact::all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], DevContact::twitter);
    EXPECT_EQ(all[1], DevContact::instagram);
    EXPECT_EQ(all[0].title(), "Twitter");
    EXPECT_EQ(all[1].title(), "Instagram");
}

// Twitter prefers tweetbot over twitter, and falls back to the web page when neither app is
// installed. Instagram opens its app if installed and ignores the Twitter apps.
TEST_F(DevContactTest, EachContactOpensTheFirstAppTheDeviceCanOpenElseTheWebPage) {
    struct Case {
        DevContact contact;
        std::vector<std::string> installed;
        std::string opens;
    } cases[] = {
        {DevContact::twitter, {"tweetbot", "twitter"}, "tweetbot:///user_profile/VorlApp"},
        {DevContact::twitter, {"twitter"}, "twitter://user?screen_name=VorlApp"},
        {DevContact::twitter, {"instagram"}, "https://mobile.twitter.com/VorlApp"},
        {DevContact::instagram, {"instagram"}, "instagram://user?username=vorl.app"},
        {DevContact::instagram, {"tweetbot", "twitter"}, "https://www.instagram.com/vorl.app"},
    };
    for (const Case& c : cases) {
        // Each case sets the installed schemes and clears the transcript, so exactly one opened
        // line is expected.
        platform::Device::shared().installedSchemes = c.installed;
        platform::Transcript::shared().clear();
        c.contact.openLink();
        EXPECT_EQ(opened(), std::vector<std::string>{"open url: " + c.opens}) << c.opens;
    }
}

}  // namespace
