#include "Shell.h"

#include <readline/history.h>
#include <readline/readline.h>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "Runner.h"
#include "Session.h"

namespace sim {

Status runShell(Session& session) {
    bool typed = isatty(STDIN_FILENO);
    Status worst = kOk;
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
        if (outcome.status == kExpectationFailed) std::cerr << "expectation failed: " << outcome.message << std::endl;
        if (outcome.status == kCommandFailed) std::cerr << "error: " << outcome.message << std::endl;
        if (!typed && outcome.status != kOk && (worst == kOk || outcome.status == kExpectationFailed))
            worst = outcome.status;
    }
    return worst;
}

}  // namespace sim
