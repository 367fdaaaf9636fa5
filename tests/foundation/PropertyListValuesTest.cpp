/*
 * Checks that values survive the property list writer and reader exactly, judged by bits and order
 * through same. It also uses libplist as an independent reader and writer. Random trees from
 * seeded TreeMaker instances are serialized in binary. Each tree is read back by libplist and
 * walked node by node with expectSame. libplist's XML of that tree is compared with this writer's
 * XML, and the tree's own parse must give the same tree back. One test patches the flags of
 * start-up configurations in place, in this writer's layout and in libplist's. The result must
 * read as the tree with its flags switched on and then written whole.
 */
#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <random>

#include "FoundationTestSupport.h"
#include "tests/support/SwitchedFlags.h"
#include "platform/foundation/KeyedArchiverUID.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace {

using objc::ObjectRef;
using platform::plist::Format;

// Same class and the same value, bit for bit; containers entry by entry, in order.
bool same(id a, id b) {
    // Two null pointers compare as different, and so do objects of different classes.
    if (!a || !b || a->isa != b->isa) return false;
    if (auto* n = objc::as<NSNumber>(a)) {
        auto& m = objc::as<NSNumber>(b)->value;
        // The variant's alternative must match, so false and the whole number 0 count as different
        // values.
        if (n->value.index() != m.index()) return false;
        // Reals are compared by bit pattern, so 0.0 and -0.0 differ, and a NaN matches only the
        // identical NaN.
        if (auto* d = std::get_if<double>(&n->value)) return std::bit_cast<uint64_t>(*d) == std::bit_cast<uint64_t>(std::get<double>(m));
        return n->value == m;
    }
    if (auto* d = objc::as<NSDate>(a))
        return std::bit_cast<uint64_t>(d->secondsSinceReferenceDate) ==
               std::bit_cast<uint64_t>(objc::as<NSDate>(b)->secondsSinceReferenceDate);
    if (auto* u = objc::as<KeyedArchiverUID>(a)) return u->value == objc::as<KeyedArchiverUID>(b)->value;
    if (auto* s = objc::as<NSString>(a)) return s->text == objc::as<NSString>(b)->text;
    if (auto* d = objc::as<NSData>(a)) return d->bytes == objc::as<NSData>(b)->bytes;
    if (auto* x = objc::as<NSArray>(a)) {
        auto& y = objc::as<NSArray>(b)->items;
        if (x->items.size() != y.size()) return false;
        for (std::size_t i = 0; i < y.size(); ++i)
            if (!same(x->items[i], y[i])) return false;
        return true;
    }
    if (auto* x = objc::as<NSDictionary>(a)) {
        auto& y = objc::as<NSDictionary>(b)->entries;
        if (x->entries.size() != y.size()) return false;
        for (std::size_t i = 0; i < y.size(); ++i)
            if (x->entries[i].first != y[i].first || !same(x->entries[i].second, y[i].second)) return false;
        return true;
    }
    // Any class not handled above counts as different.
    return false;
}

ObjectRef inDictionary(ObjectRef value) {
    auto d = NSDictionary::make();
    d->set("value", value);
    return d;
}

TEST(PropertyListValues, EveryValueComesBackExactly) {
    struct Case {
        const char* what;
        ObjectRef value;
        bool xmlToo;  // XML keeps whole seconds of dates and has no UIDs
    };
    const Case cases[] = {
        {"2^63", NSNumber::makeUnsigned(1ul << 63), true},
        {"2^64-1", NSNumber::makeUnsigned(ULONG_MAX), true},
        {"-1", NSNumber::make(-1L), true},
        {"the lowest whole number", NSNumber::make(LONG_MIN), true},
        {"2^32", NSNumber::make(1L << 32), true},
        {"255", NSNumber::make(255L), true},
        {"65536", NSNumber::make(65536L), true},
        {"0.1", NSNumber::make(0.1), true},
        {"a date before 1933", NSDate::make(-3e9), true},
        {"a date after 2069", NSDate::make(4e9), true},
        {"the year 1800", NSDate::make(-6343200000.0), true},
        {"a date with a fraction", NSDate::make(1.25), false},
        {"a date before the reference date with a fraction", NSDate::make(-1.5), false},
        {"a far date with a fraction", NSDate::make(5e9 + 0.125), false},
        {"a UID", KeyedArchiverUID::make(7), false},
        {"a large UID", KeyedArchiverUID::make(70000), false},
    };
    for (const Case& c : cases) {
        for (Format format : {Format::Binary, Format::Xml}) {
            if (format == Format::Xml && !c.xmlToo) continue;
            ObjectRef tree = inDictionary(c.value);
            auto bytes = platform::plist::serialize(tree, format);
            ASSERT_TRUE(bytes) << c.what;
            ObjectRef back = platform::plist::parse(*bytes, false);
            EXPECT_TRUE(same(tree, back)) << c.what << (format == Format::Xml ? " in XML" : " in binary");
            // Writing the read tree again must give the same bytes in the same format.
            EXPECT_EQ(platform::plist::serialize(back, format), bytes) << c.what;
        }
    }
}

