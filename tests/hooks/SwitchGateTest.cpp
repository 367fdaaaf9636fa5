#include <functional>

#include "HooksTestSupport.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"

using objc::ObjectRef;

namespace {

// One switch-gated host method, called with arguments the host shows back.
struct Gate {
    const char* key;
    const char* hostEvent;   // the host's own implementation ran
    std::string hostDetail;  // ...and received these arguments
    std::function<void()> call;
};

class SwitchGateTest : public HooksTest {
protected:
    void SetUp() override {
        HooksTest::SetUp();
        service = hostObject("FBMessagingThreadViewDefaultMessageActionService");
        coordinator = hostObject("FBMessagingTypingIndicatorMQTTCoordinator");
        manager = hostObject("FBSnacksBucketsSeenStateManager");
        viewer = objc::send<ObjectRef>(
            objc::send<ObjectRef>(objc::requireClass("FBSnacksBucketViewController"), SEL_("alloc")),
            SEL_("initWithBucketOwner:storyCount:archived:"), objc::str("Alice"), 1000L, false);
        receiptCallback = objc::makeBlock<void(bool)>([this](bool success) { callbacks.push_back(success); });
    }

    std::vector<Gate> gates() {
        auto seen = [this](const char* selector, bool flag, const char* flagName) {
            return Gate{"disableMark",
                        selector == std::string("isArchive")
                            ? "host: -[FBSnacksBucketsSeenStateManager _markThreadAsSeen:bucket:session:isArchive:]"
                            : "host: -[FBSnacksBucketsSeenStateManager "
                              "_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:]",
                        std::string("host: story \"Alice/1\" marked seen (bucket \"Alice\", session \"s\", ") +
                            flagName + (flag ? " YES)" : " NO)"),
                        [this, selector, flag] {
                            SEL sel = selector == std::string("isArchive")
                                          ? SEL_("_markThreadAsSeen:bucket:session:isArchive:")
                                          : SEL_("_markThreadAsSeen:bucket:session:shouldMarkThreadSeenStateUpdates:");
                            objc::send(manager, sel, objc::str("Alice/1"), objc::str("Alice"), objc::str("s"), flag);
                        }};
        };
        return {
            {"disableMessageMark",
             "host: -[FBMessagingThreadViewDefaultMessageActionService "
             "publishThreadReadReceiptWithConfig:updateCallback:]",
             "host: read receipt published (\"thread:Alice\")",
             [this] {
                 objc::send(service, SEL_("publishThreadReadReceiptWithConfig:updateCallback:"),
                            objc::str("thread:Alice"), receiptCallback);
             }},
            {"disableTypingStatus", "host: -[FBMessagingTypingIndicatorMQTTCoordinator notifyUserDidBeginTyping:]",
             "host: typing notice sent (\"Alice\")",
             [this] { objc::send(coordinator, SEL_("notifyUserDidBeginTyping:"), objc::str("Alice")); }},
            seen("isArchive", true, "isArchive"),
            seen("isArchive", false, "isArchive"),
            seen("shouldMark", true, "shouldMarkThreadSeenStateUpdates"),
            seen("shouldMark", false, "shouldMarkThreadSeenStateUpdates"),
            {"disableAutoAdvance", "host: -[FBSnacksBucketViewController mediaViewDidPlayToEnd:]",
             "host: story media \"video\" played to its end",
             [this] { objc::send(viewer, SEL_("mediaViewDidPlayToEnd:"), objc::str("video")); }},
        };
    }

