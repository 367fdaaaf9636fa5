#pragma once

// One way for a test to start from a new life of the process: the
// process-wide services as they are at launch, and a data root of its own.

#include <filesystem>

namespace platform::testing {

// Main thread: puts the process-wide services back as a new life of the
// process finds them: no windows, an empty main queue at time 0, the device's
// defaults, no network routes or added certificates, and user defaults read
// again from their file when next asked for.
void resetProcess();

// A new life of the process for one test (or one load of a library): the
// containers configured from the app bundle at `bundle` in a fresh data root,
// and every service reset. At its end every service is reset again and the
// data root removed.
class FreshProcess {
public:
    explicit FreshProcess(const std::filesystem::path& bundle);
    ~FreshProcess();
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

    const std::filesystem::path& dataRoot() const { return dataRoot_; }

private:
    std::filesystem::path dataRoot_;
};

}  // namespace platform::testing
