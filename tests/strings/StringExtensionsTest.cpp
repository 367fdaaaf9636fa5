#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/runtime/Property.h"
#include "screens/StringExtensions.h"
#include "tests/support/TestProcess.h"

namespace {

// The members in their order of declaration, and the character each appends.
const std::vector<std::string> kNames = {"a",
                                         "b",
                                         "c",
                                         "d",
                                         "e",
                                         "f",
                                         "g",
                                         "h",
                                         "i",
                                         "j",
                                         "k",
                                         "l",
                                         "m",
                                         "n",
                                         "o",
                                         "p",
                                         "q",
                                         "r",
                                         "s",
                                         "t",
                                         "u",
                                         "v",
                                         "w",
                                         "x",
                                         "y",
                                         "z",
                                         "A",
                                         "B",
                                         "C",
                                         "D",
                                         "E",
                                         "F",
                                         "G",
                                         "H",
                                         "I",
                                         "J",
                                         "K",
                                         "L",
                                         "M",
                                         "N",
                                         "O",
                                         "P",
                                         "Q",
                                         "R",
                                         "S",
                                         "T",
                                         "U",
                                         "V",
                                         "W",
                                         "X",
                                         "Y",
                                         "Z",
                                         "_1",
                                         "_2",
                                         "_3",
                                         "_4",
                                         "_5",
                                         "_6",
                                         "_7",
                                         "_8",
                                         "_9",
                                         "_0",
                                         "space",
                                         "point",
                                         "dash",
                                         "comma",
                                         "semicolon",
                                         "colon",
                                         "apostrophe",
                                         "quotation",
                                         "plus",
                                         "equals",
                                         "paren_left",
                                         "paren_right",
                                         "asterisk",
                                         "ampersand",
                                         "caret",
                                         "percent",
                                         "$",
                                         "pound",
                                         "at",
                                         "exclamation",
                                         "question_mark",
                                         "back_slash",
                                         "forward_slash",
                                         "curly_left",
                                         "curly_right",
                                         "bracket_left",
                                         "bracket_right",
                                         "bar",
                                         "less_than",
                                         "greater_than",
                                         "underscore",
                                         "dot"};
const std::string kCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890 .-,;:'\"+=()*&^%$#@!?\\/{}[]|<>_.";

// The members as the header declares them, in its order.
#define NAME_OF(name, character) #name,
const std::vector<std::string> kDeclaredNames = {VORL_CHARACTER_MEMBERS(NAME_OF) "dot"};
#undef NAME_OF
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
    ASSERT_EQ(kNames.size(), 94u);
    ASSERT_EQ(kCharacters.size(), 94u);
    std::multiset<char> seen(kCharacters.begin(), kCharacters.end());
    for (char c = 0x20; c <= 0x7E; ++c) EXPECT_EQ(seen.count(c), c == '.' ? 2u : c == '`' || c == '~' ? 0u : 1u) << c;
    EXPECT_EQ(kDeclaredNames, kNames);
}

TEST(StringExtensions, ValueMembersReturnACopyWithTheirCharacter) {
    ASSERT_EQ(kValueMembers.size(), kNames.size());
    const vorl::String receiver("ab");
    for (std::size_t i = 0; i < kValueMembers.size(); ++i) {
        EXPECT_EQ((receiver.*kValueMembers[i])().text(), "ab" + std::string(1, kCharacters[i])) << kNames[i];
    }
    EXPECT_EQ(receiver.text(), "ab") << "the receiver stays as it was";
    EXPECT_EQ(vorl::String().a().text(), "a");
    EXPECT_EQ(receiver.dot(), receiver.point());
}

TEST(StringExtensions, MutableMembersAppendInPlaceAndReturnTheSameString) {
    ASSERT_EQ(kMutableMembers.size(), kNames.size());
    // All but `dot`, which sends `point` as a message: it needs the library's runtime entries (below).
    for (std::size_t i = 0; i + 1 < kMutableMembers.size(); ++i) {
        auto s = mutableString("ab");
        vorl::MutableString view(s);
        EXPECT_EQ((view.*kMutableMembers[i])().object(), s.get()) << kNames[i];
        EXPECT_EQ(s->text, "ab" + std::string(1, kCharacters[i])) << kNames[i];
    }

    auto s = mutableString("");
    vorl::MutableString view(s);
    view.a();
    view.a();
    view.a();
    EXPECT_EQ(s->text, "aaa") << "every read appends again";

    auto greeting = mutableString("");
    vorl::MutableString h = vorl::MutableString(greeting).H();
    vorl::MutableString hi = h.i();
    vorl::MutableString bang = hi.exclamation();
    EXPECT_EQ(greeting->text, "Hi!");
    for (id step : {h.object(), hi.object(), bang.object()}) EXPECT_EQ(step, greeting.get());
}

// With the library loaded: the same members sent as messages.
class RuntimeStringExtensions : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TestProcess load;
        ASSERT_NE(dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    }
};

TEST_F(RuntimeStringExtensions, EachMemberIsAMethodAndAReadOnlyPropertyOfNSMutableString) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const std::string& name = kNames[i];
        Method method = class_getOwnMethod(NSMutableString::cls(), sel_registerName(name));
        ASSERT_NE(method, nullptr) << name;
        EXPECT_TRUE(objc::encodingsMatch(method_getTypeEncoding(method), "@16@0:8")) << name;
        objc_property_t property = class_getProperty(NSMutableString::cls(), name.c_str());
        ASSERT_NE(property, nullptr) << name;
        EXPECT_STREQ(property_getAttributes(property), "T@\"NSMutableString\",R,N") << name;

        auto s = mutableString("ab");
        objc::ObjectRef result = objc::send<objc::ObjectRef>(s, sel_registerName(name));
        EXPECT_EQ(result.get(), s.get()) << name;
        EXPECT_EQ(s->text, "ab" + std::string(1, kCharacters[i])) << name << " appends exactly one character";
    }
    EXPECT_EQ(class_getInstanceMethod(NSString::cls(), SEL_("a")), nullptr) << "immutable strings are left alone";
}

objc::ObjectRef loudPoint(id self, SEL) {
    objc::send(self, SEL_("appendString:"), objc::str("<point>"));
    return self;
}

TEST_F(RuntimeStringExtensions, DotIsWhateverPointDoesInTheRuntime) {
    auto plain = mutableString("");
    objc::send<objc::ObjectRef>(plain, SEL_("dot"));
    EXPECT_EQ(vorl::MutableString(plain).dot().object(), plain.get());
    EXPECT_EQ(plain->text, "..") << "one full stop each";

    // A subclass whose `point` does something else: both entries of `dot` follow it.
    static Class loud = objc::ClassBuilder("LoudPointString", "NSMutableString").method("point", &loudPoint).build();
    auto s = objc::createInstance<NSMutableString>(loud);
    EXPECT_EQ(objc::send<objc::ObjectRef>(s, SEL_("dot")).get(), s.get());
    EXPECT_EQ(vorl::MutableString(s).dot().object(), s.get());
    EXPECT_EQ(s->text, "<point><point>");
}

}  // namespace