    ObjectRef service, coordinator, manager, viewer, receiptCallback;
    std::vector<bool> callbacks;
};

TEST_F(SwitchGateTest, WithEverySwitchAbsentTheHostRunsWithTheSameArguments) {
    for (Gate& gate : gates()) {
        SCOPED_TRACE(gate.hostDetail);
        std::size_t before = count(gate.hostDetail);
        gate.call();
        EXPECT_EQ(count(gate.hostDetail), before + 1);
    }
    EXPECT_EQ(count("host: -[FBSnacksBucketsSeenStateManager _markThreadAsSeen:bucket:session:isArchive:]"), 2u);
    EXPECT_EQ(callbacks, std::vector<bool>{true}) << "the host reports to the update callback it was given";
}

TEST_F(SwitchGateTest, EachSwitchSilencesExactlyItsMethodsFromTheNextCallOn) {
    const char* keys[] = {"disableMessageMark", "disableTypingStatus", "disableMark", "disableAutoAdvance"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        struct Phase {
            bool on;
            const char* what;
        };
        for (Phase phase : {Phase{true, "switched on"}, Phase{false, "switched off again"}}) {
            SCOPED_TRACE(phase.what);
            setSwitch(key, phase.on);
            for (Gate& gate : gates()) {
                SCOPED_TRACE(gate.hostDetail);
                std::size_t before = count(gate.hostDetail);
                gate.call();
                bool silenced = phase.on && gate.key == std::string(key);
                EXPECT_EQ(count(gate.hostDetail), before + (silenced ? 0 : 1));
            }
        }
    }
}

TEST_F(SwitchGateTest, ASilencedReadReceiptNeverCallsItsUpdateCallback) {
    setSwitch("disableMessageMark", true);
    objc::send(service, SEL_("publishThreadReadReceiptWithConfig:updateCallback:"), objc::str("thread:Alice"),
               receiptCallback);
    drain();
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(count("read receipt"), 0u);

    setSwitch("disableMessageMark", false);
    objc::send(service, SEL_("publishThreadReadReceiptWithConfig:updateCallback:"), objc::str("thread:Alice"),
               receiptCallback);
    EXPECT_EQ(callbacks, std::vector<bool>{true});
}

TEST_F(SwitchGateTest, AStoryThatEndsWithAutoAdvanceOffStaysWhereItIs) {
    ObjectRef bucket =
        objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("FBSnacksBucketViewController"), SEL_("alloc")),
                              SEL_("initWithBucketOwner:storyCount:archived:"), objc::str("Bob"), 3L, false);
    setSwitch("disableAutoAdvance", true);
    objc::send(bucket, SEL_("mediaViewDidPlayToEnd:"), objc::str("video"));
    EXPECT_EQ(objc::send<long>(bucket, SEL_("currentStoryIndex")), 0);
    setSwitch("disableAutoAdvance", false);
    objc::send(bucket, SEL_("mediaViewDidPlayToEnd:"), objc::str("video"));
    EXPECT_EQ(objc::send<long>(bucket, SEL_("currentStoryIndex")), 1);
    EXPECT_EQ(count("host: showing story 2 of 3 by Bob"), 1u);
}

}  // namespace

namespace {

// The gate reads the stored value live, whichever way it changes: a flip, a
// stored object (its truth), a removal, and defaults loaded anew from the file.
TEST_F(SwitchGateTest, TheGateFollowsEveryChangeOfTheStoredValue) {
    auto defaults = [] {
        return objc::send<ObjectRef>(objc::requireClass("NSUserDefaults"), SEL_("standardUserDefaults"));
    };
    const char* notice = "host: typing notice sent (\"Alice\")";
    auto hostRan = [&] {
        std::size_t before = count(notice);
        objc::send(coordinator, SEL_("notifyUserDidBeginTyping:"), objc::str("Alice"));
        return count(notice) == before + 1;
    };
    ObjectRef key = objc::str("disableTypingStatus");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hostRuns;
    };
    const Step steps[] = {
        {"flipped on", [&] { objc::send(defaults(), SEL_("setBool:forKey:"), true, key); }, false},
        {"a number 0", [&] { objc::send(defaults(), SEL_("setObject:forKey:"), NSNumber::make(0L), key); }, true},
        {"the text YES", [&] { objc::send(defaults(), SEL_("setObject:forKey:"), objc::str("YES"), key); }, false},
        {"removed", [&] { objc::send(defaults(), SEL_("removeObjectForKey:"), key); }, true},
        {"on, then loaded anew",
         [&] {
             objc::send(defaults(), SEL_("setBool:forKey:"), true, key);
             NSUserDefaults::resetStandard();
         },
         false},
        {"off in the new defaults", [&] { objc::send(defaults(), SEL_("setBool:forKey:"), false, key); }, true},
    };
    EXPECT_TRUE(hostRan());
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(hostRan(), step.hostRuns) << step.what;
    }
}

}  // namespace
