// The app lock holds, tried as a stranger holding the phone would: with every
// prompt cancelled, whatever was on top when the app left and whatever the
// host does next, once every delay has passed a cover is on top and there is
// only one; the owner's success leaves none. Each case is a new simulator
// process, on phone and pad and on systems 16.0, 11.0 and 10.3 (where the
// cover comes and goes at once).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/SimProcess.h"

namespace {

const std::string kCoverLine = "screen: SecurityViewController (SecurityViewController)";

struct Situation {
    const char* name;
    const char* beforeLaunch;  // switches
    const char* onTop;         // with the owner passing: what is on top when the app leaves
    const char* next;          // what the host does once the cover is up
};

const Situation kSituations[] = {
    {"Nothing", "", "", "open thread \"Bob\"\n"},
    {"SheetOnTheHost", "", "tap like\n", "open thread \"Bob\"\n"},
    {"AlertOnACover", "", "device auth-answer cancel\nbackground\nforeground\nwait 2\ntap like\n",
     "open thread \"Bob\"\n"},
    {"SettingsWithTheTour", "", "open tour\n", "wait 10\nwait 10\n"},
    {"SettingsWithTheCatalogue", "", "open catalogue\n", "open story \"Dan\" 1\nclose story\n"},
    {"MessageThread", "", "open thread \"Alice\"\n", "open story \"Carol\" 1\nstory ends\n"},
    {"StoryThatAdvances", "", "open story \"Carol\" 2\n", "story ends\nstory ends\n"},
    {"StoryHeld", "set disableAutoAdvance on\n", "open story \"Carol\" 1\n", "story ends\nclose story\n"},
    {"SaveSheet", "", "open story \"Carol\" 1\nstory more\n", "story ends\n"},
    {"ProgressHUD", "", "feed video \"${server}/media/clip.mp4\"\nlong-press video\ntap \"Save Media\"\n",
     "wait 3\nopen thread \"Bob\"\n"},
    {"CoverWaiting", "", "device auth-answer cancel\nbackground\nforeground\nwait 2\n", "open thread \"Bob\"\n"},
    {"CoverAsking", "", "device auth-answer cancel\nbackground\nforeground\nwait 0.5\n", "open thread \"Bob\"\n"},
};

struct Device {
    const char* idiom;
    const char* system;
    bool asks() const { return std::string(system) != "10.3"; }
};

const Device kDevices[] = {{"phone", "16.0"}, {"pad", "16.0"},   {"phone", "11.0"},
                           {"pad", "11.0"},   {"phone", "10.3"}, {"pad", "10.3"}};

// How gtest names a case's parameters.
[[maybe_unused]] void PrintTo(const Situation& situation, std::ostream* os) { *os << situation.name; }
[[maybe_unused]] void PrintTo(const Device& device, std::ostream* os) { *os << device.idiom << " " << device.system; }

const std::string kMark = "=== now";
// The screen as it is now, between two marks.
const std::string kLookNow = "call NSString stringWithUTF8String: \"" + kMark + "\"\nscreen\n" +
                             "call NSString stringWithUTF8String: \"" + kMark + "\"\n";

std::string deviceLines(const Device& device) {
    return std::string("device idiom ") + device.idiom + "\ndevice system " + device.system + "\n";
}

// The lines `screen` printed between the marks of the `nth` look (0 the first).
std::vector<std::string> look(const SimRun& run, int nth) {
    std::vector<std::string> out;
    int marks = 0;
    for (const auto& line : run.lines) {
        if (line.find(kMark) != std::string::npos)
            ++marks;
        else if (marks == 2 * nth + 1)
            out.push_back(line);
    }
    return out;
}

int coversIn(const std::vector<std::string>& lines) {
    int covers = 0;
    for (const auto& line : lines) covers += line.find(kCoverLine) != std::string::npos;
    return covers;
}

// The top-most thing drawn: the first line of the last presented screen, window or HUD.
std::string topOf(const std::vector<std::string>& screen) {
    std::string top;
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const std::string& line = screen[i];
        if (line == "presented:" && i + 1 < screen.size())
            top = screen[i + 1];
        else if (line.starts_with("HUD ") || line.starts_with("tab bar:") || line.starts_with("screen:") ||
                 line.starts_with("navigation bar:"))
            top = line;
    }
    return top;
}

// Covers presented and not yet dismissed, at the worst moment of the run.
int mostCoversAtOnce(const SimRun& run) {
    int up = 0, most = 0;
    for (const auto& line : run.lines) {
        if (line.find("screen: presented SecurityViewController") != std::string::npos) most = std::max(most, ++up);
        if (line.find("screen: dismissed SecurityViewController") != std::string::npos) --up;
    }
    return most;
}

