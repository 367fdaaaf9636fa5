// Expectations on the transcript: what the process printed, logged or showed
// since the previous expectation.

#include <algorithm>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "Values.h"

namespace sim {
namespace {

// At most this many of the newest lines go into a failure message.
constexpr std::size_t kLinesShown = 8;

std::string lastLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return "no output since the previous expect";
    std::string out = "only:";
    // Shows the newest lines, oldest first: with 12 lines the loop starts at index 4 and shows
    // indices 4 to 11.
    for (std::size_t i = lines.size() - std::min(lines.size(), kLinesShown); i < lines.size(); ++i)
        out += "\n    " + lines[i];
    return out;
}

void expectOutput(Session& session, const Args& args) {
    args.require(1);
    std::string text = session.text(args[0]);
    // Taking the lines uses them up, so the next expect sees only what came after this one,
    // whether this one passes or fails.
    std::vector<std::string> lines = session.takeNewLines();
    // A substring match: an empty text is found in any line, so it passes whenever at least one
    // line came.
    auto contains = [&](const std::string& line) { return line.find(text) != std::string::npos; };
    if (std::none_of(lines.begin(), lines.end(), contains))
        throw ExpectationFailed("expected output " + quote(text) + ", found " + lastLines(lines));
}

void expectNoOutput(Session& session, const Args& args) {
    args.require(1);
    std::string text = session.text(args[0]);
    // Reports the first line that contains the text; the lines are taken up even when none
    // matches.
    for (const std::string& line : session.takeNewLines())
        if (line.find(text) != std::string::npos)
            throw ExpectationFailed("expected no output " + quote(text) + ", found " + quote(line));
}

CommandRegistration expectOutputCommand("expect output", "\"<text>\"",
                                        "checks that a line since the previous expect contains the text",
                                        &expectOutput);
CommandRegistration expectNoOutputCommand("expect no output", "\"<text>\"",
                                          "checks that no line since the previous expect contains the text",
                                          &expectNoOutput);

}  // namespace
}  // namespace sim
