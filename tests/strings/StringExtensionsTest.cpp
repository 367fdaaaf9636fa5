/*
 * Checks the character members generated from VORL_CHARACTER_MEMBERS, plus `dot`, against a list
 * built separately from the characters. The header's order drives three parallel tables (names,
 * String members and MutableString members), so index i of each must match index i of kExpected.
 * String members return a new string with one character appended, while MutableString members
 * append to the wrapped object and return a view of that same object. With the library loaded, the
 * same names become methods and read-only properties of NSMutableString, and `dot` follows
 * whatever `point` does.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Property.h"
#include "screens/StringExtensions.h"
#include "tests/support/TestProcess.h"

namespace {

// One member as its name and the character it appends; PrintTo makes a failed comparison show
// both.
struct Member {
    std::string name;
    char character;
    bool operator==(const Member&) const = default;
    friend void PrintTo(const Member& m, std::ostream* os) { *os << m.name << " '" << m.character << "'"; }
};

// The members as they are meant to be, built from the characters rather than
// copied from the header: letters are named by themselves, digits by an
// underscore and the digit, the rest by a word.
std::vector<Member> expectedMembers() {
    std::vector<Member> out;
    for (char c = 'a'; c <= 'z'; ++c) out.push_back({std::string(1, c), c});
    for (char c = 'A'; c <= 'Z'; ++c) out.push_back({std::string(1, c), c});
    // So far 26 + 26 + 10 = 62 members; the 32 words below bring the total to 94.
    for (char c : std::string("1234567890")) out.push_back({"_" + std::string(1, c), c});
    // The word-named members by code point, in their order of declaration.
    // clang-format off
    const std::pair<const char*, char32_t> words[] = {
        {"space", 0x20}, {"point", 0x2E}, {"dash", 0x2D}, {"comma", 0x2C},
        {"semicolon", 0x3B}, {"colon", 0x3A}, {"apostrophe", 0x27}, {"quotation", 0x22},
        {"plus", 0x2B}, {"equals", 0x3D}, {"paren_left", 0x28}, {"paren_right", 0x29},
        {"asterisk", 0x2A}, {"ampersand", 0x26}, {"caret", 0x5E}, {"percent", 0x25},
        {"$", 0x24}, {"pound", 0x23}, {"at", 0x40}, {"exclamation", 0x21},
        {"question_mark", 0x3F}, {"back_slash", 0x5C}, {"forward_slash", 0x2F}, {"curly_left", 0x7B},
        {"curly_right", 0x7D}, {"bracket_left", 0x5B}, {"bracket_right", 0x5D}, {"bar", 0x7C},
        {"less_than", 0x3C}, {"greater_than", 0x3E}, {"underscore", 0x5F}, {"dot", 0x2E},
    };
    // clang-format on
    for (auto [name, codePoint] : words) out.push_back({name, static_cast<char>(codePoint)});
    return out;
}
const std::vector<Member> kExpected = expectedMembers();

// The members as the header declares them, in its order.
#define DECLARED(name, character) Member{#name, character},
// `dot` is added after the macro's list, so it comes last here, as it does in kExpected.
const std::vector<Member> kDeclared = {VORL_CHARACTER_MEMBERS(DECLARED) Member{"dot", '.'}};
#undef DECLARED
// Member pointers in the same order as kDeclared, so kValueMembers[i] is meant to append
// kExpected[i].character.
#define VALUE_MEMBER(name, character) &vorl::String::name,
const std::vector<vorl::String (vorl::String::*)() const> kValueMembers = {VORL_CHARACTER_MEMBERS(VALUE_MEMBER) &
                                                                           vorl::String::dot};
#undef VALUE_MEMBER
#define MUTABLE_MEMBER(name, character) &vorl::MutableString::name,
const std::vector<vorl::MutableString (vorl::MutableString::*)() const> kMutableMembers = {
    VORL_CHARACTER_MEMBERS(MUTABLE_MEMBER) & vorl::MutableString::dot};
#undef MUTABLE_MEMBER

objc::Ref<NSMutableString> mutableString(std::string text) { return NSMutableString::make(std::move(text)); }

TEST(StringExtensions, EveryPrintableCharacterButGraveAndTildeHasOneMemberAndTheFullStopTwo) {
    ASSERT_EQ(kDeclared.size(), 94u);
    std::multiset<char> seen;
    for (const Member& m : kDeclared) seen.insert(m.character);
    // Of the 95 printable characters from 0x20 to 0x7E, grave and tilde have no member and the
    // full stop has two (point and dot), giving 95 - 2 + 1 = 94.
    for (char c = 0x20; c <= 0x7E; ++c) EXPECT_EQ(seen.count(c), c == '.' ? 2u : c == '`' || c == '~' ? 0u : 1u) << c;
    ASSERT_EQ(kDeclared.size(), kExpected.size());
    for (std::size_t i = 0; i < kExpected.size(); ++i) EXPECT_EQ(kDeclared[i], kExpected[i]) << "member " << i;
}

TEST(StringExtensions, ValueMembersReturnACopyWithTheirCharacter) {
    ASSERT_EQ(kValueMembers.size(), kExpected.size());
    const vorl::String receiver("ab");
    for (std::size_t i = 0; i < kValueMembers.size(); ++i) {
        // On "ab", for example, the `_1` member yields "ab1" and `space` yields "ab ".
        EXPECT_EQ((receiver.*kValueMembers[i])().text(), "ab" + std::string(1, kExpected[i].character))
            << kExpected[i].name;
    }
    EXPECT_EQ(receiver.text(), "ab") << "the receiver stays as it was";
    // A default string is empty, so one member gives a one-character text.
    EXPECT_EQ(vorl::String().a().text(), "a");
    EXPECT_EQ(receiver.dot(), receiver.point());
}

TEST(StringExtensions, MutableMembersAppendInPlaceAndReturnTheSameString) {
    ASSERT_EQ(kMutableMembers.size(), kExpected.size());
    // All but `dot`, which sends `point` as a message: it needs the library's runtime entries (below).
    for (std::size_t i = 0; i + 1 < kMutableMembers.size(); ++i) {
        auto s = mutableString("ab");
        vorl::MutableString view(s);
        EXPECT_EQ((view.*kMutableMembers[i])().object(), s.get()) << kExpected[i].name;
        EXPECT_EQ(s->text, "ab" + std::string(1, kExpected[i].character)) << kExpected[i].name;
    }

    auto s = mutableString("");
    vorl::MutableString view(s);
    view.a();
    view.a();
    view.a();
    EXPECT_EQ(s->text, "aaa") << "every read appends again";

    auto greeting = mutableString("");
    // Each step of the chain wraps the same object, so the three appends build "Hi!" in one
    // string.
    vorl::MutableString h = vorl::MutableString(greeting).H();
    vorl::MutableString hi = h.i();
    vorl::MutableString bang = hi.exclamation();
    EXPECT_EQ(greeting->text, "Hi!");
    for (id step : {h.object(), hi.object(), bang.object()}) EXPECT_EQ(step, greeting.get());
}

// With the library loaded: the same members sent as messages.
class RuntimeStringExtensions : public ::testing::Test {
protected:
    // Loads the library once before any test of this suite, so that the runtime entries the tests
    // below look up exist.
    static void SetUpTestSuite() {
        TestProcess load;
        ASSERT_NE(dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    }
};

TEST_F(RuntimeStringExtensions, EachMemberIsAMethodAndAReadOnlyPropertyOfNSMutableString) {
    for (const auto& [name, character] : kExpected) {
        Method method = class_getOwnMethod(NSMutableString::cls(), sel_registerName(name));
        ASSERT_NE(method, nullptr) << name;
        // Each of the 94 names must be a method of NSMutableString with the checked type encoding,
        // and also a property whose attribute string matches exactly.
        EXPECT_TRUE(objc::encodingsMatch(method_getTypeEncoding(method), "@16@0:8")) << name;
        objc_property_t property = class_getProperty(NSMutableString::cls(), name.c_str());
        ASSERT_NE(property, nullptr) << name;
        EXPECT_STREQ(property_getAttributes(property), "T@\"NSMutableString\",R,N") << name;

        auto s = mutableString("ab");
        // The message's result must be the receiver itself, not a new string.
        objc::ObjectRef result = objc::send<objc::ObjectRef>(s, sel_registerName(name));
        EXPECT_EQ(result.get(), s.get()) << name;
        EXPECT_EQ(s->text, "ab" + std::string(1, character)) << name << " appends exactly one character";
    }
    EXPECT_EQ(class_getInstanceMethod(NSString::cls(), SEL_("a")), nullptr) << "immutable strings are left alone";
}

// A replacement `point` that appends a marker instead of a full stop, so the test can see which
// `point` ran.
objc::ObjectRef loudPoint(id self, SEL) {
    objc::send(self, SEL_("appendString:"), objc::str("<point>"));
    return self;
}

TEST_F(RuntimeStringExtensions, DotIsWhateverPointDoesInTheRuntime) {
    auto plain = mutableString("");
    // First the message, then the C++ member; together they leave "..".
    objc::send<objc::ObjectRef>(plain, SEL_("dot"));
    EXPECT_EQ(vorl::MutableString(plain).dot().object(), plain.get());
    EXPECT_EQ(plain->text, "..") << "one full stop each";

    // A subclass whose `point` does something else: both entries of `dot` follow it.
    static Class loud = objc::ClassBuilder("LoudPointString", "NSMutableString").method("point", &loudPoint).build();
    auto s = objc::createInstance<NSMutableString>(loud);
    EXPECT_EQ(objc::send<objc::ObjectRef>(s, SEL_("dot")).get(), s.get());
    EXPECT_EQ(vorl::MutableString(s).dot().object(), s.get());
    // Both dots reached the subclass's `point`, so the text is its marker twice and holds no full
    // stop.
    EXPECT_EQ(s->text, "<point><point>");
}

}  // namespace
