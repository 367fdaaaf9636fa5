/*
 * Checks declared properties: the attribute string built from a list, the first declaration of a
 * name kept, lookup through superclasses, a subclass's own redeclaration, and nil or missing
 * input.
 */
#include "RuntimeTestSupport.h"
#include "platform/runtime/Property.h"

namespace {

// Type NSString, read-only (R), nonatomic (N). These are joined by commas into the attribute
// string and passed with a count of 3.
const objc_property_attribute_t kReadOnlyString[] = {{"T", "@\"NSString\""}, {"R", ""}, {"N", ""}};

TEST(Property, DeclaredOnceAndFoundFromSubclasses) {
    Class base = objc::ClassBuilder(uniqueName("PropertyBase"), "NSObject").build();
    Class leaf = objc::ClassBuilder(uniqueName("PropertyLeaf"), base).build();

    EXPECT_TRUE(class_addProperty(base, "title", kReadOnlyString, 3));
    objc_property_t title = class_getProperty(base, "title");
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(property_getName(title), "title");
    EXPECT_STREQ(property_getAttributes(title), "T@\"NSString\",R,N");

    const objc_property_attribute_t other[] = {{"T", "q"}};
    EXPECT_FALSE(class_addProperty(base, "title", other, 1)) << "the first declaration stays";
    EXPECT_STREQ(property_getAttributes(class_getProperty(base, "title")), "T@\"NSString\",R,N");

    EXPECT_EQ(class_getProperty(leaf, "title"), title) << "inherited";
    // class_copyPropertyList gives only what the class itself declares, so the leaf's list is
    // empty even though lookup finds the base's declaration.
    EXPECT_TRUE(class_copyPropertyList(leaf).empty()) << "but not the leaf's own";
    EXPECT_TRUE(class_addProperty(leaf, "title", other, 1)) << "a subclass may redeclare it";
    EXPECT_STREQ(property_getAttributes(class_getProperty(leaf, "title")), "Tq");
    EXPECT_EQ(class_getProperty(base, "title"), title);

    EXPECT_EQ(class_getProperty(base, "missing"), nullptr);
    EXPECT_EQ(class_getProperty(nullptr, "title"), nullptr);
    EXPECT_FALSE(class_addProperty(nullptr, "title", kReadOnlyString, 3));
    EXPECT_EQ(class_getInstanceMethod(base, SEL_("title")), nullptr) << "declaring adds no getter";
}

}  // namespace
