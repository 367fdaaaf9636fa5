// The app lock's wrapper around device-owner authentication: one message per
// outcome, the app lock's switch turned off when the device cannot
// authenticate its owner, and the completion always later, on the main queue.

#include <memory>
#include <optional>

#include "LocalAuthTestSupport.h"
#include "common/TweakInfo.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "screens/BiometricIDAuth.h"

namespace {

bool appLockOn() {
    objc::ObjectRef defaults =
        objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    return objc::send<bool>(defaults, SEL_("boolForKey:"), objc::str("enableSecurity"));
}

void setAppLock(bool on) {
    objc::ObjectRef defaults =
        objc::send<objc::ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    objc::send(defaults, SEL_("setBool:forKey:"), on, objc::str("enableSecurity"));
}

// What the completion saw when it ran.
struct Outcome {
    int calls = 0;
    std::optional<std::string> message;
    bool onMainThread = false;
    bool appLockOnAtCompletion = false;
};

class BiometricIDAuthTest : public LocalAuthTest {
protected:
    static void SetUpTestSuite() {
        if (!objc_getClass("TweakInfo")) vorl::defineTweakInfo();
    }
    void SetUp() override {
        LocalAuthTest::SetUp();
        setAppLock(true);
    }

    // Runs one attempt to its end; `returned` tells whether the completion ran inside the call.
    std::shared_ptr<Outcome> attempt(bool* ranInsideCall = nullptr) {
        auto outcome = std::make_shared<Outcome>();
        BiometricIDAuth auth;
        auth.authenticateUser([outcome](std::optional<std::string> message) {
            ++outcome->calls;
            outcome->message = std::move(message);
            outcome->onMainThread = platform::MainQueue::shared().isMainThread();
            outcome->appLockOnAtCompletion = appLockOn();
        });
        if (ranInsideCall) *ranInsideCall = outcome->calls > 0;
        ownerAnswers();
        return outcome;
    }
};

TEST_F(BiometricIDAuthTest, EachAnswerGivesItsMessageAndOnlyNotEnrolledTurnsTheLockOff) {
    struct Case {
        const char* answer;
        std::optional<std::string> message;
        bool appLockAfter;
    };
    const std::string unknown = "Face ID/Touch ID may not be configured";
    const Case cases[] = {
        {"success", std::nullopt, true},
        {"failed", "There was a problem verifying your identity.", true},
        {"cancel", "Operation was cancelled. Please verify your identity.", true},
        {"fallback", "Please verify with password.", true},
        {"system-cancel", unknown, true},
        {"passcode-not-set", unknown, true},
        {"not-available", "Face ID/Touch ID is not available.", true},
        {"not-enrolled", "Face ID/Touch ID is not configured.", false},
        {"lockout", "Face ID/Touch ID is locked.", true},
        {"app-cancel", unknown, true},
        {"invalid-context", unknown, true},
        {"no-error", unknown, true},
        // Code -7 of another domain: no match, and the switch stays.
        {"other-domain", unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        setAppLock(true);
        ASSERT_TRUE(platform::Device::shared().set("auth-answer", c.answer));
        bool ranInsideCall = true;
        auto outcome = attempt(&ranInsideCall);
        EXPECT_FALSE(ranInsideCall);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->message, c.message);
        EXPECT_TRUE(outcome->onMainThread);
        EXPECT_EQ(appLockOn(), c.appLockAfter);
        // Not enrolled: the switch is off before the completion runs.
        EXPECT_EQ(outcome->appLockOnAtCompletion, c.appLockAfter);
    }
}

TEST_F(BiometricIDAuthTest, ADeviceWithoutPasscodeTurnsTheLockOffAfterTheCompletion) {
    platform::Device::shared().passcodeSet = false;
    bool ranInsideCall = true;
    auto outcome = attempt(&ranInsideCall);
    EXPECT_FALSE(ranInsideCall);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(outcome->message, "Touch ID not available. Please configure Touch ID or set a Passcode in iOS Settings.");
    EXPECT_TRUE(outcome->onMainThread);
    EXPECT_TRUE(outcome->appLockOnAtCompletion);
    EXPECT_FALSE(appLockOn());
    EXPECT_TRUE(transcript().empty()) << "nothing is asked";
}

TEST_F(BiometricIDAuthTest, ThePromptShowsTheProductAndTheReasonItIsGiven) {
    EXPECT_EQ(BiometricIDAuth().loginReason(), "Authenticate to access Vorl For Facebook");
    attempt();
    BiometricIDAuth renamed;
    renamed.setLoginReason("Unlock");
    renamed.authenticateUser([](std::optional<std::string>) {});
    ownerAnswers();
    EXPECT_EQ(transcript(), (std::vector<std::string>{"localauth: prompt \"Authenticate to access Vorl For Facebook\"",
                                                      "localauth: answered success", "localauth: prompt \"Unlock\"",
                                                      "localauth: answered success"}));
}

TEST_F(BiometricIDAuthTest, TheReplyNeedsNothingOfTheWrapper) {
    auto outcome = std::make_shared<Outcome>();
    auto auth = std::make_shared<BiometricIDAuth>();
    std::weak_ptr<BiometricIDAuth> gone = auth;
    auth->authenticateUser([outcome](std::optional<std::string>) { ++outcome->calls; });
    auth.reset();
    EXPECT_TRUE(gone.expired());
    ownerAnswers();
    EXPECT_EQ(outcome->calls, 1);
}

// Replies write the switch on the service's queue while the main queue runs
// the completions that came before them and reads the switch there.
TEST_F(BiometricIDAuthTest, RepliesArriveWhileTheMainQueueRuns) {
    platform::Device::shared().set("auth-answer", "not-enrolled");
    constexpr int kAttempts = 20;
    auto completions = std::make_shared<int>(0);
    for (int i = 0; i < kAttempts; ++i) {
        BiometricIDAuth().authenticateUser([completions](std::optional<std::string> message) {
            EXPECT_EQ(message, "Face ID/Touch ID is not configured.");
            EXPECT_FALSE(appLockOn());
            ++*completions;
        });
    }
    ownerAnswers();
    EXPECT_EQ(*completions, kAttempts);
}

TEST_F(BiometricIDAuthTest, BiometryValuesMapToTheirTypeAndAnyOtherReadsAsNone) {
    const std::pair<const char*, BiometricType> cases[] = {
        {"none", BiometricType::none}, {"touch", BiometricType::touchID}, {"face", BiometricType::faceID},
        {"3", BiometricType::none},    {"-1", BiometricType::none},       {"1000", BiometricType::none},
    };
    for (const auto& [raw, type] : cases) {
        SCOPED_TRACE(raw);
        ASSERT_TRUE(platform::Device::shared().set("biometry", raw));
        EXPECT_EQ(BiometricIDAuth().biometricType(), type);
    }
}

}  // namespace
