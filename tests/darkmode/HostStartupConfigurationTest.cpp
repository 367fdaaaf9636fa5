#include "DarkModeFixture.h"
#include "host/app/StartupConfiguration.h"

namespace {

using namespace darkmode;
using Flags = std::vector<std::pair<std::string, bool>>;

TEST_F(DarkModeFile, TheHostCreatesItsDefaultsAndReadsTheFlagsTheLibraryTurnedOn) {
    // First launch: the library's step finds no file; the host creates it with its flags off.
    runOverride();
    EXPECT_FALSE(std::filesystem::exists(file()));
    Flags off{
        {"ios_darkmode_enabled", false}, {"ios_darkmode_follow_system", false}, {"ios_darkmode_settings_entry", false}};
    EXPECT_EQ(host::StartupConfiguration::load().darkModeFlags, off);
    Format format{};
    ASSERT_TRUE(read(&format));
    EXPECT_EQ(format, Format::Binary);

    // Next launch: the step runs before the host reads the file.
    runOverride();
    Flags on = off;
    for (auto& f : on) f.second = true;
    EXPECT_EQ(host::StartupConfiguration::load().darkModeFlags, on);
}

TEST_F(DarkModeFile, TheHostLeavesAnUnreadableFileAloneAndStartsWithItsDefaults) {
    writeFile(file(), "not a property list");
    auto config = host::StartupConfiguration::load();
    EXPECT_EQ(config.darkModeFlags.size(), 3u);
    EXPECT_EQ(readFile(file()), "not a property list");
}

TEST_F(DarkModeFile, AFolderInPlaceOfTheFileDoesNotStopTheHost) {
    std::filesystem::create_directories(file());
    host::StartupConfiguration config;
    ASSERT_NO_THROW(config = host::StartupConfiguration::load());
    EXPECT_EQ(config.darkModeFlags.size(), 3u) << "the defaults";
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

}  // namespace