// Random trees of every kind of value the format holds.
class TreeMaker {
public:
    // A fixed seed gives the same sequence every time, so a failing seed can be rerun exactly.
    explicit TreeMaker(unsigned seed) : random_(seed) {}

    ObjectRef tree(int depth) {
        // Kinds 0 to 5 are leaves. Kinds 6 and 7 are containers and are chosen only while depth
        // remains, so depth limits how deep a tree can nest.
        switch (depth > 0 ? pick(8) : pick(6)) {
            case 0: return objc::str(text());
            case 1: return number();
            case 2: return NSNumber::make(pick(2) == 0);
            case 3: {
                // Within libplist's 32-bit seconds, in quarters so that its microseconds are exact.
                double seconds = double(std::uniform_int_distribution<long>(INT32_MIN + 1, INT32_MAX - 1)(random_));
                // Fractions of a quarter second are exact in binary and give a whole number of
                // microseconds, for example 0.75 gives 750000.
                return NSDate::make(seconds + 0.25 * double(pick(4)));
            }
            case 4: {
                std::vector<uint8_t> bytes(pick(40));
                for (auto& b : bytes) b = static_cast<uint8_t>(pick(256));
                return NSData::make(std::move(bytes));
            }
            // A value from -2^19 to 2^19-1, scaled by 2 to a power from -100 to 99, is always an
            // exact double. A value of 2^19 before the shift gives 0.0.
            case 5: return NSNumber::make(std::ldexp(double(pick(1 << 20)) - (1 << 19), int(pick(200)) - 100));
            case 6: {
                auto array = NSArray::make();
                // size() may return 0, so empty arrays occur.
                for (std::size_t n = size(); n > 0; --n) array->items.push_back(tree(depth - 1));
                return array;
            }
            default: {
                auto dict = NSDictionary::make();
                for (std::size_t n = size(); n > 0; --n) dict->set(text(), tree(depth - 1));
                return dict;
            }
        }
    }

    // A start-up configuration: flags of every kind, each entry with its flag
    // (one without would be written through the objects), and other entries.
    ObjectRef startupConfiguration() {
        auto configs = NSDictionary::make();
        // One time in four the configuration gets 20 to 319 entries, otherwise 0 to 11.
        for (std::size_t n = pick(4) == 0 ? 20 + pick(300) : pick(12); n > 0; --n) {
            // The darkmode prefix is listed twice, so it is chosen half the time.
            static const char* prefixes[] = {"ios_darkmode_", "ios_darkmode_", "ios_feed_", "IOS_DARKMODE_"};
            std::string key = prefixes[pick(4)] + text();
            if (pick(8) == 0) {  // any other value; a dictionary still with its flag
                ObjectRef other = tree(2);
                // Only when the random value is a dictionary does it also get a "v" entry.
                if (auto* dict = objc::as<NSDictionary>(other)) dict->set("v", tree(1));
                configs->set(key, other);
                continue;
            }
            // The flags span booleans, whole numbers, reals, text and one random tree, so every
            // kind of "v" appears.
            ObjectRef flags[] = {NSNumber::make(false), NSNumber::make(true), NSNumber::make(0L), NSNumber::make(7L),
                                 NSNumber::make(0.0), NSNumber::make(-0.5), objc::str("NO"), objc::str(" +0012"),
                                 objc::str("YES"), tree(1)};
            auto entry = NSDictionary::make();
            for (std::size_t extra = pick(3); extra > 0; --extra) entry->set(text(), tree(1));
            // The extra entries are added first, so "v" does not always come first in the
            // dictionary.
            entry->set("v", flags[pick(std::size(flags))]);
            if (pick(2) == 0) entry->set("t", number());
            configs->set(key, entry);
        }
        return configs;
    }

private:
    // n must be at least 1, because the range ends at n - 1.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    // Mostly small; sometimes past the 15 a marker can count by itself.
    std::size_t size() { return pick(10) == 0 ? 15 + pick(30) : pick(6); }

    std::string text() {
        static const char* pieces[] = {"a", "ios_darkmode_", "v", "Z", " ", "é", "ß", "✓", "🌙", "𝄞", "中文", "ا"};
        std::string s;
        // One text in four has 16 to 35 pieces, otherwise 0 to 5, so empty texts occur. The pieces
        // include UTF-8 sequences of two to four bytes.
        for (std::size_t n = pick(4) == 0 ? 16 + pick(20) : pick(6); n > 0; --n) s += pieces[pick(std::size(pieces))];
        return s;
    }

