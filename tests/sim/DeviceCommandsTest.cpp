// The device settings a user changes while the app runs.

#include "SimTestSupport.h"
#include "platform/device/Device.h"
#include "platform/testing/ProcessReset.h"
#include "sim/Commands.h"

namespace {

class DeviceCommands : public SessionTest {
protected:
    void SetUp() override { platform::testing::resetProcess(); }
    void TearDown() override { platform::testing::resetProcess(); }
    platform::Device& device = platform::Device::shared();
};

TEST_F(DeviceCommands, SetTheAppearanceTransparencyAndInstalledApps) {
    run("device appearance dark");
    EXPECT_EQ(device.appearance, platform::Device::Appearance::Dark);
    run("device appearance light");
    EXPECT_EQ(device.appearance, platform::Device::Appearance::Light);
    run("device reduce-transparency on");
    EXPECT_TRUE(device.reduceTransparency);
    run("device apps fb-messenger \"twitter\"");
    EXPECT_EQ(device.installedSchemes, (std::vector<std::string>{"fb-messenger", "twitter"}));
    EXPECT_TRUE(device.canOpenScheme("twitter"));
    run("device apps");
    EXPECT_FALSE(device.canOpenScheme("twitter"));
    EXPECT_TRUE(device.canOpenScheme("https"));
}

TEST_F(DeviceCommands, RefuseValuesTheyDoNotKnow) {
    for (const char* line : {"device appearance sepia", "device reduce-transparency maybe", "device appearance"})
        EXPECT_EQ(attempt(line).status, sim::kCommandFailed) << line;
    EXPECT_EQ(device.appearance, platform::Device::Appearance::Light);
}

TEST_F(DeviceCommands, AreListedInHelp) {
    std::string help;
    for (const auto& line : sim::Commands::shared().helpLines()) help += line + "\n";
    for (const char* name : {"device appearance light|dark", "device reduce-transparency on|off", "device apps <scheme>..."})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

}  // namespace
