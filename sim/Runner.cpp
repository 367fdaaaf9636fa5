#include "Runner.h"

#include <iostream>
#include <vector>

#include "Commands.h"
#include "Errors.h"
#include "Script.h"
#include "Session.h"
#include "Values.h"
#include "platform/foundation/MainQueue.h"

namespace sim {

namespace {

// What some editors write at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line as written, without its surrounding blanks.
std::string trimmed(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    std::size_t last = line.find_last_not_of(" \t\r");
    return std::string(line.substr(first, last - first + 1));
}

void runCommand(Session& session, std::string_view line) {
    std::vector<Token> tokens = tokenize(line);
    if (tokens.empty()) return;
    std::size_t nameLength = 0;
    const Command* command = Commands::shared().match(tokens, &nameLength);
    if (!command) throw CommandError("unknown command '" + tokens[0].text + "' (try help)");
    command->run(session, Args(*command, std::span<const Token>(tokens).subspan(nameLength)));
    platform::MainQueue::shared().drain();
}

}  // namespace

Outcome runLine(Session& session, std::string_view line) {
    try {
        runCommand(session, line);
        return {};
    } catch (const ExpectationFailed& failure) {
        return {kExpectationFailed, failure.what()};
    } catch (const std::exception& error) {
        return {kCommandFailed, error.what()};
    }
}

Status runScript(Session& session, std::istream& in, std::ostream& errors, const std::string& name) {
    std::string line;
    int number = 1;
    auto report = [&](const Outcome& outcome, const std::string& command) {
        std::cout.flush();  // keep what ran before the failure ahead of its report
        errors << name << ':' << number << ": " << printable(outcome.message) << '\n';
        if (!command.empty()) errors << "    " << printable(command) << '\n';
        errors.flush();
        return outcome.status;
    };
    for (; !session.finished && std::getline(in, line); ++number) {
        if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
        Outcome outcome = runLine(session, line);
        if (outcome.status != kOk) return report(outcome, trimmed(line));
    }
    // A stream that fails to read (a folder, a device error) is not an empty scenario.
    if (in.bad()) return report({kCommandFailed, "the scenario cannot be read"}, "");
    return kOk;
}

}  // namespace sim