    ObjectRef number() {
        // The cases cover small non-negative numbers, negatives down to -2^31, 63-bit non-negative
        // numbers, unsigned values from 2^63 up, values below 2^33, and full 64-bit patterns that
        // are negative about half the time.
        switch (pick(6)) {
            case 0: return NSNumber::make(static_cast<long>(pick(300)));
            case 1: return NSNumber::make(-static_cast<long>(pick(1u << 31)) - 1);
            case 2: return NSNumber::make(static_cast<long>(random_() >> 1));
            case 3: return NSNumber::makeUnsigned((1ul << 63) | random_());
            case 4: return NSNumber::make(static_cast<long>(pick(1ul << 33)));
            default: return NSNumber::make(static_cast<long>(random_()));
        }
    }

    std::mt19937_64 random_;
};

// What libplist read is the tree: each value through libplist's own accessors.
void expectSame(plist_t node, id object, const std::string& at) {
    if (auto* dict = objc::as<NSDictionary>(object)) {
        ASSERT_EQ(plist_get_node_type(node), PLIST_DICT) << at;
        ASSERT_EQ(plist_dict_get_size(node), dict->entries.size()) << at;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        // libplist's iterator must return the entries in the order they were stored, matching this
        // tree's order.
        for (auto& [key, value] : dict->entries) {
            char* readKey = nullptr;
            plist_t readValue = nullptr;
            plist_dict_next_item(node, it, &readKey, &readValue);
            EXPECT_EQ(std::string(readKey ? readKey : ""), key) << at;
            // libplist hands back an allocated copy of each key, so it is freed here, just as the
            // iterator is freed after the loop.
            free(readKey);
            expectSame(readValue, value, at + "/" + key);
        }
        free(it);
    } else if (auto* array = objc::as<NSArray>(object)) {
        ASSERT_EQ(plist_get_node_type(node), PLIST_ARRAY) << at;
        ASSERT_EQ(plist_array_get_size(node), array->items.size()) << at;
        for (uint32_t i = 0; i < array->items.size(); ++i)
            expectSame(plist_array_get_item(node, i), array->items[i], at + "/" + std::to_string(i));
    } else if (auto* s = objc::as<NSString>(object)) {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        // Reading with the length returned, not up to a NUL, compares the whole stored text.
        EXPECT_EQ(std::string(text ? text : "", length), s->text) << at;
    } else if (auto* n = objc::as<NSNumber>(object)) {
        if (auto* b = std::get_if<bool>(&n->value)) {
            // Starting at 2, which is neither true nor false, makes sure that a node that is not a
            // boolean fails the check.
            uint8_t read = 2;
            plist_get_bool_val(node, &read);
            EXPECT_EQ(read, *b) << at;
        } else if (auto* d = std::get_if<double>(&n->value)) {
            double read = 0;
            plist_get_real_val(node, &read);
            // Real numbers must match exactly, with no tolerance.
            EXPECT_EQ(read, *d) << at;
        } else {
            uint64_t read = 0;
            plist_get_uint_val(node, &read);
            EXPECT_EQ(plist_get_node_type(node), PLIST_UINT) << at;
            // Signed values are compared through their 64-bit pattern, so -1 must read as 2^64-1
            // from an unsigned node.
            EXPECT_EQ(read, std::visit([](auto v) { return static_cast<uint64_t>(v); }, n->value)) << at;
        }
    } else if (auto* date = objc::as<NSDate>(object)) {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        double seconds = date->secondsSinceReferenceDate;
        EXPECT_EQ(sec, static_cast<int32_t>(seconds)) << at;
        // Seconds are cut toward zero and the microseconds come from the size of the fraction. For
        // -1.25 this gives seconds -1 and microseconds 250000.
        EXPECT_EQ(usec, static_cast<int32_t>(std::fabs(seconds - std::trunc(seconds)) * 1e6)) << at;
    } else if (auto* data = objc::as<NSData>(object)) {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        EXPECT_EQ(std::string(bytes, length), std::string(data->bytes.begin(), data->bytes.end())) << at;
    } else {
        FAIL() << at << ": unexpected object";
    }
}

// What libplist writes of a tree, through one of its writers (XML or binary).
template <class Write>
std::string libplistWritten(plist_t node, Write write) {
    // libplist allocates the output buffer, and it is freed once copied. A null output counts as
    // empty text.
    char* out = nullptr;
    uint32_t length = 0;
    write(node, &out, &length);
    std::string written(out ? out : "", length);
    free(out);
    return written;
}
std::string libplistXml(plist_t node) { return libplistWritten(node, plist_to_xml); }
std::string libplistBinary(plist_t node) { return libplistWritten(node, plist_to_bin); }

