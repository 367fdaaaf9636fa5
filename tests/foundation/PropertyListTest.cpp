/*
 * Checks that property lists written to files come back from both formats as the same tree. The
 * reader also reports which format it found. Unreadable input or a missing file gives an empty
 * result instead of an error. A write that fails must leave the earlier file unchanged and leave
 * no temporary file behind. Files go under the fresh data root that TempDataRoot gives each test.
 */
#include "FoundationTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"

namespace {

using PropertyList = TempDataRoot;
using platform::plist::Format;

// Builds a tree with a nested dictionary, a false boolean, text, a whole number, a real number and
// an array that holds text and bytes, so both formats must carry every kind of value.
objc::ObjectRef sample() {
    auto inner = NSMutableDictionary::make();
    inner->set("v", NSNumber::make(false));
    inner->set("when", objc::str("never"));
    auto root = NSMutableDictionary::make();
    root->set("FBMobileConfigStartupConfigs", inner);
    root->set("count", NSNumber::make(42L));
    root->set("ratio", NSNumber::make(0.5));
    root->set("list", NSArray::make({objc::str("a"), NSData::make({1, 2, 3})}));
    return root;
}

TEST_F(PropertyList, RoundTripsInBothFormatsAndRemembersWhichOneItRead) {
    for (Format format : {Format::Binary, Format::Xml}) {
        auto path = root_ / "sample.plist";
        ASSERT_TRUE(platform::plist::writeFile(path, sample(), format));
        Format seen{};
        // The true argument is what makes the containers come back mutable, nested ones included,
        // as the casts to NSMutableDictionary below require. seen receives the format that was
        // detected.
        auto back = platform::plist::readFile(path, true, &seen);
        EXPECT_EQ(seen, format);
        auto* dict = objc::as<NSMutableDictionary>(back);
        ASSERT_NE(dict, nullptr);
        auto* inner = objc::as<NSMutableDictionary>(dict->find("FBMobileConfigStartupConfigs"));
        ASSERT_NE(inner, nullptr) << "containers inside are mutable too";
        EXPECT_FALSE(objc::as<NSNumber>(inner->find("v"))->boolValue());
        EXPECT_EQ(objc::as<NSNumber>(dict->find("count"))->longValue(), 42);
        EXPECT_DOUBLE_EQ(objc::as<NSNumber>(dict->find("ratio"))->doubleValue(), 0.5);
        auto* list = objc::as<NSArray>(dict->find("list"));
        ASSERT_EQ(list->items.size(), 2u);
        EXPECT_EQ(objc::as<NSData>(list->items[1])->bytes, (std::vector<uint8_t>{1, 2, 3}));
        // Serializing what was read gives the same bytes as serializing the original tree, so no
        // value, kind or order was changed on the way through.
        EXPECT_EQ(platform::plist::serialize(back, format), platform::plist::serialize(sample(), format));
    }
}

TEST_F(PropertyList, UnreadableInputGivesNothing) {
    // Four inputs: empty, plain text, a binary header followed by only two bytes, and XML that
    // stops inside a dictionary. Each must be refused.
    for (std::string bytes : {std::string(), std::string("garbage"), std::string("bplist00\x01\x02", 10),
                              std::string("<?xml version=\"1.0\"?><plist><dict><key>a</key>")}) {
        EXPECT_FALSE(platform::plist::parse(bytes, false)) << bytes;
    }
    EXPECT_FALSE(platform::plist::readFile(root_ / "missing.plist", false));
}

TEST_F(PropertyList, AFailedWriteLeavesTheOldFile) {
    auto path = root_ / "keep.plist";
    ASSERT_TRUE(platform::plist::writeFile(path, sample(), Format::Xml));
    std::string before = readFile(path);
    auto unrepresentable = NSMutableDictionary::make();
    // A plain NSObject has no property list form, so writing this dictionary fails.
    unrepresentable->set("view", objc::makeObject(objc_getClass("NSObject")));
    EXPECT_FALSE(platform::plist::writeFile(path, unrepresentable, Format::Xml));
    EXPECT_EQ(readFile(path), before);
    // The atomic write fails when its folder does not exist. The loop below then checks that
    // neither failure left a file with ".tmp." in its name.
    EXPECT_FALSE(platform::writeFileAtomically(root_ / "no-such-folder" / "x.plist", "data"));
    for (auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << "no temporary file left";
}

}  // namespace
