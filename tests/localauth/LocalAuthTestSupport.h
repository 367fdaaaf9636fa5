#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestProcess.h"
#include "tests/support/TranscriptMark.h"

// A new life of the process for each test (fresh device, main queue and user
// defaults); the owner's answers arrive when the test moves the clock on past
// the prompt.
class LocalAuthTest : public ::testing::Test {
protected:
    // Moves the clock on until the owner has answered, then waits (bounded)
    // for the reply and what it posts back to the main queue.
    static void ownerAnswers();
    static void settle();
    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const;

private:
    TestProcess process_;
    TranscriptMark mark_;
};
