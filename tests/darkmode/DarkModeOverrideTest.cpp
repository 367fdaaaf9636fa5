/*
 * Runs the library's dark-mode step on the host's shared preferences file and reads back what it
 * left. Each test writes a tree in binary or XML form, calls runOverride, then compares the result
 * as XML text, so order and value types both count. Inode numbers show whether the file was
 * replaced by a new one. Directory listings show whether any other file was left behind. Every
 * tree is built fresh per case, because the step and the fixture share the one file path.
 */
#include <algorithm>
#include <climits>
#include <vector>

#include "DarkModeFixture.h"
#include "platform/foundation/KeyedArchiverUID.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/Transcript.h"

namespace {

using namespace darkmode;
using platform::plist::Format;

// Every test below runs once per format.
constexpr Format kFormats[] = {Format::Binary, Format::Xml};

// Every kind of entry the configuration may hold, before and after the step.
struct Fixture {
    // `before` is what is written to the file; `after` is the tree expected back from it.
    objc::ObjectRef before, after;
};

// `withoutFlag`: also an entry without "v", which gains one (a binary file then
// goes through the objects rather than being switched where its flags lie).
Fixture startupConfiguration(bool withoutFlag = true) {
    // An entry outside the dark-mode prefix whose v is off; it must come back unchanged.
    auto other = [] { return dict({{"v", no()}, {"t", NSNumber::make(1700000000L)}}); };
    // Root entries beside the configuration, including a dark-mode-named flag and a list holding
    // such a string. The test expects none of them to change, since only entries under
    // FBMobileConfigStartupConfigs are switched.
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
    // on(x) marks the entries the step switches to yes: v of false, 0 or "NO". An entry with no v
    // gains one after its t, so the XML comparison also checks order. Values of 5, "YES", data or
    // a list stay as they are. So do a non-dictionary entry and keys that differ from
    // "ios_darkmode_" in case or in the trailing underscore.
    auto configs = [&](bool afterStep) {
        auto on = [&](objc::ObjectRef beforeValue) { return afterStep ? yes() : beforeValue; };
        auto c = dict({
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
        if (!withoutFlag) c->remove("ios_darkmode_without_flag");
        return c;
    };
    // Called twice, so before and after are separate trees.
    auto root = [&](bool afterStep) {
        auto r = dict(outside());
        r->set("FBMobileConfigStartupConfigs", configs(afterStep));
        return r;
    };
    return {root(false), root(true)};
}

TEST_F(DarkModeFile, SwitchesOnExactlyTheDarkModeFlagsInTheFormatItRead) {
    for (bool withoutFlag : {true, false}) {
        for (Format format : kFormats) {
            Fixture fixture = startupConfiguration(withoutFlag);
            write(fixture.before, format);
            // A different inode afterwards shows the file was replaced by a new one, not rewritten
            // in place.
            ino_t before = inode();
            runOverride();
            Format seen{};
            objc::ObjectRef after = read(&seen);
            EXPECT_EQ(seen, format);
            EXPECT_EQ(xml(after), xml(fixture.after)) << (withoutFlag ? "with" : "without") << " an entry lacking v";
            EXPECT_NE(inode(), before) << "replaced by a new file";
        }
    }
    // Only the preferences file may remain in its folder.
    for (auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        EXPECT_EQ(entry.path(), file()) << "no temporary file left behind";
}

// Even with nothing to switch (no configuration, a configuration that is an array, or an empty
// root), the file is still replaced, in the same format and with the same content.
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

// With no file the step creates none. With the group container path cleared it writes nowhere
// under the data root.
TEST_F(DarkModeFile, WithoutAFileNoneIsCreated) {
    runOverride();
    EXPECT_TRUE(std::filesystem::is_empty(file().parent_path()));

    // No app-group container at all: the step finds no path and writes nowhere.
    auto listing = [] {
        std::vector<std::filesystem::path> paths;
        // Lists the whole data root, sorted, so two listings compare as equal vectors.
        for (auto& entry : std::filesystem::recursive_directory_iterator(platform::Containers::shared().dataRoot))
            paths.push_back(entry.path());
        std::ranges::sort(paths);
        return paths;
    };
    // Captured before the group path is cleared; afterwards file() yields a relative path.
    std::filesystem::path groupFile = file();
    std::vector<std::filesystem::path> before = listing();
    platform::Containers::shared().group.clear();
    runOverride();
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(std::filesystem::exists(groupFile));
    // file() is now relative to the working directory, which must not gain the file either.
    EXPECT_FALSE(std::filesystem::exists(file())) << "nor beside the process, from an empty container path";
}

// Empty, garbage, half or one-byte-short binary, half XML, an array root, a string root, and a
// binary header followed by an invalid body: each is left exactly as written.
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

// Values libplist hands out cut down (whole numbers from 2^63, dates beyond
// 32-bit seconds or with fractions, UIDs), inside and outside the flags.
TEST_F(DarkModeFile, EveryValueTheStepDoesNotChangeComesBackAsItWasRead) {
    for (Format format : kFormats) {
        bool binary = format == Format::Binary;  // XML has whole seconds only, and no UIDs
        auto tree = [&](bool afterStep) {
            // The flag entry holds a date before 1970 and the largest unsigned long beside its v,
            // which alone is switched.
            std::vector<std::pair<std::string, objc::ObjectRef>> entry = {
                {"v", afterStep ? yes() : no()},
                {"t", NSDate::make(-3e9)},
                {"n", NSNumber::makeUnsigned(ULONG_MAX)},
            };
            // Beside the configuration: 2^63 unsigned, the lowest long, and a date past 32-bit
            // seconds.
            std::vector<std::pair<std::string, objc::ObjectRef>> outside = {
                {"2^63", NSNumber::makeUnsigned(1ul << 63)},
                {"lowest", NSNumber::make(LONG_MIN)},
                {"after 2069", NSDate::make(4e9)},
                {"FBMobileConfigStartupConfigs",
                 dict({{"ios_darkmode_x", dict(entry)}, {"ios_other", dict({{"v", NSDate::make(5e9)}})}})},
            };
            if (binary) {
                outside.emplace_back("fraction", NSDate::make(1.25));
                outside.emplace_back("before the reference date", NSDate::make(-1.5));
                outside.emplace_back("uid", KeyedArchiverUID::make(3));
            }
            return dict(outside);
        };
        // The step runs once per format, on a file written fresh from tree(false).
        write(tree(false), format);
        runOverride();
        // Compared in binary form, which holds every value whole.
        EXPECT_EQ(platform::plist::serialize(read(), Format::Binary),
                  platform::plist::serialize(tree(true), Format::Binary))
            << (binary ? "binary" : "XML");
    }
}

// A folder at the file's path is left in place, and the step writes one console line saying it
// could not be read.
TEST_F(DarkModeFile, AFolderInPlaceOfTheFileIsLeftAloneWithAConsoleLine) {
    auto consoleLines = [](std::size_t from) {
        std::size_t n = 0;
        for (auto& line : platform::Transcript::shared().since(from))
            n += line.starts_with("console: ") && line.find("could not be read") != std::string::npos;
        return n;
    };
    // Makes the preferences path itself a directory.
    std::filesystem::create_directories(file());
    std::size_t from = platform::Transcript::shared().size();
    runOverride();
    EXPECT_TRUE(std::filesystem::is_directory(file()));
    EXPECT_EQ(consoleLines(from), 1u);

    // The folder is replaced by a plain file that is not a property list, which the step skips
    // silently.
    std::filesystem::remove(file());
    writeFile(file(), "not a property list");
    from = platform::Transcript::shared().size();
    runOverride();
    EXPECT_EQ(consoleLines(from), 0u) << "a file that is merely not a property list is left without a word";
}

}  // namespace
