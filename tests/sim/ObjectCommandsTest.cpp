#include "SimTestSupport.h"

namespace {

using ObjectCommands = SessionTest;

TEST_F(ObjectCommands, CallConvertsArgumentsAndShowsTheResult) {
    run("new $w Widget");
    run("new $other Widget");
    struct Case {
        const char* line;
        const char* shown;
    };
    const Case cases[] = {
        {"call $w area: {0, 0, 2, 3.5}", "=> 7"},
        {"call $w scale:by: 2 1.5", "=> 3"},
        {"call $w scale: -1 by: 0.5", "=> -0.5"},
        {"call $w flip: YES", "=> NO"},
        {"call $w flip: nil", "=> YES"},
        {"call $w echo: \"hi ${nothing\"", "=> \"hi ${nothing\""},
        {"call $w echo: nil", "=> nil"},
        {"call $w echo: $other", "=> Widget"},
        {"call $w area: nil", "=> 0"},
        {"call $w ping", "=> void"},
        {"call $w count", "=> 0"},
        {"call $w frame", "=> {1,2,3,4.5}"},
        {"call $w measure: \"hello\"", "=> 5"},
        {"call $w measure: nil", "=> 0"},
        {"call Widget make", "=> Widget"},
        {"call Widget class", "=> Widget"},
    };
    for (const Case& c : cases) {
        run(c.line);
        EXPECT_EQ(lastLine(), c.shown) << c.line;
        EXPECT_EQ("=> " + session.lastResult.value_or("(none)"), c.shown) << c.line;
    }
}

TEST_F(ObjectCommands, MessagesThatCannotBeSentAreCommandErrors) {
    run("new $w Widget");
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"call $w flip: 1", "-[Widget flip:]: argument 1 must be BOOL"},
        {"call $w echo: 5", "argument 1 must be object"},
        {"call $w area: 5", "argument 1 must be CGRect"},
        {"call $w measure: $w", "argument 1 must be C string"},
        {"call $w scale:by: 1", "-[Widget scale:by:] takes 2 argument(s), got 1"},
        {"call $w scale: 1 by:", "bad argument 'by:'"},
        {"call $w fly", "-[Widget fly]: unrecognized selector sent to instance"},
        {"call Widget ping", "+[Widget ping]: unrecognized selector sent to class"},
        {"call NoSuchClass new", "no class named NoSuchClass"},
        {"call $nobody ping", "nothing is bound to $nobody"},
        {"call $w flip: maybe", "bad argument 'maybe'"},
        {"call $w flip: $", "bad argument '$'"},
        {"call $w", "usage: call <ClassName|$name> <selector> [args...]"},
        {"call $w \"ping\"", "expected a selector"},
        {"new $w NoSuchClass", "no class named NoSuchClass"},
        {"new w Widget", "'w' is not a $name"},
        {"alloc $w", "usage: alloc $name <ClassName>"},
    };
    for (const Case& c : cases) {
        sim::Outcome outcome = attempt(c.line);
        EXPECT_EQ(outcome.status, sim::kCommandFailed) << c.line;
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << c.line << ": " << outcome.message;
    }
}

TEST_F(ObjectCommands, InitialiserResultTakesTheAllocationsName) {
    run("alloc $w Widget");
    run("call $w initWithCount: 3");
    EXPECT_EQ(session.lastResult, "Widget");
    run("call $w count");
    EXPECT_EQ(session.lastResult, "3");

    sim::Outcome alive = attempt("expect freed $w");
    EXPECT_EQ(alive.status, sim::kExpectationFailed);
    EXPECT_NE(alive.message.find("found a Widget still alive with 1 reference(s)"), std::string::npos) << alive.message;
}

TEST_F(ObjectCommands, RefusingInitialiserLeavesNilAndFreesTheAllocation) {
    run("alloc $w Widget");
    run("call $w initWithCount: -1");
    EXPECT_EQ(session.lastResult, "nil");
    EXPECT_FALSE(session.object("$w"));
    run("expect freed $w");
    run("call $w count");
    EXPECT_EQ(session.lastResult, "nil") << "a message to nil answers nil";
}

TEST_F(ObjectCommands, FailedInitialiserCallKeepsTheAllocation) {
    run("alloc $w Widget");
    EXPECT_EQ(attempt("call $w initWithCount: YES").status, sim::kCommandFailed);
    EXPECT_TRUE(session.object("$w"));
    run("call $w initWithCount: 2");
    run("call $w count");
    EXPECT_EQ(session.lastResult, "2");
}

TEST_F(ObjectCommands, FreedWatchesTheFirstObjectBoundToTheName) {
    run("new $w Widget");
    run("call $w echo: $w");
    EXPECT_EQ(attempt("expect freed $w").status, sim::kExpectationFailed);
    run("new $w Widget");
    run("expect freed $w");
    EXPECT_TRUE(session.object("$w")) << "the second object is still bound";
    EXPECT_EQ(attempt("expect freed $never").status, sim::kCommandFailed);
}

TEST_F(ObjectCommands, ExpectResultComparesWithTheShownResult) {
    struct Case {
        const char* call;
        const char* expectation;
        bool holds;
    };
    const Case cases[] = {
        {"call $w scale: 1 by: 3", "expect result 3", true},
        {"call $w scale: 1 by: 3", "expect result 3.0", true},
        {"call $w scale: 1 by: 3", "expect result \"3\"", false},
        {"call $w scale: 1 by: 3", "expect result 4", false},
        {"call $w echo: \"3\"", "expect result \"3\"", true},
        {"call $w echo: \"3\"", "expect result 3", false},
        {"call $w echo: \"a\\\"b\"", "expect result \"a\\\"b\"", true},
        {"call $w echo: nil", "expect result nil", true},
        {"call $w echo: $w", "expect result Widget", true},
        {"call $w echo: $w", "expect result nil", false},
        {"call $w ping", "expect result void", true},
        {"call $w ping", "expect result nil", false},
        {"call $w flip: NO", "expect result YES", true},
        {"call $w frame", "expect result { 1, 2, 3, 4.5 }", true},
    };
    run("new $w Widget");
    for (const Case& c : cases) {
        run(c.call);
        sim::Outcome outcome = attempt(c.expectation);
        EXPECT_EQ(outcome.status, c.holds ? sim::kOk : sim::kExpectationFailed)
            << c.call << " / " << c.expectation << ": " << outcome.message;
    }
}

TEST_F(ObjectCommands, ExpectResultBeforeAnyCallFails) {
    sim::Outcome outcome = attempt("expect result nil");
    EXPECT_EQ(outcome.status, sim::kExpectationFailed);
    EXPECT_EQ(outcome.message, "expected result nil, found no call before it");
}

}  // namespace
