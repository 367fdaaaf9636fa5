/*
 * Tests adding methods, sending with typed and dynamic arguments, and the per-class method cache
 * that dispatch fills. makeClass gives each test a fresh class. Most tests warm a cache with
 * matching sends first, then change the class or send with other types, so a stale entry would
 * show as a wrong result or as a missing SignatureMismatch. Signatures are checked on every send,
 * warm or cold. The signatures listed here, with up to three arguments, each get a distinct
 * nonzero code, while four arguments give 0.
 */
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "RuntimeTestSupport.h"

using objc::ObjectRef;
using objc::send;

namespace {

void noArgs(id, SEL) {}
void oneObject(id self, SEL, id value) { object_setIvarNamed(self, "_value", value); }
ObjectRef getter(id self, SEL) { return object_getIvarNamed(self, "_value"); }
long twice(id, SEL, long n) { return n * 2; }
double half(id, SEL, double d) { return d / 2; }
long sum4(id, SEL, long a, long b, long c, long d) { return a + b + c + d; }
// Moves the origin in by `by` on both axes and shrinks each side by twice that: (0,0,10,10) inset
// by 1 gives (1,1,8,8).
CGRect inset(id, SEL, CGRect r, double by) {
    return {{r.origin.x + by, r.origin.y + by}, {r.size.width - 2 * by, r.size.height - 2 * by}};
}

// One ivar plus four methods whose types span the cases below: a whole number, a double, a struct
// with a double, and four whole-number arguments.
Class makeClass() {
    return objc::ClassBuilder(uniqueName("Thing"), "NSObject")
        .ivar("_value")
        .method("twice:", &twice)
        .method("half:", &half)
        .method("inset:by:", &inset)
        .method("sum:and:and:and:", &sum4)
        .build();
}

TEST(Methods, AddMethodChecksEncodingsAndKeepsExistingMethods) {
    Class cls = makeClass();
    EXPECT_TRUE(class_addMethod(cls, SEL_("ping"), &noArgs, "v@:"));
    EXPECT_TRUE(class_addMethod(cls, SEL_("setValue:"), &oneObject, "v@:@"));
    EXPECT_TRUE(class_addMethod(cls, SEL_("value"), &getter, "@16@0:8")) << "offsets are ignored";

    RuntimeLog log;
    // noArgs takes no object, so an encoding that names one is refused and logged, and nothing is
    // added under `pong`.
    EXPECT_FALSE(class_addMethod(cls, SEL_("pong"), &noArgs, "v@:@")) << "encoding does not fit";
    EXPECT_TRUE(log.contains("does not fit"));
    EXPECT_FALSE(class_respondsToSelector(cls, SEL_("pong")));

    // Adding under a selector the class already owns fails without replacing it, so twice: still
    // gives 21 * 2 = 42.
    EXPECT_FALSE(class_addMethod(cls, SEL_("twice:"), +[](id, SEL, long) -> long { return -1; }, "q@:q"))
        << "the class's own method stays";
    EXPECT_EQ(send<long>(objc::makeObject(cls), SEL_("twice:"), 21), 42);

    // A subclass may add its own method under an inherited selector.
    Class sub = objc::ClassBuilder(uniqueName("SubThing"), cls).build();
    EXPECT_TRUE(class_addMethod(sub, SEL_("twice:"), +[](id, SEL, long n) -> long { return n * 3; }, "q@:q"));
    EXPECT_EQ(send<long>(objc::makeObject(sub), SEL_("twice:"), 2), 6);
    // The subclass's 2 * 3 = 6 sits beside the class's own 2 * 2 = 4, so adding below leaves the
    // superclass alone.
    EXPECT_EQ(send<long>(objc::makeObject(cls), SEL_("twice:"), 2), 4);
}

TEST(Methods, AddingToASuperclassReachesSubclassesWithWarmCaches) {
    Class cls = makeClass();
    Class sub = objc::ClassBuilder(uniqueName("SubThing"), cls).build();
    ObjectRef obj = objc::makeObject(sub);
    EXPECT_EQ(send<long>(obj, SEL_("twice:"), 1), 2);  // fills the subclass cache
    EXPECT_FALSE(send<bool>(obj, SEL_("respondsToSelector:"), SEL_("ping")));
    // The subclass has just cached that `ping` is not answered. Adding to the superclass must
    // clear that entry, or respondsToSelector: would keep saying false.
    class_addMethod(cls, SEL_("ping"), &noArgs, "v@:");
    EXPECT_TRUE(send<bool>(obj, SEL_("respondsToSelector:"), SEL_("ping")));
    EXPECT_NO_THROW(send(obj, SEL_("ping")));
}

// A subclass's own method replaces, in its warm cache, what it inherited: an
// entry of the same types takes the new implementation, one of other types or
// one saying the selector was not answered gives way.
TEST(Methods, AMethodAddedBelowChangesWarmEntries) {
    Class cls = makeClass();
    Class sub = objc::ClassBuilder(uniqueName("SubThing"), cls).build();
    ObjectRef obj = objc::makeObject(sub);
    SEL sum = SEL_("sum:and:and:and:");
    // Warms the subclass cache with three inherited entries and one negative entry before anything
    // is added below.
    EXPECT_EQ(send<long>(obj, SEL_("twice:"), 2), 4);
    EXPECT_DOUBLE_EQ(send<double>(obj, SEL_("half:"), 3.0), 1.5);
    EXPECT_EQ(send<long>(obj, sum, 1, 2, 3, 4), 10);
    EXPECT_FALSE(send<bool>(obj, SEL_("respondsToSelector:"), SEL_("ping")));

    ASSERT_TRUE(class_addMethod(sub, SEL_("twice:"), +[](id, SEL, long n) -> long { return n * 3; }, "q@:q"));
    // half: is now declared with whole-number types, so a send with a double argument is refused,
    // and 9 / 2 truncates to 4.
    ASSERT_TRUE(class_addMethod(sub, SEL_("half:"), +[](id, SEL, long n) -> long { return n / 2; }, "q@:q"));
    // sum:and:and:and: now returns its first argument as a double, so 1, 2, 3, 4 gives 1.0, and
    // the cached long entry must give way.
    ASSERT_TRUE(class_addMethod(sub, sum, +[](id, SEL, long a, long, long, long) -> double { return a; }, "d@:qqqq"));
    ASSERT_TRUE(class_addMethod(sub, SEL_("ping"), &noArgs, "v@:"));

    EXPECT_EQ(send<long>(obj, SEL_("twice:"), 2), 6) << "same types";
    EXPECT_THROW(send<double>(obj, SEL_("half:"), 3.0), objc::SignatureMismatch) << "short, other types";
    EXPECT_EQ(send<long>(obj, SEL_("half:"), 9), 4);
    EXPECT_THROW(send<long>(obj, sum, 1, 2, 3, 4), objc::SignatureMismatch) << "long, other types";
    EXPECT_DOUBLE_EQ(send<double>(obj, sum, 1, 2, 3, 4), 1.0);
    EXPECT_TRUE(send<bool>(obj, SEL_("respondsToSelector:"), SEL_("ping"))) << "not answered before";
    EXPECT_EQ(send<long>(objc::makeObject(cls), SEL_("twice:"), 2), 4) << "the superclass keeps its own";
}

template <int N> long answer(id, SEL) { return N; }

// Many selectors in one class: wherever each lands in the probe (its first
// entry, the next one, or further on), a warm send finds its own.
TEST(Methods, EachSelectorFindsItsOwnEntryInAFullTable) {
    constexpr int kSelectors = 96;
    objc::ClassBuilder builder(uniqueName("Crowded"), "NSObject");
    // A fold expression over 0..95 registers answer0 through answer95, each bound to answer<N>,
    // which returns its own N.
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (builder.method("answer" + std::to_string(N), &answer<N>), ...);
    }(std::make_integer_sequence<int, kSelectors>());
    ObjectRef obj = objc::makeObject(builder.build());
    // Round 0 fills the cache on each miss, and rounds 1 and 2 answer from warm entries. A send
    // that landed on another selector's entry would return that selector's number and stop the
    // test.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kSelectors; ++i)
            ASSERT_EQ(send<long>(obj, sel_registerName("answer" + std::to_string(i))), i) << "round " << round;
    }
}