std::string output(const SimRun& run) {
    std::string text;
    for (const auto& line : run.lines) text += line + "\n";
    return text;
}

// Every cover ends where the owner passes; below iOS 11 none is left anyway.
// The first look is once every delay has passed with prompts cancelled, the second after the owner passed.
void expectLockedThenOpened(const SimRun& run, const Device& device) {
    ASSERT_EQ(run.status, 0) << output(run);
    std::vector<std::string> locked = look(run, 0);
    EXPECT_LE(mostCoversAtOnce(run), 1) << output(run);
    if (device.asks()) {
        EXPECT_EQ(coversIn(locked), 1) << output(run);
        EXPECT_NE(topOf(locked).find("SecurityViewController (SecurityViewController)"), std::string::npos)
            << output(run);
    } else {
        EXPECT_EQ(coversIn(locked), 0) << output(run);
    }
    EXPECT_EQ(coversIn(look(run, 1)), 0) << output(run);
}

// The owner comes back: with a cover up, a tap on its button and a pass.
std::string ownerPasses(const Device& device) {
    return "device auth-answer success\n" + std::string(device.asks() ? "tap \"Authenticate\"\n" : "") + "wait 2\n" +
           kLookNow;
}

class AppLockHolds : public ::testing::TestWithParam<std::tuple<Situation, Device>> {};

TEST_P(AppLockHolds, OneCoverOnTopWhateverTheHostDoes) {
    const auto& [situation, device] = GetParam();
    std::string scenario = deviceLines(device) +
                           "set isFirstTimeUser on\nset enableSecurity on\nset likeConfirmation on\n"
                           "device photos authorized\n" +
                           situation.beforeLaunch + "device auth-answer success\nlaunch\nwait 2\n" + situation.onTop +
                           "device auth-answer cancel\nbackground\nforeground\nwait 2\n" + situation.next + "wait 2\n" +
                           kLookNow + ownerPasses(device);
    SimRun run = playInSimulator(scenario);
    expectLockedThenOpened(run, device);
}

std::string situationName(const ::testing::TestParamInfo<std::tuple<Situation, Device>>& info) {
    const auto& [situation, device] = info.param;
    std::string system = device.system;
    std::erase(system, '.');
    return std::string(situation.name) + "_" + device.idiom + "_" + system;
}

INSTANTIATE_TEST_SUITE_P(Situations, AppLockHolds,
                         ::testing::Combine(::testing::ValuesIn(kSituations), ::testing::ValuesIn(kDevices)),
                         situationName);

// Moves to the background within the launch delay: one cover, whichever
// operation comes first, with and without the first-run greeting.
class AppLockAtLaunch : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(AppLockAtLaunch, OneCoverWhenTheAppLeavesWithinTheLaunchDelay) {
    const auto& [after, greeting] = GetParam();
    const Device phone{"phone", "16.0"};
    std::string scenario = std::string(greeting ? "" : "set isFirstTimeUser on\n") +
                           "set enableSecurity on\ndevice photos authorized\ndevice auth-answer cancel\nlaunch\n" +
                           (std::string(after) == "0" ? "" : std::string("wait ") + after + "\n") +
                           "background\nforeground\nwait 3\n" + kLookNow + ownerPasses(phone);
    SimRun run = playInSimulator(scenario);
    expectLockedThenOpened(run, phone);
}

TEST_P(AppLockAtLaunch, TheOwnerPassesOnceAndNoCoverIsLeft) {
    const auto& [after, greeting] = GetParam();
    std::string scenario = std::string(greeting ? "" : "set isFirstTimeUser on\n") +
                           "set enableSecurity on\ndevice photos authorized\nlaunch\n" +
                           (std::string(after) == "0" ? "" : std::string("wait ") + after + "\n") +
                           "background\nforeground\nwait 3\n" + kLookNow;
    SimRun run = playInSimulator(scenario);
    ASSERT_EQ(run.status, 0) << output(run);
    EXPECT_LE(mostCoversAtOnce(run), 1) << output(run);
    EXPECT_EQ(coversIn(look(run, 0)), 0) << output(run);
}

INSTANTIATE_TEST_SUITE_P(Moments, AppLockAtLaunch,
                         ::testing::Combine(::testing::Values("0", "0.1", "0.2", "0.3", "0.44"), ::testing::Bool()),
                         [](const auto& info) {
                             std::string at = std::get<0>(info.param);
                             std::erase(at, '.');
                             return "At" + at + (std::get<1>(info.param) ? "_greeting" : "_noGreeting");
                         });

}  // namespace
