// The `set` command stores a switch the moment it runs: a simulator killed
// right after it keeps the value.

#include <filesystem>
#include <random>

#include "SimTestSupport.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/NSUserDefaults.h"
#include "tests/support/KillTrials.h"

namespace {

class DefaultsCommands : public SessionTest {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("vorl-sim-defaults-" + std::to_string(std::random_device{}()));
        platform::Containers::shared().configure(root_, root_ / "Facebook.app");
        NSUserDefaults::resetStandard();
    }
    void TearDown() override {
        NSUserDefaults::resetStandard();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::filesystem::path root_;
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