TEST(Methods, SendingChecksTheSignature) {
    Class cls = makeClass();
    ObjectRef obj = objc::makeObject(cls);
    EXPECT_DOUBLE_EQ(send<double>(obj, SEL_("half:"), 3.0), 1.5);
    EXPECT_EQ(send<CGRect>(obj, SEL_("inset:by:"), CGRectMake(0, 0, 10, 10), 1.0), CGRectMake(1, 1, 8, 8));

    try {
        // half: is d@:d, while a send expecting long asks for q@:d. The error must name the
        // selector, the class and both encodings.
        send<long>(obj, SEL_("half:"), 3.0);
        FAIL() << "a wrong result type must be reported";
    } catch (const objc::SignatureMismatch& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("half:"), std::string::npos);
        EXPECT_NE(what.find(class_getName(cls)), std::string::npos);
        EXPECT_NE(what.find("d@:d"), std::string::npos);
        EXPECT_NE(what.find("q@:d"), std::string::npos);
    }
    // An object passed where a whole number is declared is also a mismatch, while a selector
    // nothing answers raises a different error.
    EXPECT_THROW(send<long>(obj, SEL_("twice:"), obj), objc::SignatureMismatch);
    EXPECT_THROW(send(obj, SEL_("noSuchMessage")), UnrecognizedSelector);
}

