// What Tab offers in the shell: the commands, and taps on what is on top.

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/Shell.h"

namespace {

bool offers(const std::vector<std::string>& offered, const std::string& line) {
    return std::find(offered.begin(), offered.end(), line) != offered.end();
}

TEST(ShellCompletion, OffersTheCommandsTheLineStarts) {
    auto screen = sim::completionsFor("scr");
    EXPECT_TRUE(offers(screen, "screen"));
    EXPECT_TRUE(offers(screen, "screen views"));
    EXPECT_FALSE(offers(screen, "swipe"));
    auto tap = sim::completionsFor("tap s");
    EXPECT_TRUE(offers(tap, "tap switch"));
    EXPECT_TRUE(offers(tap, "tap share"));
    EXPECT_FALSE(offers(tap, "tap row"));
    EXPECT_TRUE(sim::completionsFor("frob").empty());
}

}  // namespace
