// Opening addresses: what the device can open, the transcript line for each
// open, and the completion on the main queue.

#include "UIKitTestSupport.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/OpenURL.h"

namespace {

class OpenURLTest : public UIKitTest {
protected:
    // Every call goes to the shared application object, fetched anew each time.
    static objc::ObjectRef app() { return objc::send<objc::ObjectRef>(UIApplication::cls(), SEL_("sharedApplication")); }
    static objc::ObjectRef url(const std::string& text) { return NSURL::fromString(text); }
};

TEST_F(OpenURLTest, OnlyInstalledSchemesOpen) {
    platform::Device::shared().installedSchemes = {"fb-messenger", "Twitter"};
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://example.com/a", true},  {"http://example.com", true},      {UIApplicationOpenSettingsURLString, true},
        {"fb-messenger://user/1", true},  {"twitter://user?id=2", true},     {"tg://resolve?domain=x", false},
        {"whatsapp://send", false},
    };
    for (const auto& c : cases) {
        // Each address is checked with both canOpenURL: and openURL:, and each open leaves an open
        // url or open url refused line naming it in the transcript.
        EXPECT_EQ(objc::send<bool>(app(), SEL_("canOpenURL:"), url(c.address)), c.opens) << c.address;
        EXPECT_EQ(objc::send<bool>(app(), SEL_("openURL:"), url(c.address)), c.opens) << c.address;
        EXPECT_TRUE(transcriptHas(std::string(c.opens ? "open url: " : "open url refused: ") + c.address)) << c.address;
    }
    // A nil address cannot be opened.
    EXPECT_FALSE(objc::send<bool>(app(), SEL_("canOpenURL:"), nullptr));
}

TEST_F(OpenURLTest, TheCompletionHearsTheAnswerOnTheMainQueue) {
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {{UIApplicationOpenSettingsURLString, true}, {"tg://resolve", false}};
    for (const auto& c : cases) {
        std::vector<bool> answers;
        // The block captures answers by reference and runs within the same loop pass, after drain.
        auto done = objc::makeBlock<void(bool)>([&](bool opened) { answers.push_back(opened); });
        objc::send(app(), SEL_("openURL:options:completionHandler:"), url(c.address), NSDictionary::make(), done);
        EXPECT_TRUE(answers.empty()) << "not before the main queue runs";
        drain();
        EXPECT_EQ(answers, std::vector<bool>{c.opened}) << c.address;
    }
    // No completion: the address still opens.
    objc::send(app(), SEL_("openURL:options:completionHandler:"), url("https://example.com/b"), nullptr, nullptr);
    // The open is logged once the queue drains, even with no options dictionary and no completion.
    drain();
    EXPECT_TRUE(transcriptHas("open url: https://example.com/b"));
}

}  // namespace