// A method cache keys each entry by selector and signature: a send of other
// types must not be answered by an entry a matching send filled, whether the
// signature is short enough for a packed code or long enough to be compared by
// its record.
TEST(Methods, AWarmCacheStillChecksTheSignature) {
    ObjectRef obj = objc::makeObject(makeClass());
    SEL sum = SEL_("sum:and:and:and:");
    // Two passes: the first fills entries for the matching sends, and the second answers from
    // them, so the wrong sends below meet warm entries.
    for (int warm = 0; warm < 2; ++warm) {
        EXPECT_EQ(send<long>(obj, SEL_("twice:"), 21), 42);
        EXPECT_DOUBLE_EQ(send<double>(obj, SEL_("half:"), 3.0), 1.5);
        EXPECT_EQ(send<long>(obj, sum, 1, 2, 3, 4), 10);
    }
    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const Case wrong[] = {
        {"short, another result", [&] { send<double>(obj, SEL_("twice:"), 21); }},
        {"short, another argument", [&] { send<long>(obj, SEL_("twice:"), 2.0); }},
        {"short, one argument more", [&] { send<long>(obj, SEL_("twice:"), 2, 3); }},
        {"short, no result", [&] { send(obj, SEL_("half:"), 3.0); }},
        {"long, another result", [&] { send<double>(obj, sum, 1, 2, 3, 4); }},
        {"long, another argument", [&] { send<long>(obj, sum, 1, 2, 3, 4.0); }},
        {"long, one argument less", [&] { send<long>(obj, sum, 1, 2, 3); }},
    };
    for (const Case& c : wrong) {
        // Each wrong send is tried twice, so a refused send that left an entry answering it would
        // show on the second try.
        for (int again = 0; again < 2; ++again) EXPECT_THROW(c.send(), objc::SignatureMismatch) << c.what;
    }
    EXPECT_EQ(send<long>(obj, SEL_("twice:"), 5), 10) << "the right send still finds its entry";
    EXPECT_EQ(send<long>(obj, sum, 4, 3, 2, 1), 10);
}

TEST(Methods, EachListOfTypesHasItsOwnCacheCode) {
    using objc::signatureOf;
    // signatureOf takes the result type first, then the argument types. No list here has more than
    // three arguments.
    const std::uint16_t codes[] = {
        signatureOf<void>().code,         signatureOf<long>().code,         signatureOf<void, long>().code,
        signatureOf<long, long>().code,   signatureOf<long, double>().code, signatureOf<double, long>().code,
        signatureOf<void, id>().code,     signatureOf<objc::ObjectRef>().code,         signatureOf<void, long, long>().code,
        signatureOf<void, long, long, long>().code, signatureOf<bool, SEL>().code, signatureOf<CGRect, CGRect, double>().code,
    };
    std::set<std::uint16_t> distinct;
    // 0 is what a signature gets when it has no code, so none of these may be 0.
    for (std::uint16_t code : codes) {
        EXPECT_NE(code, 0);
        distinct.insert(code);
    }
    EXPECT_EQ(distinct.size(), std::size(codes));
    EXPECT_EQ((signatureOf<void, long, long, long, long>().code), 0) << "four arguments do not fit a code";
}

