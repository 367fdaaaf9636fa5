// The `set` command stores a switch the moment it runs: a simulator killed
// right after it keeps the value.

#include "platform/foundation/NSUserDefaults.h"
#include "sim/Runner.h"
#include "sim/Session.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/KillTrials.h"

namespace {

class DefaultsCommands : public TempDataRoot {
protected:
    sim::Session session;
};

TEST_F(DefaultsCommands, ASetSurvivesAKillRightAfterIt) {
    for (int trial = 0; trial < 100; ++trial) {
        const bool on = trial % 2 == 0;   // each trial changes the stored value
        NSUserDefaults::resetStandard();  // the child starts a new life of the process
        ASSERT_TRUE(changeThenKill([&] {
            if (sim::runLine(session, on ? "set disableMark on" : "set disableMark off").status != sim::kOk) _exit(2);
        }));
        NSUserDefaults::resetStandard();
        ASSERT_TRUE(NSUserDefaults::standard().objectForKey("disableMark")) << "trial " << trial;
        EXPECT_EQ(NSUserDefaults::standard().boolForKey("disableMark"), on) << "trial " << trial;
    }
}

}  // namespace
