/*
 * Checks sim::parseLiteral, which reads one scenario word into an objc::Value holding nil, a bool,
 * a long, a double or a rect, and sim::formatResult, which prints a Value of a given Type the way
 * scenarios write it. One test ties them together: every accepted literal formats back to its own
 * spelling. A last group checks that sim::printable escapes control characters and invalid UTF-8
 * while keeping other text.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "sim/Values.h"

using objc::Type;
using objc::Value;
using sim::formatResult;
using sim::parseLiteral;

namespace {

TEST(Literals, ParseToTheValueTheyStandFor) {
    struct Case {
        const char* word;
        Value value;
    };
    // "3." reads as a double, and the largest long is accepted while one more is rejected below;
    // spaces inside braces are allowed.
    const Case cases[] = {
        {"nil", Value()},
        {"YES", Value(true)},
        {"NO", Value(false)},
        {"42", Value(42L)},
        {"-7", Value(-7L)},
        {"0", Value(0L)},
        {"2.5", Value(2.5)},
        {"-0.25", Value(-0.25)},
        {"3.", Value(3.0)},
        {"9223372036854775807", Value(9223372036854775807L)},
        {"{1,2,3,4}", Value(CGRectMake(1, 2, 3, 4))},
        {"{ 0, -1.5 ,10, 20 }", Value(CGRectMake(0, -1.5, 10, 20))},
    };
    for (const Case& c : cases) {
        std::optional<Value> parsed = parseLiteral(c.word);
        ASSERT_TRUE(parsed) << c.word;
        // index() compares which kind the Value holds, so 3.0 stored as a long would fail here
        // even if it compared equal.
        EXPECT_EQ(parsed->index(), c.value.index()) << c.word << ": wrong kind of value";
        EXPECT_TRUE(*parsed == c.value) << c.word;
    }
}

TEST(Literals, OtherWordsAreNotValues) {
    // Matching is case sensitive, exponents, hex and a leading plus are refused, and a rect needs
    // exactly four numeric parts.
    for (const char* word : {"", "yes", "Nil", "-", ".", "1.2.3", "1e5", "12abc", "+3", "0x10", "9223372036854775808",
                             "{1,2,3}", "{1,2,3,4,5}", "{1,2,x,4}", "{1,,3,4}", "{}", "NSString", "$name"}) {
        EXPECT_FALSE(parseLiteral(word)) << word;
    }
}

TEST(Results, ShowAsScenariosWriteThem) {
    struct Case {
        Value value;
        Type type;
        const char* shown;
    };
    // Strings, mutable ones too, print quoted with their quotes escaped; other objects and a class
    // print a class name; doubles print shortest, so 3.0 is "3"; a null C string prints "nil".
    const Case cases[] = {
        {Value(), Type::Void, "void"},
        {Value(), Type::Object, "nil"},
        {Value(objc::ObjectRef()), Type::Object, "nil"},
        {Value(objc::str("say \"hi\"")), Type::Object, R"("say \"hi\"")"},
        {Value(objc::ObjectRef(NSMutableString::make("m"))), Type::Object, R"("m")"},
        {Value(objc::ObjectRef(NSNumber::make(3L))), Type::Object, "NSNumber"},
        {Value(objc::ObjectRef(objc_getClass("NSString"))), Type::Object, "NSString"},
        {Value(true), Type::Bool, "YES"},
        {Value(false), Type::Bool, "NO"},
        {Value(-12L), Type::Long, "-12"},
        {Value(18446744073709551615UL), Type::ULong, "18446744073709551615"},
        {Value(2.5), Type::Double, "2.5"},
        {Value(3.0), Type::Double, "3"},
        {Value(0.1), Type::Double, "0.1"},
        {Value(CGRectMake(0, 1.5, 320, 44)), Type::Rect, "{0,1.5,320,44}"},
        {Value(CGPoint{1, 2}), Type::Point, "{1,2}"},
        {Value(CGSize{3, 4}), Type::Size, "{3,4}"},
        {Value(static_cast<const char*>("c")), Type::CString, R"("c")"},
        {Value(static_cast<const char*>(nullptr)), Type::CString, "nil"},
        {Value(sel_registerName("viewDidLoad")), Type::Sel, "@selector(viewDidLoad)"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatResult(c.value, c.type), c.shown);
}

TEST(Results, LiteralsShowAsTheyAreWritten) {
    for (const char* word : {"nil", "YES", "NO", "42", "-7", "2.5", "{1,2,3,4}"})
        EXPECT_EQ(formatResult(*parseLiteral(word), Type::Object), word);
}

}  // namespace

namespace {

TEST(Printable, EscapesEveryControlCharacterAndKeepsTheRest) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"plain \"quoted\" \\n text", R"(plain "quoted" \n text)"},
        {"two\nlines", "two\nlines"},
        {std::string("nul\0end", 7), R"(nul\x00end)"},
        {"cr\r bs\b tab\t bell\a del\x7f", R"(cr\r bs\x08 tab\t bell\x07 del\x7f)"},
        {"\x1b[2J\x1b]0;title\x07", R"(\x1b[2J\x1b]0;title\x07)"},
        {"csi\xc2\x9b nel\xc2\x85", R"(csi\u009b nel\u0085)"},
        {"é ✓ 🔒 \xc2\xa0", "é ✓ 🔒 \xc2\xa0"},
        {"raw csi \x9b, cut short \xe2\x9c, overlong \xc0\xaf, surrogate \xed\xa0\x80",
         R"(raw csi \x9b, cut short \xe2\x9c, overlong \xc0\xaf, surrogate \xed\xa0\x80)"},
    };
    // The failure message passes the input through quote, so control bytes show as escapes.
    for (const Case& c : cases) EXPECT_EQ(sim::printable(c.text), c.shown) << sim::quote(c.text);
}

}  // namespace
