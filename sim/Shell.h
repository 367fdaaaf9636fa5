#pragma once

#include "Runner.h"

namespace sim {

class Session;

// The interactive prompt: reads commands with line editing and history, runs
// each, prints what went wrong and goes on until end of input or `quit`.
// Returns kOk, or, when the commands come from a pipe or a file rather than a
// terminal, the status of the first failed `expect` (then of the first error),
// so that a script feeding the shell sees a failure.
Status runShell(Session& session);

}  // namespace sim
