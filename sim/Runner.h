#pragma once

// Runs scenario lines against a session and turns failures into statuses.

#include <iosfwd>
#include <string>
#include <string_view>

namespace sim {

class Session;

enum Status : int {
    kOk = 0,
    kExpectationFailed = 1,
    kCommandFailed = 2,
};

struct Outcome {
    Status status = kOk;
    std::string message;  // why, when not ok
};

// Runs one line: finds its command, runs it, then runs the work it posted to
// the main queue. Every failure, runtime exceptions included, is caught here.
Outcome runLine(Session& session, std::string_view line);

// Plays a scenario named `name`, stopping at the first failure, which is
// reported on `errors` as "<name>:<line>: <reason>" with the command beneath.
// A UTF-8 byte-order mark before the first line is skipped. Returns the status of the run.
Status runScript(Session& session, std::istream& in, std::ostream& errors, const std::string& name);

}  // namespace sim
