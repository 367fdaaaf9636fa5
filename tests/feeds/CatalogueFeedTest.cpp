// The catalogue feed's decoding, one document per rule, and the entries' display names.

#include <gtest/gtest.h>

#include <string>

#include "screens/MLTweaks.h"

namespace {

// Quotes present text and shows absent text as "-", so an empty string ("") stays distinct from a
// missing one.
std::string show(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "-"; }

// The record in one line: the note, then each entry's four fields.
std::string summary(const MLTweaks& feed) {
    std::string out = "note " + show(feed.messageUpdate) + ", list ";
    // An absent list prints "-", distinct from an empty "[]".
    if (!feed.tweakDesc) return out + "-";
    out += "[";
    for (const auto& entry : *feed.tweakDesc)
        out += "(" + show(entry->emoji) + " " + show(entry->forApp) + " " + show(entry->link) + " " + show(entry->title) + ")";
    return out + "]";
}

// Passes the string's bytes and length to MLTweaks::decode without a terminator.
auto decode(const std::string& json) { return MLTweaks::decode(reinterpret_cast<const uint8_t*>(json.data()), json.size()); }

const std::string kWrongFormat = "The data couldn’t be read because it isn’t in the correct format.";
const std::string kMissing = "The data couldn’t be read because it is missing.";

// Missing and null keys decode as absent, unknown or wrong-case keys are ignored, and text is kept
// with its spaces. A wrongly typed value anywhere fails the whole document with the format error.
// A null entry or a null root fails with "missing".
TEST(CatalogueFeed, DocumentsDecodeByTheRules) {
    struct Case {
        const char* json;
        const char* decoded;  // the summary, or empty when the document fails
        std::string error = {};
    };
    const Case cases[] = {
        {R"({})", "note -, list -"},
        {R"({"tweakDesc": []})", "note -, list []"},
        {R"({"messageUpdate": null, "tweakDesc": null})", "note -, list -"},
        {R"({"tweakDesc": [{}]})", "note -, list [(- - - -)]"},
        {R"({"tweakDesc": [{"emoji": null, "title": "T"}]})", "note -, list [(- - - \"T\")]"},
        {R"({"tweakDesc": [{"title": " spaced ", "link": "https://x.example/a"}], "messageUpdate": ""})",
         "note \"\", list [(- - \"https://x.example/a\" \" spaced \")]"},
        {R"({"MessageUpdate": "n", "tweakdesc": [{}], "tweakDesc": [{"Title": "t", "EMOJI": "e"}]})", "note -, list [(- - - -)]"},
        {R"({"extra": {"nested": [1, 2]}, "tweakDesc": [{"emoji": "E", "other": 3}]})", "note -, list [(\"E\" - - -)]"},
        {R"({"tweakDesc": [{"title": "ok"}, {"title": 7}]})", "", kWrongFormat},
        {R"({"tweakDesc": [{"emoji": true}]})", "", kWrongFormat},
        {R"({"messageUpdate": ["a"]})", "", kWrongFormat},
        {R"({"tweakDesc": "[]"})", "", kWrongFormat},
        {R"({"tweakDesc": {}})", "", kWrongFormat},
        {R"({"tweakDesc": [{"title": "ok"}, "entry"]})", "", kWrongFormat},
        {R"({"tweakDesc": [{"title": "ok"}, null]})", "", kMissing},
        {R"([])", "", kWrongFormat},
        {R"("text")", "", kWrongFormat},
        {R"(12)", "", kWrongFormat},
        {R"(null)", "", kMissing},
        {"", "", kWrongFormat},
        {R"({"tweakDesc": [)", "", kWrongFormat},
        {"<html>502</html>", "", kWrongFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto result = decode(c.json);
        // An empty decoded summary marks a case that must fail.
        if (*c.decoded) {
            ASSERT_TRUE(result.value);
            EXPECT_EQ(result.error, nullptr);
            EXPECT_EQ(summary(**result.value), c.decoded);
        } else {
            // A failed document yields no partial feed, only an error in NSCocoaErrorDomain.
            EXPECT_FALSE(result.value) << "nothing of a failed document is kept";
            ASSERT_NE(result.error, nullptr);
            EXPECT_EQ(result.error->description, c.error);
            EXPECT_EQ(result.error->domain, "NSCocoaErrorDomain");
        }
    }
}

// The name is emoji, two spaces, title, " for ", app. Empty strings still count as present, but a
// missing emoji, title or app gives an empty name. The link plays no part.
TEST(CatalogueFeed, TheDisplayNameNeedsEmojiTitleAndApp) {
    struct Case {
        std::optional<std::string> emoji, forApp, link, title;
        const char* name;
    };
    const Case cases[] = {
        {"🔧", "Facebook", std::nullopt, "Vorl", "🔧  Vorl for Facebook"},
        {"🔧", "Facebook", "https://x.example", "Vorl", "🔧  Vorl for Facebook"},
        {"", "Facebook", std::nullopt, "Vorl", "  Vorl for Facebook"},
        {"🔧", "", std::nullopt, "", "🔧   for "},
        {std::nullopt, "Facebook", "https://x.example", "Vorl", ""},
        {"🔧", std::nullopt, std::nullopt, "Vorl", ""},
        {"🔧", "Facebook", std::nullopt, std::nullopt, ""},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Builds the entry from the four optional fields directly, without decoding.
        TweakDesc entry(c.emoji, c.forApp, c.link, c.title);
        EXPECT_EQ(entry.name(), c.name) << show(c.emoji) << show(c.forApp) << show(c.title);
    }
}

}  // namespace
