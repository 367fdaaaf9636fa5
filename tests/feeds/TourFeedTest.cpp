// The tour feed's decoding, one document per rule.

#include <gtest/gtest.h>

#include <string>

#include "screens/TweakOSPage.h"

namespace {

// Shows optional text in quotes, or "-" when absent, so a null field and a missing field print the
// same.
std::string show(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "-"; }

// Prints one parenthesised group per page with fields in the order imageURL, subheading, title.
// For example, a page with only title "a" gives `(- - "a")`.
std::string summary(const TweakOSPage::Pages& pages) {
    std::string out = "[";
    for (const auto& page : pages)
        out += "(" + show(page->imageURL) + " " + show(page->subheading) + " " + show(page->title) + ")";
    return out + "]";
}

// Error descriptions are compared exactly, typographic apostrophes included.
const std::string kWrongFormat = "The data couldn’t be read because it isn’t in the correct format.";
const std::string kMissing = "The data couldn’t be read because it is missing.";

TEST(TourFeed, DocumentsDecodeByTheRules) {
    struct Case {
        const char* json;
        // An empty summary marks a document that must fail as a whole with the case's error.
        const char* decoded;  // the summary, or empty when the document fails
        std::string error = {};
    };
    // Unknown or differently cased keys are ignored. A field of the wrong type or a page that
    // isn't an object is a format error, while a null page or a null document counts as missing.
    const Case cases[] = {
        {R"([])", "[]"},
        {R"([{}])", "[(- - -)]"},
        {R"([{"imageURL": null, "title": "T", "subheading": "S"}])", "[(- \"S\" \"T\")]"},
        {R"([{"title": "a"}, {"title": "b"}, {"title": "c"}])", "[(- - \"a\")(- - \"b\")(- - \"c\")]"},
        {R"([{"Title": "x", "imageUrl": "https://x.example/p.png", "note": 5}])", "[(- - -)]"},
        {R"([{"title": "ok"}, {"title": 3}])", "", kWrongFormat},
        {R"([{"title": "ok"}, "page"])", "", kWrongFormat},
        {R"([{"subheading": {"text": "x"}}])", "", kWrongFormat},
        {R"([{"title": "ok"}, null])", "", kMissing},
        {R"({"title": "not an array"})", "", kWrongFormat},
        {R"(null)", "", kMissing},
        {"", "", kWrongFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string json = c.json;
        auto result = TweakOSPage::decodeFeed(reinterpret_cast<const uint8_t*>(json.data()), json.size());
        // Tests the first character, so only a non-empty summary means the document must decode.
        if (*c.decoded) {
            ASSERT_TRUE(result.value);
            EXPECT_EQ(summary(*result.value), c.decoded);
        } else {
            EXPECT_FALSE(result.value) << "one bad page loses them all";
            ASSERT_NE(result.error, nullptr);
            EXPECT_EQ(result.error->description, c.error);
        }
    }
}

// Lookup of coding keys is case-sensitive and takes no index form.
TEST(TourFeed, CodingKeysMatchTheirTextExactly) {
    EXPECT_EQ(TweakOSPage::codingKey("imageURL"), TweakOSPage::CodingKeys::imageURL);
    EXPECT_EQ(TweakOSPage::codingKey("subheading"), TweakOSPage::CodingKeys::subheading);
    EXPECT_EQ(TweakOSPage::codingKey("title"), TweakOSPage::CodingKeys::title);
    EXPECT_EQ(TweakOSPage::codingKey("imageUrl"), std::nullopt);
    EXPECT_EQ(TweakOSPage::codingKey("0"), std::nullopt);
}

}  // namespace
