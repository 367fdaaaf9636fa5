#include <algorithm>
#include <vector>

#include "DarkModeFixture.h"

namespace {

using namespace darkmode;
using platform::plist::Format;

constexpr Format kFormats[] = {Format::Binary, Format::Xml};

// Every kind of entry the configuration may hold, before and after the step.
struct Fixture {
    objc::ObjectRef before, after;
};

Fixture startupConfiguration() {
    auto other = [] { return dict({{"v", no()}, {"t", NSNumber::make(1700000000L)}}); };
    auto outside = [] {
        return std::vector<std::pair<std::string, objc::ObjectRef>>{
            {"FBAppVersion", objc::str("312.0")},
            {"ratio", NSNumber::make(-2.5)},
            {"offset", NSNumber::make(-42L)},
            {"blob", NSData::make({0, 1, 2, 255})},
            {"list", NSArray::make({objc::str("ios_darkmode_in_a_list"), dict({{"v", no()}})})},
            {"ios_darkmode_outside_the_configuration", flag(no())},
        };
    };
    auto configs = [&](bool afterStep) {
        auto on = [&](objc::ObjectRef beforeValue) { return afterStep ? yes() : beforeValue; };
        return dict({
            {"ios_darkmode_off", dict({{"v", on(no())}, {"t", NSNumber::make(7L)}})},
            {"ios_darkmode_on", flag(yes())},
            {"ios_darkmode_without_flag",
             afterStep ? dict({{"t", NSNumber::make(7L)}, {"v", yes()}}) : dict({{"t", NSNumber::make(7L)}})},
            {"ios_darkmode_zero", flag(on(NSNumber::make(0L)))},
            {"ios_darkmode_five", flag(NSNumber::make(5L))},
            {"ios_darkmode_text_no", flag(on(objc::str("NO")))},
            {"ios_darkmode_text_yes", flag(objc::str("YES"))},
            {"ios_darkmode_data", flag(NSData::make({0}))},
            {"ios_darkmode_list", flag(NSArray::make({}))},
            {"ios_darkmode_not_an_entry", objc::str("off")},
            {"ios_darkmode", flag(no())},
            {"ios_darkmodeoff", flag(no())},
            {"IOS_DARKMODE_OFF", flag(no())},
            {"ios_Darkmode_off", flag(no())},
            {"ios_feed_autoplay", other()},
        });
    };
    auto root = [&](bool afterStep) {
        auto r = dict(outside());
        r->set("FBMobileConfigStartupConfigs", configs(afterStep));
        return r;
    };
    return {root(false), root(true)};
}

TEST_F(DarkModeFile, SwitchesOnExactlyTheDarkModeFlagsInTheFormatItRead) {
    for (Format format : kFormats) {
        Fixture fixture = startupConfiguration();
        write(fixture.before, format);
        runOverride();
        Format seen{};
        objc::ObjectRef after = read(&seen);
        EXPECT_EQ(seen, format);
        EXPECT_EQ(xml(after), xml(fixture.after));
    }
}

TEST_F(DarkModeFile, RewritesTheFileEvenWhenNothingChanges) {
    struct Case {
        const char* what;
        objc::ObjectRef tree;
    };
    const Case cases[] = {
        {"every flag already on", dict({{"FBMobileConfigStartupConfigs", dict({{"ios_darkmode_a", flag(yes())}})}})},
        {"no configuration", dict({{"FBAppVersion", objc::str("312.0")}})},
        {"a configuration that is not a dictionary",
         dict({{"FBMobileConfigStartupConfigs", NSArray::make({flag(no())})}})},
        {"an empty root", dict({})},
    };
    for (const Case& c : cases) {
        for (Format format : kFormats) {
            write(c.tree, format);
            ino_t before = inode();
            runOverride();
            EXPECT_NE(inode(), before) << c.what << ": replaced by a new file";
            Format seen{};
            EXPECT_EQ(xml(read(&seen)), xml(c.tree)) << c.what;
            EXPECT_EQ(seen, format) << c.what;
        }
    }
    for (auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        EXPECT_EQ(entry.path(), file()) << "no temporary file left behind";
}

TEST_F(DarkModeFile, WithoutAFileNoneIsCreated) {
    runOverride();
    EXPECT_TRUE(std::filesystem::is_empty(file().parent_path()));

    // No app-group container at all: the step finds no path and writes nowhere.
    auto listing = [] {
        std::vector<std::filesystem::path> paths;
        for (auto& entry : std::filesystem::recursive_directory_iterator(platform::Containers::shared().dataRoot))
            paths.push_back(entry.path());
        std::ranges::sort(paths);
        return paths;
    };
    std::filesystem::path groupFile = file();
    std::vector<std::filesystem::path> before = listing();
    platform::Containers::shared().group.clear();
    runOverride();
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(std::filesystem::exists(groupFile));
    EXPECT_FALSE(std::filesystem::exists(file())) << "nor beside the process, from an empty container path";
}

TEST_F(DarkModeFile, AFileThatIsNotAPropertyListDictionaryIsLeftByteForByte) {
    auto valid = [](Format format) { return *platform::plist::serialize(startupConfiguration().before, format); };
    const std::string cases[] = {
        "",
        "garbage, not a property list",
        valid(Format::Binary).substr(0, valid(Format::Binary).size() / 2),
        valid(Format::Binary).substr(0, valid(Format::Binary).size() - 1),
        valid(Format::Xml).substr(0, valid(Format::Xml).size() / 2),
        *platform::plist::serialize(NSArray::make({flag(no())}), Format::Binary),
        *platform::plist::serialize(objc::str("ios_darkmode_"), Format::Xml),
        std::string("bplist00") + std::string(64, '\xff'),
    };
    for (const std::string& bytes : cases) {
        writeFile(file(), bytes);
        runOverride();
        EXPECT_EQ(readFile(file()), bytes);
    }
}

}  // namespace
