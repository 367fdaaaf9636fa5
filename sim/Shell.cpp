#include "Shell.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "Runner.h"
#include "Session.h"
#include "Values.h"

namespace sim {

void runShell(Session& session) {
    std::cout << "vorl-sim shell: type help for the commands, Ctrl-D to leave" << std::endl;
    while (!session.finished) {
        std::unique_ptr<char, decltype(&std::free)> line(readline("vorl> "), &std::free);
        if (!line) {
            std::cout << std::endl;  // end the prompt's line
            break;
        }
        if (*line) add_history(line.get());
        Outcome outcome = runLine(session, line.get());
        std::cout.flush();
        if (outcome.status == kExpectationFailed)
            std::cerr << "expectation failed: " << printable(outcome.message) << std::endl;
        if (outcome.status == kCommandFailed) std::cerr << "error: " << printable(outcome.message) << std::endl;
    }
}

}  // namespace sim
