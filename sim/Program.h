#pragma once

#include <span>
#include <string>

namespace sim {

// The whole vorl-sim program, given the arguments after its name. Returns the
// exit status: 0, 1 for a failed expectation, 2 for any other error.
int runProgram(std::span<const std::string> arguments);

}  // namespace sim
