#pragma once

// The two ways a scenario command can fail. Either ends a scenario run: a failed
// expectation with status 1, anything else wrong with status 2.

#include <stdexcept>

namespace sim {

// The command cannot run: unknown command, bad argument, a message the target refuses.
class CommandError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An `expect` command found something other than what it expected.
class ExpectationFailed : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace sim
