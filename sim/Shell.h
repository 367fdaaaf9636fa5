#pragma once

namespace sim {

class Session;

// The interactive prompt: reads commands with line editing and history, runs
// each, prints what went wrong and goes on until end of input or `quit`.
void runShell(Session& session);

}  // namespace sim
