#include "SimTestSupport.h"

namespace {

using OutputCommands = SessionTest;

TEST_F(OutputCommands, EachExpectLooksOnlyAtLinesSinceThePreviousOne) {
    run("new $w Widget");
    run("call $w ping");
    run("expect output \"ping 0\"");
    sim::Outcome again = attempt("expect output \"ping 0\"");
    EXPECT_EQ(again.status, sim::kExpectationFailed);
    EXPECT_EQ(again.message, "expected output \"ping 0\", found no output since the previous expect");

    run("call $w ping");
    run("expect no output \"pong\"");
    run("expect no output \"ping\"");
}

TEST_F(OutputCommands, FailuresShowWhatWasThere) {
    run("new $w Widget");
    run("call $w ping");
    sim::Outcome missing = attempt("expect output \"pong\"");
    EXPECT_EQ(missing.status, sim::kExpectationFailed);
    EXPECT_EQ(missing.message, "expected output \"pong\", found only:\n    console: ping 0\n    => void");

    run("call $w ping");
    sim::Outcome present = attempt("expect no output \"ping\"");
    EXPECT_EQ(present.status, sim::kExpectationFailed);
    EXPECT_EQ(present.message, "expected no output \"ping\", found \"console: ping 0\"");
}

TEST_F(OutputCommands, ALongRunKeepsOnlyTheLinesTheNextExpectCanSee) {
    run("new $w Widget");
    for (int step = 0; step < 1000; ++step) {
        run("call $w ping");
        run("expect output \"ping 0\"");
    }
    run("call $w ping");
    EXPECT_EQ(platform::Transcript::shared().lines(), (std::vector<std::string>{"console: ping 0", "=> void"}));
}

TEST_F(OutputCommands, LinesBeforeTheSessionAreNotItsOutput) {
    platform::NSLog("said before the session");
    sim::Session later;
    EXPECT_EQ(sim::runLine(later, "expect no output \"said before\"").status, sim::kOk);
}

}  // namespace