TEST(Methods, SendingToNothingGivesZeroValues) {
    id nothing = nullptr;
    // A nil receiver answers any selector, known or not, with the zero of the requested type and
    // never throws.
    EXPECT_EQ(send<long>(nothing, SEL_("twice:"), 4), 0);
    EXPECT_FALSE(send<bool>(nothing, SEL_("anything")));
    EXPECT_EQ(send<CGRect>(nothing, SEL_("frame")), CGRectZero);
    EXPECT_FALSE(send<ObjectRef>(nothing, SEL_("value")));
    EXPECT_NO_THROW(send(nothing, SEL_("ping")));
}

TEST(Methods, DynamicSendConvertsArguments) {
    Class cls = makeClass();
    ObjectRef obj = objc::makeObject(cls);
    // sendDynamic checks each Value against the method's declared types at run time and returns a
    // variant holding the declared result type.
    std::vector<objc::Value> args{objc::Value(21L)};
    EXPECT_EQ(std::get<long>(objc::sendDynamic(obj, SEL_("twice:"), args)), 42);
    args = {objc::Value(5L)};
    EXPECT_DOUBLE_EQ(std::get<double>(objc::sendDynamic(obj, SEL_("half:"), args)), 2.5) << "whole numbers widen";
    args = {objc::Value()};
    EXPECT_EQ(std::get<long>(objc::sendDynamic(obj, SEL_("twice:"), args)), 0) << "nil is the zero of any type";

    struct Case {
        const char* sel;
        std::vector<objc::Value> args;
        const char* error;
    };
    const Case bad[] = {
        {"twice:", {}, "takes 1 argument(s), got 0"},
        {"twice:", {objc::Value(true)}, "argument 1 must be NSInteger"},
        {"inset:by:", {objc::Value(1L), objc::Value(1L)}, "argument 1 must be CGRect"},
    };
    // Each bad list must throw SignatureMismatch with the given fragment in its message. A bool is
    // not taken as NSInteger, though a long widens to double. A send that returns instead is
    // recorded as a failure.
    for (const auto& c : bad) {
        try {
            objc::sendDynamic(obj, sel_registerName(c.sel), c.args);
            ADD_FAILURE() << c.sel;
        } catch (const objc::SignatureMismatch& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(Methods, ReflectionListsOwnMethodsWithSignatures) {
    Class cls = makeClass();
    std::vector<std::string> seen;
    // Only the class's own methods are listed, here in selector order rather than the order they
    // were added. Each comes with its encoding: q for long, d for double, and CGRect spelled out
    // as nested structs.
    for (Method m : class_copyMethodList(cls)) seen.push_back(std::string(sel_getName(m->sel)) + " " + method_getTypeEncoding(m));
    EXPECT_EQ(seen, (std::vector<std::string>{"half: d@:d", "inset:by: {CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}d", "sum:and:and:and: q@:qqqq", "twice: q@:q"}));
}

}  // namespace

namespace {

TEST(Methods, SendIfAnsweredSendsOnlyWhatFits) {
    Class cls = makeClass();
    ObjectRef obj = objc::makeObject(cls);
    // sendIfAnswered gives nullopt in the cases where send would throw, or would give zero for a
    // nil receiver: an unknown selector, a result type other than the method's, or nil.
    EXPECT_EQ(objc::sendIfAnswered<long>(obj, SEL_("twice:"), 4), 8);
    EXPECT_EQ(objc::sendIfAnswered<long>(obj, SEL_("noSuchMessage")), std::nullopt);
    EXPECT_EQ(objc::sendIfAnswered<ObjectRef>(obj, SEL_("half:"), 1.0), std::nullopt) << "another result type";
    EXPECT_EQ(objc::sendIfAnswered<long>(nullptr, SEL_("twice:"), 4), std::nullopt);
    // The void form returns a false value when the method's result type keeps the send from
    // fitting.
    EXPECT_FALSE(objc::sendIfAnswered(obj, SEL_("twice:"), 4)) << "a void send to a method with a result";
}

}  // namespace
