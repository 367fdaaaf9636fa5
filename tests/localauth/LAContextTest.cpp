// The platform's device-owner authentication: the device decides, the prompt
// shows the caller's reason, and the reply comes once, on another thread.

#include <mutex>
#include <optional>
#include <thread>

#include "LocalAuthTestSupport.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSString.h"
#include "platform/localauth/LAContext.h"

namespace {

using Answer = platform::Device::AuthAnswer;

// One snapshot of what the reply block saw. calls counts the runs, so a second reply shows up as
// 2. domain and code keep their empty and zero defaults when the block gets no NSError.
struct Reply {
    int calls = 0;
    bool success = false;
    std::string domain;  // empty: no error
    long code = 0;
    // The thread the block last ran on, compared with the test's thread to show the reply arrives
    // elsewhere.
    std::thread::id thread;
};

// A reply block that records what it was given, from whatever thread it runs on.
struct Recorder {
    // The lock and the record are held through shared pointers that the block copies. The block,
    // which may outlive this Recorder, therefore writes the same Reply that get() reads.
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<Reply> reply = std::make_shared<Reply>();

    objc::ObjectRef block() const {
        // Each run bumps calls and overwrites success and thread. domain and code change only when
        // error casts to NSError, so a nil error leaves them empty and zero.
        return objc::makeBlock<void(bool, id)>([lock = lock, reply = reply](bool success, id error) {
            std::lock_guard guard(*lock);
            ++reply->calls;
            reply->success = success;
            reply->thread = std::this_thread::get_id();
            if (auto* e = objc::as<NSError>(error)) {
                reply->domain = e->domain;
                reply->code = e->code;
            }
        });
    }
    // Copies the whole record under the lock, so the test never reads a half-written reply while
    // the block runs on its own thread.
    Reply get() const {
        std::lock_guard guard(*lock);
        return *reply;
    }
};

// Sends the evaluation message dynamically with the device-owner policy passed as a long and the
// reason wrapped as a string object.
void evaluate(id context, id reply, const char* reason = "Unlock") {
    objc::send(context, SEL_("evaluatePolicy:localizedReason:reply:"), long{LAPolicyDeviceOwnerAuthentication},
               objc::str(reason), reply);
}

using LAContextTest = LocalAuthTest;

TEST_F(LAContextTest, EachAnswerOfTheOwnerRepliesOnceOffTheCallersThread) {
    struct Case {
        const char* name;
        Answer answer;
        bool success;
        std::string domain;
        long code;
    };
    const std::string la = LAErrorDomain;
    // Each row pairs an answer name with the reply expected. Error answers carry the LA domain and
    // codes -1 to -10. no-error fails with no error object, and other-domain uses a foreign domain
    // that also carries -7.
    const Case cases[] = {
        {"success", Answer::Success, true, "", 0},
        {"failed", Answer::Failed, false, la, -1},
        {"cancel", Answer::Cancel, false, la, -2},
        {"fallback", Answer::Fallback, false, la, -3},
        {"system-cancel", Answer::SystemCancel, false, la, -4},
        {"passcode-not-set", Answer::PasscodeNotSet, false, la, -5},
        {"not-available", Answer::NotAvailable, false, la, -6},
        {"not-enrolled", Answer::NotEnrolled, false, la, -7},
        {"lockout", Answer::Lockout, false, la, -8},
        {"app-cancel", Answer::AppCancel, false, la, -9},
        {"invalid-context", Answer::InvalidContext, false, la, -10},
        {"no-error", Answer::NoError, false, "", 0},
        {"other-domain", Answer::OtherDomain, false, "NSOSStatusErrorDomain", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The device's answer is switched by name, and the next line checks the enum it parsed to,
        // so a misspelt row fails here rather than as a wrong reply.
        ASSERT_TRUE(platform::Device::shared().set("auth-answer", c.name, &error)) << error;
        ASSERT_EQ(platform::Device::shared().authAnswer.load(), c.answer);
        Recorder recorder;
        evaluate(LAContext::make().get(), recorder.block());
        // Settling before the owner answers shows the reply waits for the answer, not just for the
        // main queue to drain.
        settle();
        EXPECT_EQ(recorder.get().calls, 0) << "the owner has not answered yet";
        ownerAnswers();
        Reply reply = recorder.get();
        EXPECT_EQ(reply.calls, 1);
        EXPECT_EQ(reply.success, c.success);
        EXPECT_EQ(reply.domain, c.domain);
        EXPECT_EQ(reply.code, c.code);
        // The thread must differ from this one, the thread that called evaluate.
        EXPECT_NE(reply.thread, std::this_thread::get_id());
    }
}

TEST_F(LAContextTest, APromptShowsItsReasonUntilTheOwnerAnswers) {
    Recorder recorder;
    evaluate(LAContext::make().get(), recorder.block(), "Authenticate to open");
    // transcript returns only lines written since the fixture's mark, so this prompt line is the
    // sole output of this evaluation.
    EXPECT_EQ(transcript(), std::vector<std::string>{"localauth: prompt \"Authenticate to open\""});
    EXPECT_EQ(localauth::promptsShown(), std::vector<std::string>{"Authenticate to open"});
    ownerAnswers();
    // Once the owner answers, the prompt is taken down.
    EXPECT_TRUE(localauth::promptsShown().empty());
    EXPECT_EQ(recorder.get().calls, 1);
}

TEST_F(LAContextTest, WithoutAPasscodeThePolicyCannotBeEvaluatedAndNothingIsAsked) {
    // With no passcode, both the direct canEvaluate call and the message send must return false.
    // Only the former is given an error slot, which it fills with PasscodeNotSet.
    platform::Device::shared().passcodeSet = false;
    auto context = LAContext::make();
    objc::Ref<NSError> error;
    EXPECT_FALSE(context->canEvaluate(LAPolicyDeviceOwnerAuthentication, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, LAErrorDomain);
    EXPECT_EQ(error->code, LAErrorPasscodeNotSet);
    // A nil error pointer must be accepted, with nothing written through it.
    EXPECT_FALSE(objc::send<bool>(context, SEL_("canEvaluatePolicy:error:"), long{LAPolicyDeviceOwnerAuthentication},
                                  static_cast<id>(nullptr)));

    Recorder recorder;
    evaluate(context.get(), recorder.block());
    // Only a settle runs here and no ownerAnswers, so the single call comes without any owner
    // answer, and the empty transcript shows no prompt was raised.
    settle();
    Reply reply = recorder.get();
    EXPECT_EQ(reply.calls, 1) << "refused at once, with no prompt to answer";
    EXPECT_FALSE(reply.success);
    EXPECT_EQ(reply.code, LAErrorPasscodeNotSet);
    EXPECT_TRUE(transcript().empty());
}

TEST_F(LAContextTest, TheBiometryIsKnownOnceThePolicyHasBeenChecked) {
    // Named types and raw numbers are all accepted, including 7 and -3. The last value, -3, is
    // what the device keeps, and "iris" is refused.
    for (const char* raw : {"none", "touch", "face", "7", "-3"}) {
        SCOPED_TRACE(raw);
        ASSERT_TRUE(platform::Device::shared().set("biometry", raw));
        auto context = LAContext::make();
        // A fresh context reports None until canEvaluatePolicy runs. After that it mirrors the
        // device's stored value, whatever that value is.
        EXPECT_EQ(objc::send<long>(context, SEL_("biometryType")), LABiometryTypeNone);
        objc::send<bool>(context, SEL_("canEvaluatePolicy:error:"), long{LAPolicyDeviceOwnerAuthentication},
                         static_cast<id>(nullptr));
        EXPECT_EQ(objc::send<long>(context, SEL_("biometryType")), platform::Device::shared().biometryType.load());
    }
    EXPECT_EQ(platform::Device::shared().biometryType.load(), -3);
    EXPECT_FALSE(platform::Device::shared().set("biometry", "iris"));
}

// The context is released inside the block while its prompt is still up. expired() confirms
// nothing else holds it, yet the owner's answer still reaches the block.
TEST_F(LAContextTest, AContextLetGoWhileItsPromptIsUpStillReplies) {
    Recorder recorder;
    objc::WeakRef<LAContext> gone;
    {
        auto context = LAContext::make();
        gone = context;
        evaluate(context.get(), recorder.block());
    }
    ASSERT_TRUE(gone.expired());
    ownerAnswers();
    EXPECT_EQ(recorder.get().calls, 1);
    EXPECT_TRUE(recorder.get().success);
}

}  // namespace
