/*
 * Checks text handling in both property list formats. Valid UTF-8 keys and values, including
 * characters outside the Basic Multilingual Plane, survive a serialize and parse in memory. Text
 * that is not valid UTF-8, or that holds a NUL, is refused by serialize and by writeFile, which
 * then leave the earlier file alone. A binary list edited so that a key or text holds a NUL is
 * refused when parsed.
 */
#include "FoundationTestSupport.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace {

using PropertyListText = TempDataRoot;
using platform::plist::Format;

// Builds a dictionary with one text entry. It is used both to place a text as a value and to place
// it as a key.
objc::ObjectRef withText(const std::string& key, const std::string& value) {
    auto d = NSMutableDictionary::make();
    d->set(key, objc::str(value));
    return d;
}

TEST_F(PropertyListText, UnicodeTextRoundTripsInBothFormats) {
    for (Format format : {Format::Binary, Format::Xml}) {
        auto tree = withText("clé 🌙", "ünïcode ✓ 𝄞");
        auto back = platform::plist::parse(*platform::plist::serialize(tree, format), false);
        ASSERT_TRUE(back);
        EXPECT_EQ(objc::textOf(objc::as<NSDictionary>(back)->find("clé 🌙")), "ünïcode ✓ 𝄞");
    }
}

TEST_F(PropertyListText, TextThatWouldComeOutChangedIsNotWritten) {
    const std::string cases[] = {
        std::string("a\0b", 3),  // a NUL inside
        "caf\xe9",               // Latin-1, not UTF-8
        "\xed\xa0\x80",          // a UTF-16 surrogate
        "\xc0\xaf",              // an overlong encoding
        "\xf4\x90\x80\x80",      // beyond U+10FFFF
        "\xe2\x82",              // cut short
    };
    auto path = root_ / "keep.plist";
    for (Format format : {Format::Binary, Format::Xml}) {
        ASSERT_TRUE(platform::plist::writeFile(path, withText("k", "v"), format));
        std::string before = readFile(path);
        for (const std::string& text : cases) {
            EXPECT_FALSE(platform::plist::serialize(withText("k", text), format)) << "as a value";
            EXPECT_FALSE(platform::plist::serialize(withText(text, "v"), format)) << "as a key";
            EXPECT_FALSE(platform::plist::writeFile(path, withText(text, "v"), format));
            EXPECT_EQ(readFile(path), before);
        }
    }
}

// libplist aborts the process when asked for such a text; the list is refused instead.
TEST_F(PropertyListText, ABinaryListWithANulInsideAKeyOrTextIsNotRead) {
    struct Case {
        const char* what;
        objc::ObjectRef tree;
        // written and nul have the same length, so the replacement keeps every later offset in the
        // binary list valid.
        std::string written, nul;  // the NUL takes the place of `written` in the bytes
    };
    const Case cases[] = {
        {"ASCII text", withText("k", "aXb"), "aXb", std::string("a\0b", 3)},
        {"ASCII key", withText("kXy", "v"), "kXy", std::string("k\0y", 3)},
        {"UTF-16 text", withText("k", "aé"), std::string("\0a\0\xe9", 4), std::string("\0a\0\0", 4)},
        {"UTF-16 key", withText("ké", "v"), std::string("\0k\0\xe9", 4), std::string("\0k\0\0", 4)},
    };
    for (const Case& c : cases) {
        std::string bytes = *platform::plist::serialize(c.tree, Format::Binary);
        // Finding the placeholder bytes in the output is what locates the key or text to change.
        // ASCII text is stored byte for byte, so "aXb" appears as written.
        std::size_t at = bytes.find(c.written);
        ASSERT_NE(at, std::string::npos) << c.what;
        // The unchanged bytes must parse, so the later refusal is caused by the NUL alone.
        ASSERT_TRUE(platform::plist::parse(bytes, false)) << c.what << " reads before the change";
        bytes.replace(at, c.written.size(), c.nul);
        EXPECT_FALSE(platform::plist::parse(bytes, false)) << c.what;
    }
}

}  // namespace
