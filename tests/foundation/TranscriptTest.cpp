/*
 * Checks that the shared transcript keeps absolute line numbers. forgetBefore and clear drop lines
 * without renumbering, and since returns only kept lines at or past a position, reporting the next
 * number through its optional out-parameter.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Transcript.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TranscriptTest, ForgottenLinesKeepTheirNumbers) {
    auto& transcript = platform::Transcript::shared();
    // Other tests write to the same transcript, so positions are counted from its size here.
    std::size_t start = transcript.size();
    for (const char* line : {"a", "b", "c", "d"}) transcript.add(line);

    transcript.forgetBefore(start + 2);
    EXPECT_EQ(transcript.lines(), (Lines{"c", "d"}));
    EXPECT_EQ(transcript.size(), start + 4) << "forgetting does not renumber";
    EXPECT_EQ(transcript.since(start), (Lines{"c", "d"})) << "only what is kept";
    EXPECT_EQ(transcript.since(start + 3), (Lines{"d"}));

    std::size_t next = 0;
    EXPECT_TRUE(transcript.since(start + 9, &next).empty());
    EXPECT_EQ(next, start + 9) << "a position ahead stays where it was";
    transcript.since(start, &next);
    EXPECT_EQ(next, start + 4);

    transcript.clear();
    transcript.add("e");
    EXPECT_EQ(transcript.since(start + 4), (Lines{"e"}));
    EXPECT_EQ(transcript.size(), start + 5);
}

}  // namespace
