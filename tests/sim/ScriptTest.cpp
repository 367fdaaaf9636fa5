/*
 * Exercises sim::tokenize, which splits a scenario line into Tokens that each pair their text with
 * a flag telling whether it was quoted. The cases cover whitespace, escapes, brace groups kept as
 * one word, and "#" starting a comment only after whitespace outside quotes. Malformed lines must
 * throw sim::CommandError whose message contains a reason, and sim::quote output must tokenize
 * back to its input.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "sim/Errors.h"
#include "sim/Script.h"
#include "sim/Values.h"

using sim::Token;
using sim::tokenize;

namespace {

// The false flag marks a bare word; text() sets it true, so an empty quoted string is still a
// token.
Token word(std::string text) { return {std::move(text), false}; }
Token text(std::string text) { return {std::move(text), true}; }

TEST(Tokenize, SplitsWordsQuotedTextAndRects) {
    struct Case {
        const char* line;
        std::vector<Token> tokens;
    };
    // "a#b" and a "#" inside quotes stay literal, while a "#" after whitespace drops the rest of
    // the line, quotes included; a brace rect stays one word, spaces and all.
    const Case cases[] = {
        {"launch", {word("launch")}},
        {"  wait\t 1.5  ", {word("wait"), word("1.5")}},
        {R"(tap "News Feed")", {word("tap"), text("News Feed")}},
        {R"(call $s appendString: "a \"b\" \\ c\nd")",
         {word("call"), word("$s"), word("appendString:"), text("a \"b\" \\ c\nd")}},
        {R"(expect output "")", {word("expect"), word("output"), text("")}},
        {"call $v setFrame: {0, 0, 10.5, 20}", {word("call"), word("$v"), word("setFrame:"), word("{0, 0, 10.5, 20}")}},
        {R"(expect output "# not a comment")", {word("expect"), word("output"), text("# not a comment")}},
        {"unset a#b", {word("unset"), word("a#b")}},
        {"wait 1 # the greeting", {word("wait"), word("1")}},
        {R"(tap "A # B"  #comment "quoted")", {word("tap"), text("A # B")}},
    };
    for (const Case& c : cases) EXPECT_EQ(tokenize(c.line), c.tokens) << c.line;
}

// A lone carriage return counts as blank, like spaces and tabs.
TEST(Tokenize, BlankAndCommentLinesHaveNoTokens) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"})
        EXPECT_TRUE(tokenize(line).empty()) << '"' << line << '"';
}

TEST(Tokenize, MalformedLinesAreCommandErrors) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view line;
        const char* reason;
    };
    // The sv literals keep the embedded NUL; as plain C strings these lines would end at the NUL
    // and the bytes after it would never reach tokenize.
    const Case cases[] = {
        {R"(tap "News)", "unterminated string"},
        {R"(tap "ends in a backslash\)", "unterminated string"},
        {R"(tap "a\tb")", "unknown escape \\t"},
        {R"(tap ab"c")", "a quote inside a word"},
        {R"(tap "a"b)", "closing quote"},
        {"call $v setFrame: {0, 0, 1", "unterminated {"},
        {"expect photos 0\0junk"sv, "a NUL character"},
        {"tap \"Save\0 Media\""sv, "a NUL character"},
    };
    for (const Case& c : cases) {
        try {
            tokenize(c.line);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const sim::CommandError& e) {
            // Only a substring of what() is required, so the message may say more than the reason.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.line << ": " << e.what();
        }
    }
}

TEST(Tokenize, QuotedTextReadsBackWhatQuoteWrote) {
    // "${data}/x" comes back unchanged, so quoted text is taken as written.
    for (std::string original : {"", "plain", "say \"hi\"", "back\\slash", "two\nlines", "\\\"", "${data}/x"}) {
        std::vector<Token> tokens = tokenize("expect output " + sim::quote(original));
        // ASSERT stops this iteration before tokens[2] is read when the count is wrong.
        ASSERT_EQ(tokens.size(), 3u) << original;
        EXPECT_EQ(tokens[2], text(original));
    }
}

}  // namespace
