#include <fstream>
#include <sstream>

#include "SimTestSupport.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "sim/Commands.h"
#include "sim/Errors.h"

namespace {

struct Played {
    sim::Status status;
    std::string errors;
};

Played play(sim::Session& session, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream errors;
    sim::Status status = sim::runScript(session, in, errors, "my.vorl");
    return {status, errors.str()};
}

using Runner = SessionTest;

TEST_F(Runner, ScriptStopsAtTheFirstFailureAndNamesItsFileLineAndCommand) {
    struct Case {
        const char* script;
        sim::Status status;
        const char* errors;
    };
    const Case cases[] = {
        {"new $w Widget\n\n# comment\ncall $w count\nexpect result 0\n", sim::kOk, ""},
        {"new $w Widget\n# comment\n\nexpect result 1\ncall $w nope\n", sim::kExpectationFailed,
         "my.vorl:4: expected result 1, found no call before it\n    expect result 1\n"},
        {"new $w Widget\n  \nfrobnicate $w\nexpect result 1\n", sim::kCommandFailed,
         "my.vorl:3: unknown command 'frobnicate' (try help)\n    frobnicate $w\n"},
        {"call $w \"unterminated\n", sim::kCommandFailed,
         "my.vorl:1: unterminated string\n    call $w \"unterminated\n"},
        {"expect nothing\n", sim::kCommandFailed,
         "my.vorl:1: unknown command 'expect' (try help)\n    expect nothing\n"},
        // A byte-order mark before the first line, and a comment after a command, are no part of it.
        {"\xEF\xBB\xBFnew $w Widget # a widget\ncall $w count  # counts\nexpect result 0\n", sim::kOk, ""},
        {"\xEF\xBB\xBF  frobnicate  # here\r\n", sim::kCommandFailed,
         "my.vorl:1: unknown command 'frobnicate' (try help)\n    frobnicate  # here\n"},
        {"new $w Widget\nquit\nfrobnicate\n", sim::kOk, ""},
    };
    for (const Case& c : cases) {
        sim::Session fresh;
        Played played = play(fresh, c.script);
        EXPECT_EQ(played.status, c.status) << c.script;
        EXPECT_EQ(played.errors, c.errors) << c.script;
    }
}

TEST_F(Runner, ScenarioThatCannotBeReadIsAnErrorNotAnEmptyRun) {
    // A folder opens like a file and fails at the first read.
    std::filebuf folder;
    ASSERT_TRUE(folder.open(VORL_SOURCE_DIR "/tests/scenarios", std::ios::in));
    std::istream in(&folder);
    std::ostringstream errors;
    EXPECT_EQ(sim::runScript(session, in, errors, "my.vorl"), sim::kCommandFailed);
    EXPECT_EQ(errors.str(), "my.vorl:1: the scenario cannot be read\n");
}

TEST_F(Runner, NulInsideALineIsAnErrorWithItsLine) {
    using namespace std::string_literals;
    Played played = play(session, "new $w Widget\ncall $w measure: \"ab\0cd\"\n"s);
    EXPECT_EQ(played.status, sim::kCommandFailed);
    EXPECT_TRUE(played.errors.starts_with("my.vorl:2: a NUL character in the line\n    call $w")) << played.errors;
}

TEST_F(Runner, WorkPostedToTheMainQueueRunsAfterEachCommand) {
    platform::MainQueue::shared().async([] { platform::NSLog("posted work ran"); });
    run("new $w Widget");
    run("expect output \"posted work ran\"");
}

TEST_F(Runner, RuntimeExceptionsFromCommandsAreCaught) {
    static sim::CommandRegistration thrower(
        "test throws", "", "throws what the runtime throws",
        [](sim::Session&, const sim::Args&) { throw std::logic_error("no class named Missing"); });
    sim::Outcome outcome = attempt("test throws");
    EXPECT_EQ(outcome.status, sim::kCommandFailed);
    EXPECT_EQ(outcome.message, "no class named Missing");
}

TEST_F(Runner, CommandsWithoutAHostAppSayThereIsNone) {
    for (const char* line : {"launch", "background", "trace startup"}) {
        sim::Outcome outcome = attempt(line);
        EXPECT_EQ(outcome.status, sim::kCommandFailed) << line;
        EXPECT_EQ(outcome.message, "this session has no host app") << line;
    }
}

TEST_F(Runner, ArgumentsAreCheckedBeforeAnythingHappens) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"device bogus 1", "unknown device field 'bogus'"},
        {"device system", "usage: device [<field> <value>]"},
        {"device bogus 1",
         "(known: system, idiom, photos, photos-answer, appearance, reduce-transparency, passcode, "
         "biometry, auth-answer)"},
        {"set vorl.key maybe", "expected on or off, got 'maybe'"},
        {"set vorl.key", "usage: set <key> on|off"},
        {"unset", "usage: unset <key>"},
        {"expect default vorl.key sometimes", "expected on, off or absent, got 'sometimes'"},
        {"wait -1", "wait takes a number of seconds, 0 or more"},
        {"wait soon", "wait takes a number of seconds"},
        {"wait", "usage: wait <seconds>"},
        {"screen now", "usage: screen"},
        {"tap", "usage: tap \"<title>\""},
        {"expect output", "usage: expect output \"<text>\""},
        {"expect output \"${home}\"",
         "unknown placeholder ${home} (known: ${data}, ${container}, ${group}, ${server})"},
        {"trace everything", "unknown trace topic 'everything' (known: network, startup)"},
        {"launch now", "usage: launch"},
        {"help me", "usage: help"},
    };
    for (const Case& c : cases) {
        sim::Outcome outcome = attempt(c.line);
        EXPECT_EQ(outcome.status, sim::kCommandFailed) << c.line;
        EXPECT_NE(outcome.message.find(c.reason), std::string::npos) << c.line << ": " << outcome.message;
    }
}

