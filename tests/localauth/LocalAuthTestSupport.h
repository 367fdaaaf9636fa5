#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A fresh device, main queue and user defaults for each test; the owner's
// answers arrive when the test moves the clock on past the prompt.
class LocalAuthTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the clock on until the owner has answered, then waits (bounded)
    // for the reply and what it posts back to the main queue.
    static void ownerAnswers();
    static void settle();
    // Transcript lines added since the test began.
    std::vector<std::string> transcript() const;

private:
    std::filesystem::path root_;
    std::size_t transcriptStart_ = 0;
};
