#include <gtest/gtest.h>

#include <vector>

#include "tests/support/SwitchedFlags.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/PropertyList.h"

namespace {

using objc::ObjectRef;
using platform::plist::Format;

void appendNumber(std::string& out, uint64_t value, unsigned width) {
    for (unsigned i = width; i > 0; --i) out += static_cast<char>(value >> (8 * (i - 1)));
}

std::string ascii(const std::string& text) {
    if (text.size() < 15) return static_cast<char>(0x50 | text.size()) + text;
    return std::string("\x5F\x10", 2) + static_cast<char>(text.size()) + text;
}

// A dictionary of fewer than 15 entries, one-byte references: {key, value} pairs.
std::string dictionary(std::vector<std::pair<int, int>> entries) {
    std::string out(1, static_cast<char>(0xD0 | entries.size()));
    for (auto& entry : entries) out += static_cast<char>(entry.first);
    for (auto& entry : entries) out += static_cast<char>(entry.second);
    return out;
}

// A list laid out by hand, as other writers may: the objects in the order
// given, one-byte references, offsets as wide as the last object's needs.
std::string handMade(const std::vector<std::string>& objects) {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(out.size());
        out += object;
    }
    uint64_t table = out.size();
    unsigned width = offsets.back() <= 0xFF ? 1 : 2;
    for (uint64_t offset : offsets) appendNumber(out, offset, width);
    out.append(6, '\0');
    out += static_cast<char>(width);
    out += '\1';
    appendNumber(out, objects.size(), 8);
    appendNumber(out, 0, 8);
    appendNumber(out, table, 8);
    return out;
}

// Root 0 -> configuration 2 -> "ios_darkmode_a" 4 -> "v" false; `more` objects after them.
std::vector<std::string> oneFlagOff(std::vector<std::string> more = {}) {
    std::vector<std::string> objects = {dictionary({{1, 2}}), ascii("FBMobileConfigStartupConfigs"),
                                        dictionary({{3, 4}}), ascii("ios_darkmode_a"),
                                        dictionary({{5, 6}}), ascii("v"),
                                        std::string(1, '\x08')};
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

ObjectRef switched(const std::string& bytes) {
    ObjectRef tree = platform::plist::parse(bytes, true);
    switchOnFlags(tree);
    return tree;
}

std::string xml(id tree) { return platform::plist::serialize(tree, Format::Xml).value_or("(none)"); }

// A configuration with one flag off, as `oneFlagOff`, whose root also holds `value` (object 7) under "x" (object 8).
std::vector<std::string> withRootValue(std::string value) {
    std::vector<std::string> objects = oneFlagOff({std::move(value), ascii("x")});
    objects[0] = dictionary({{1, 2}, {8, 7}});
    return objects;
}

uint64_t tableOf(const std::string& bytes) {
    uint64_t table = 0;
    for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i) table = table << 8 | static_cast<unsigned char>(bytes[i]);
    return table;
}

// As `withRootValue`, the value a data object (7) whose bytes are also the
// entry's (4): the entry's offset points into it, so its flag's reference is
// read as part of another object too.
std::string entryInsideData() {
    std::string bytes = handMade(withRootValue(std::string("\x43\xD1\x05\x06", 4)));
    uint64_t table = tableOf(bytes);
    bytes[table + 4] = static_cast<char>(bytes[table + 7] + 1);
    return bytes;
}

// Lists the patch takes (with what it adds) or declines, leaving the bytes.
TEST(BinaryPlistPatch, SwitchesFlagsWhereTheyLieOrDeclinesUntouched) {
    const std::string two("\x10\x00", 2);
    struct Case {
        const char* what;
        std::string bytes;
        bool inPlace;
        std::size_t added = 0;  // bytes: the true object and its offset
    };
    const Case cases[] = {
        {"a true object is added", handMade(oneFlagOff()), true, 2},
        {"an existing true object is used", handMade(withRootValue(std::string(1, '\x09'))), true, 0},
        {"the 256th object still fits a one-byte reference",
         handMade(oneFlagOff(std::vector<std::string>(248, two))), true, 3},
        {"the offset table widens for the added object",
         handMade(oneFlagOff({"\x4F\x11\x00\xD0" + std::string(208, 'x')})), true, 1 + 9 * 2 - 8},
        {"references too narrow for one more object", handMade(oneFlagOff(std::vector<std::string>(249, two))),
         false},
        {"an entry reached twice",
         handMade({dictionary({{1, 2}}), ascii("FBMobileConfigStartupConfigs"), dictionary({{3, 4}, {7, 4}}),
                   ascii("ios_darkmode_a"), dictionary({{5, 6}}), ascii("v"), std::string(1, '\x08'),
                   ascii("ios_darkmode_b")}),
         false},
        {"the configuration reached twice", handMade(withRootValue(dictionary({{3, 4}}))).replace(8 + 4, 1, "\x02"),
         false},
        {"an entry without its flag",
         handMade({dictionary({{1, 2}}), ascii("FBMobileConfigStartupConfigs"), dictionary({{3, 4}}),
                   ascii("ios_darkmode_a"), dictionary({})}),
         false},
        {"a root that is not a dictionary", *platform::plist::serialize(NSArray::make({}), Format::Binary), false},
        {"a loop outside the configuration", handMade(withRootValue(dictionary({{8, 7}}))), false},
        {"the flag's reference is also part of another object", entryInsideData(), false},
    };
    for (const Case& c : cases) {
        std::string bytes = c.bytes;
        ObjectRef expected = switched(c.bytes);
        ASSERT_EQ(platform::plist::switchOnFlagsInPlace(bytes, kDarkModeFlags), c.inPlace) << c.what;
        if (!c.inPlace) {
            EXPECT_EQ(bytes, c.bytes) << c.what;
            continue;
        }
        EXPECT_NE(xml(expected), xml(platform::plist::parse(c.bytes, true))) << c.what << ": a flag was off";
        EXPECT_EQ(xml(platform::plist::parse(bytes, true)), xml(expected)) << c.what;
        EXPECT_EQ(bytes.size(), c.bytes.size() + c.added) << c.what;
        std::size_t changed = 0;
        for (uint64_t i = 0; i < tableOf(c.bytes); ++i) changed += bytes[i] != c.bytes[i];
        EXPECT_EQ(changed, 1u) << c.what << ": only the flag's reference";
    }
}

// Every byte of a small list set to each of a few values: the patch either
// declines and leaves the bytes, or gives exactly what the objects would.
TEST(BinaryPlistPatch, DamagedListsNeverGiveAnotherTree) {
    const std::string original = handMade(oneFlagOff({ascii("ios_darkmode_b"), dictionary({{5, 10}}),
                                                      std::string("\x10\x00", 2), std::string(1, '\x09')}));
    for (std::size_t at = 0; at < original.size(); ++at) {
        for (unsigned char value : {0x00, 0x01, 0x07, 0x0F, 0x5F, 0xD2, 0xFF}) {
            std::string damaged = original;
            damaged[at] = static_cast<char>(value);
            std::string bytes = damaged;
            ObjectRef expected = switched(damaged);
            bool inPlace = platform::plist::switchOnFlagsInPlace(bytes, kDarkModeFlags);
            if (!inPlace) {
                EXPECT_EQ(bytes, damaged) << "byte " << at << " = " << int(value);
            } else {
                ASSERT_TRUE(objc::as<NSDictionary>(expected)) << "byte " << at << " = " << int(value);
                EXPECT_EQ(xml(platform::plist::parse(bytes, true)), xml(expected))
                    << "byte " << at << " = " << int(value);
            }
        }
    }
}

}  // namespace