TEST(PropertyListValues, LibplistReadsEveryWrittenBinaryListAsTheSameTree) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        TreeMaker maker(seed);
        auto root = NSDictionary::make();
        // Six trees of depth 4 per seed give each list many nested containers.
        for (int i = 0; i < 6; ++i) root->set("tree " + std::to_string(i), maker.tree(4));
        auto bytes = platform::plist::serialize(root, Format::Binary);
        ASSERT_TRUE(bytes) << "seed " << seed;
        plist_t node = nullptr;
        // libplist reads this writer's binary output on its own, so the check does not depend on
        // this code's reader.
        plist_from_bin(bytes->data(), static_cast<uint32_t>(bytes->size()), &node);
        ASSERT_TRUE(node) << "seed " << seed;
        expectSame(node, root, "seed " + std::to_string(seed));
        // Whole numbers from 2^63 on: libplist writes them unsigned only when it read them so.
        EXPECT_EQ(libplistXml(node), platform::plist::serialize(root, Format::Xml)) << "seed " << seed;
        plist_free(node);
        EXPECT_TRUE(same(platform::plist::parse(*bytes, false), root)) << "seed " << seed;
    }
}

// A binary list with its flags switched on in place reads, in libplist as
// here, as the tree with the flags switched on written whole: for lists laid
// out by this writer and by libplist's (objects in another order, the root
// first).
TEST(PropertyListValues, LibplistReadsEveryPatchedBinaryListAsTheSwitchedTree) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        TreeMaker maker(seed);
        auto root = NSDictionary::make();
        // Three random trees sit beside a start-up configuration under the key the flag patching
        // works on.
        for (int i = 0; i < 3; ++i) root->set("tree " + std::to_string(i), maker.tree(3));
        root->set("FBMobileConfigStartupConfigs", maker.startupConfiguration());
        auto ours = platform::plist::serialize(root, Format::Binary);
        ASSERT_TRUE(ours) << "seed " << seed;
        plist_t read = nullptr;
        plist_from_bin(ours->data(), static_cast<uint32_t>(ours->size()), &read);
        ASSERT_TRUE(read) << "seed " << seed;
        // Writing the tree again with libplist's binary writer gives a second layout of the same
        // tree to patch.
        std::string theirs = libplistBinary(read);
        plist_free(read);

        for (const std::string* bytes : {&*ours, &theirs}) {
            std::string at = "seed " + std::to_string(seed) + (bytes == &theirs ? " (libplist's layout)" : "");
            // The expected result is the parsed tree with switchOnFlags applied, which stands for
            // switching on the flags and then writing the whole tree.
            ObjectRef expected = platform::plist::parse(*bytes, true);
            ASSERT_TRUE(expected) << at;
            switchOnFlags(expected);
            std::string patched = *bytes;
            // switchOnFlagsInPlace reports whether it patched the bytes. When it did not, the
            // bytes must be exactly as they were.
            bool inPlace = platform::plist::switchOnFlagsInPlace(patched, kDarkModeFlags);
            // This writer shares no dictionary, so every one of its lists can be patched.
            if (bytes == &*ours) {
                ASSERT_TRUE(inPlace) << at;
            }
            if (!inPlace) {
                EXPECT_EQ(patched, *bytes) << at << ": left untouched";
                continue;
            }
            // The patched bytes must match the expected tree in this reader, in libplist's reader
            // and in libplist's XML.
            EXPECT_TRUE(same(platform::plist::parse(patched, true), expected)) << at;
            plist_t node = nullptr;
            plist_from_bin(patched.data(), static_cast<uint32_t>(patched.size()), &node);
            ASSERT_TRUE(node) << at;
            expectSame(node, expected, at);
            EXPECT_EQ(libplistXml(node), platform::plist::serialize(expected, Format::Xml)) << at;
            plist_free(node);
        }
    }
}

TEST(PropertyListValues, LargeListsUseWiderReferencesAndOffsets) {
    auto root = NSDictionary::make();
    // 70,000 keys plus 70,000 values give 140,000 objects besides the root. That is more than two
    // bytes can number, so each reference needs four bytes.
    for (long i = 0; i < 70000; ++i) root->set("key " + std::to_string(i), NSNumber::make(i * 1000003));
    auto bytes = platform::plist::serialize(root, Format::Binary);
    ASSERT_TRUE(bytes);
    // The binary trailer is the last 32 bytes, and its eighth byte is the size of an object
    // reference, which sits 25 bytes from the end.
    EXPECT_EQ((*bytes)[bytes->size() - 25], 4) << "references to 140,000 objects take four bytes";
    plist_t node = nullptr;
    plist_from_bin(bytes->data(), static_cast<uint32_t>(bytes->size()), &node);
    ASSERT_TRUE(node);
    expectSame(node, root, "large");
    plist_free(node);
    EXPECT_TRUE(same(platform::plist::parse(*bytes, false), root));
}

}  // namespace
