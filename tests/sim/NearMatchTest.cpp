// Titles a person takes for the same: equal but for emoji, spacing or case.

#include <gtest/gtest.h>

#include "sim/NearMatch.h"

namespace {

TEST(NearMatch, FindsTheTitleThatDiffersOnlyByEmojiSpacingOrCase) {
    struct Case {
        const char* wanted;
        std::vector<std::string> shown;
        std::optional<std::string> near;
    };
    const Case cases[] = {
        {"Vorl", {"Cancel", "🦊 Vorl"}, "🦊 Vorl"},
        {"Quiet for Messenger", {"🔒  Quiet for Messenger"}, "🔒  Quiet for Messenger"},
        {"done", {"Done"}, "Done"},
        {"Like", {"❤️ Like"}, "❤️ Like"},  // an emoji with its variation selector
        {"  Save\tMedia ", {"Save Media"}, "Save Media"},
        {"Café", {"CAFÉ", "café"}, "café"},  // only ASCII letters change case
        {"Vor", {"🦊 Vorl"}, std::nullopt},
        {"🔥", {"🦊"}, std::nullopt},     // nothing but emoji: nothing to compare
        {"Done", {"Done"}, std::nullopt},  // the same title is no near match
    };
    for (const Case& c : cases) EXPECT_EQ(sim::nearMatch(c.wanted, c.shown), c.near) << c.wanted;
}

TEST(NearMatch, QuotedListJoinsTheTexts) {
    EXPECT_EQ(sim::quotedList({}), "");
    EXPECT_EQ(sim::quotedList({"🦊 Vorl", "Cancel"}), "\"🦊 Vorl\", \"Cancel\"");
}

}  // namespace
