/*
 * Checks MSHookMessageEx against the runtime's dispatch in five cases: a hook on a method the
 * class owns, a hook on one it only inherits, hooks stacked along a chain, class methods hooked on
 * the meta-class, and bad calls that must change nothing. Each test builds its own Family, so it
 * starts with fresh classes and cold caches. The original-implementation slots, though, are
 * file-level globals that each hook overwrites. Base answers 1, Child 2 and greet 10, and the
 * hooks add 10, 100 or 1000, so each expected number is a sum that shows which layers ran.
 */
#include "RuntimeTestSupport.h"

using objc::ObjectRef;
using objc::send;

namespace {

long answerBase(id, SEL) { return 1; }
long answerChild(id, SEL) { return 2; }
long greetClass(id, SEL) { return 10; }

// MSHookMessageEx fills this slot with what ran before the hook. Every test that hooks `answer`
// refills it, so hookedAnswer always calls through the most recent hook's original.
long (*originalAnswer)(id, SEL) = nullptr;
long hookedAnswer(id self, SEL cmd) { return originalAnswer(self, cmd) + 100; }

long (*originalGreet)(id, SEL) = nullptr;
long hookedGreet(id self, SEL cmd) { return originalGreet(self, cmd) + 1000; }

// Base answers `answer`; Child overrides it; Sibling and Leaf inherit it.
struct Family {
    Class base, child, sibling, leaf;
    // Builds the chain NSObject > Base > (Child, Sibling > Leaf) under names from uniqueName, so
    // no test sees another test's classes or cache entries.
    Family() {
        base = objc::ClassBuilder(uniqueName("Base"), "NSObject")
                   .method("answer", &answerBase)
                   .classMethod("greet", &greetClass)
                   .build();
        child = objc::ClassBuilder(uniqueName("Child"), base).method("answer", &answerChild).build();
        sibling = objc::ClassBuilder(uniqueName("Sibling"), base).build();
        leaf = objc::ClassBuilder(uniqueName("Leaf"), sibling).build();
    }
    // Each call uses a fresh instance, so the number comes only from the class's dispatch and
    // cache.
    static long ask(Class cls) { return send<long>(objc::makeObject(cls), SEL_("answer")); }
};

TEST(Hook, OwnMethodIsReplacedAndSlotRunsTheOriginal) {
    Family f;
    // Warm the caches first, so the hook must invalidate them.
    EXPECT_EQ(Family::ask(f.base), 1);
    EXPECT_EQ(Family::ask(f.sibling), 1);

    // The hook replaces the implementation of a method Base owns, so the slot receives answerBase
    // itself. Callers that inherit get 1 + 100, and Child's override stays at 2.
    MSHookMessageEx(f.base, SEL_("answer"), &hookedAnswer, &originalAnswer);
    ASSERT_EQ(originalAnswer, &answerBase);
    EXPECT_EQ(Family::ask(f.base), 101);
    EXPECT_EQ(Family::ask(f.sibling), 101) << "subclasses that inherit see the hook";
    EXPECT_EQ(Family::ask(f.child), 2) << "an override is not affected";
}

TEST(Hook, InheritedMethodIsAddedToThatClassOnly) {
    Family f;
    EXPECT_EQ(Family::ask(f.leaf), 1);
    // Sibling owns no `answer`, so the hook adds one to Sibling alone. The slot then runs what
    // Sibling inherits, so calling it directly gives the bare 1, not 101.
    MSHookMessageEx(f.sibling, SEL_("answer"), &hookedAnswer, &originalAnswer);

    EXPECT_EQ(originalAnswer(objc::makeObject(f.sibling), SEL_("answer")), 1) << "slot runs the inherited implementation";
    EXPECT_EQ(Family::ask(f.sibling), 101);
    EXPECT_EQ(Family::ask(f.leaf), 101) << "the hooked class's own subclasses see it";
    EXPECT_EQ(Family::ask(f.base), 1) << "superclass unchanged";
    EXPECT_EQ(Family::ask(f.child), 2) << "sibling unchanged";
    EXPECT_NE(class_getOwnMethod(f.sibling, SEL_("answer")), nullptr);
    EXPECT_EQ(class_getInstanceMethod(f.base, SEL_("answer"))->imp.load(), reinterpret_cast<objc::GenericImp>(&answerBase));
}

long (*originalBelow)(id, SEL) = nullptr;
long hookedBelow(id self, SEL cmd) { return originalBelow(self, cmd) + 10; }

TEST(Hook, InheritedHookCallsUpToTheSuperclassAsItIsAtEachCall) {
    Family f;
    // Leaf's slot must look up its superclass's `answer` at each call rather than keep the
    // implementation found at hook time. That is why hooking Base later gives Leaf 1 + 100 + 10 =
    // 111.
    MSHookMessageEx(f.leaf, SEL_("answer"), &hookedBelow, &originalBelow);
    EXPECT_EQ(Family::ask(f.leaf), 11);

    // Hooks installed above it afterwards, on the superclass and then on the root of the chain.
    MSHookMessageEx(f.base, SEL_("answer"), &hookedAnswer, &originalAnswer);
    EXPECT_EQ(Family::ask(f.leaf), 111) << "a later hook on an ancestor is not missed";
    // hookedGreet fits `answer`'s long(id, SEL) shape, so its slot is reused here. Sibling now
    // owns a hook whose original climbs to the hooked Base, giving 1 + 100 + 1000 = 1101, and Leaf
    // adds its 10 for 1111.
    MSHookMessageEx(f.sibling, SEL_("answer"), &hookedGreet, &originalGreet);
    EXPECT_EQ(Family::ask(f.leaf), 1111) << "nor one on the direct superclass";
    EXPECT_EQ(Family::ask(f.sibling), 1101);
    EXPECT_EQ(Family::ask(f.child), 2);
}

TEST(Hook, ClassMethodsHookOnTheMetaClass) {
    Family f;
    // Class methods live on the meta-class, so the hook goes on object_getClass(base). Child's
    // meta-class inherits from Base's, so both classes answer 10 + 1000.
    MSHookMessageEx(object_getClass(f.base), SEL_("greet"), &hookedGreet, &originalGreet);
    EXPECT_EQ(originalGreet, &greetClass);
    EXPECT_EQ(send<long>(f.base, SEL_("greet")), 1010);
    EXPECT_EQ(send<long>(f.child, SEL_("greet")), 1010) << "class methods are inherited through meta-classes";
}

TEST(Hook, NothingArgumentsAndUnknownSelectorsChangeNothing) {
    Family f;
    RuntimeLog log;
    long (*slot)(id, SEL) = &answerChild;  // a sentinel that must survive

    struct Case {
        const char* what;
        Class cls;
        SEL sel;
        long (*replacement)(id, SEL);
        const char* logged;
    };
    const Case cases[] = {
        {"missing class", objc_getClass("NoSuchHostClass"), SEL_("answer"), &hookedAnswer, "nil class"},
        {"missing selector", f.base, nullptr, &hookedAnswer, "nil message"},
        {"missing implementation", f.base, SEL_("answer"), nullptr, "nil implementation"},
        {"selector nothing answers", f.base, SEL_("noSuchSelector"), &hookedAnswer, "message not found"},
    };
    // Each bad call must leave the sentinel in the slot, log its reason and keep Base answering 1.
    // The final check shows that the unknown selector was not added as a method.
    for (const auto& c : cases) {
        MSHookMessageEx(c.cls, c.sel, c.replacement, &slot);
        EXPECT_EQ(slot, &answerChild) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(Family::ask(f.base), 1) << c.what;
    }
    EXPECT_FALSE(class_respondsToSelector(f.base, SEL_("noSuchSelector")));
}

TEST(Hook, ReplacementOfAnotherSignatureIsRefused) {
    Family f;
    RuntimeLog log;
    void (*slot)(id, SEL) = nullptr;
    // The unary + turns the capture-free lambda into a plain function pointer. Its void result
    // does not match `answer`'s long, so the hook is logged and dropped, leaving both the slot and
    // the method untouched.
    MSHookMessageEx(f.base, SEL_("answer"), +[](id, SEL) {}, &slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(log.contains("signature mismatch"));
    EXPECT_EQ(Family::ask(f.base), 1);
}

}  // namespace
