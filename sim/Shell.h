#pragma once

#include <string>
#include <vector>

#include "Runner.h"

namespace sim {

class Session;

// The interactive prompt: reads commands with line editing and history, runs
// each, prints what went wrong and goes on until end of input or `quit`.
// Returns kOk, or, when the commands come from a pipe or a file rather than a
// terminal, the status of the first failed `expect` (then of the first error),
// so that a script feeding the shell sees a failure.
// Tab completes the line typed with command names, and with taps on the
// titles and rows on top; Ctrl-C clears the line typed, or ends what the
// running command waits for (a stalled request), not the session.
Status runShell(Session& session);

// The lines Tab offers for what is typed so far.
std::vector<std::string> completionsFor(const std::string& line);

}  // namespace sim