TEST(Commands, LongestMatchingNameWins) {
    sim::Commands commands;
    for (const char* name : {"probe", "probe deep", "probe deep down"}) commands.add({name, "", "", nullptr});
    struct Case {
        const char* line;
        const char* command;  // nullptr: none
        std::size_t nameLength;
    };
    const Case cases[] = {
        {"probe", "probe", 1},
        {"probe deep", "probe deep", 2},
        {"probe deep down below", "probe deep down", 3},
        {"probe down deep", "probe", 1},
        {"probe \"deep\" down", "probe", 1},
        {"\"probe\"", nullptr, 0},
        {"prob", nullptr, 0},
    };
    for (const Case& c : cases) {
        std::vector<sim::Token> tokens = sim::tokenize(c.line);
        std::size_t length = 99;
        const sim::Command* found = commands.match(tokens, &length);
        EXPECT_EQ(found ? found->name : "(none)", c.command ? c.command : "(none)") << c.line;
        EXPECT_EQ(length, c.nameLength) << c.line;
    }
}

TEST(Commands, HelpListsEveryCommandOnceWithItsSynopsis) {
    std::vector<std::string> lines = sim::Commands::shared().helpLines();
    for (const char* head : {"call <ClassName|$name> <selector> [args...]", "expect no output \"<text>\"",
                             "expect output \"<text>\"", "set <key> on|off", "wait <seconds>", "tap \"<title>\""}) {
        auto has = [&](const std::string& line) { return line.starts_with("  " + std::string(head) + "  "); };
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), has), 1) << head;
    }
}

TEST(Placeholders, QuotedTextNamesTheContainers) {
    auto& containers = platform::Containers::shared();
    auto saved = containers;
    containers.dataRoot = "/data";
    containers.app = "/data/app";
    containers.group = "/data/group";
    sim::Session session;
    EXPECT_EQ(session.text({"${data}/${container}|${group}${data}", true}), "/data//data/app|/data/group/data");
    EXPECT_EQ(session.text({"${data}", false}), "${data}") << "bare words stay as written";
    EXPECT_EQ(session.text({"${unclosed", true}), "${unclosed");
    EXPECT_THROW(session.text({"${home}", true}), sim::CommandError);
    containers = saved;
}

}  // namespace
