/*
 * Tests object lifetime and class structure: reference counts, weak references, initialisers that
 * answer nil, ivar and class lookups along the superclass chain, duplicate class names, dealloc as
 * an overridable and hookable message, checked casts to the C++ type behind an instance, and late
 * class lookup by handle. Classes made with instances<Tracked>() bump the shared `destroyed`
 * counter in their destructor. Tests read it before and after to count how many objects were
 * really freed.
 */
#include <thread>

#include "RuntimeTestSupport.h"

using objc::ObjectRef;
using objc::send;
using objc::WeakRef;

namespace {

// Atomic because the race test may run a destructor on its reader thread. Every test compares
// against its own `before` value, so other tests' counts do not matter.
std::atomic<int> destroyed{0};
struct Tracked : objc_object {
    ~Tracked() override { ++destroyed; }
};

ObjectRef refusingInit(id, SEL) { return nullptr; }

TEST(Objects, ReleaseToZeroDeallocatesAndWeakReadsNothing) {
    // instances<Tracked>() makes the class's instances Tracked objects, so dropping the last
    // reference runs ~Tracked and counts it.
    Class cls = objc::ClassBuilder(uniqueName("Tracked"), "NSObject").instances<Tracked>().build();
    int before = destroyed;
    WeakRef<objc_object> weak;
    {
        ObjectRef obj = objc::makeObject(cls);
        ASSERT_NE(objc::as<Tracked>(obj), nullptr);
        weak = obj.get();
        ObjectRef second = weak.lock();
        EXPECT_EQ(second.get(), obj.get());
        // The lock handed out a second strong reference, making a count of 2. Both references go
        // at the closing brace, taking the count to zero.
        EXPECT_EQ(obj->refcount.load(), 2);
    }
    EXPECT_EQ(destroyed, before + 1);
    EXPECT_FALSE(weak.lock());
}

TEST(Objects, RefusingInitialiserFreesTheAllocation) {
    Class cls = objc::ClassBuilder(uniqueName("Refuser"), "NSObject")
                    .instances<Tracked>()
                    .method("initWithSession:", +[](id, SEL, id) -> ObjectRef { return nullptr; })
                    .method("init", &refusingInit)
                    .build();
    int before = destroyed;
    WeakRef<objc_object> weak;
    // fresh is this lambda's only strong reference. Once the lambda ends and init has answered
    // nil, nothing holds the allocation.
    ObjectRef made = [&] {
        ObjectRef fresh = send<ObjectRef>(cls, SEL_("alloc"));
        weak = fresh.get();
        return send<ObjectRef>(fresh, SEL_("initWithSession:"), nullptr);
    }();
    EXPECT_FALSE(made);
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(destroyed, before + 1);
    // new sends init, which here is refusingInit, so the second allocation is freed too.
    EXPECT_FALSE(send<ObjectRef>(cls, SEL_("new"))) << "new goes through init too";
    EXPECT_EQ(destroyed, before + 2);
}

TEST(Objects, ClassTestsAndInstanceVariablesFollowTheChain) {
    Class base = objc::ClassBuilder(uniqueName("View"), "NSObject").ivar("_photoView").build();
    Class derived = objc::ClassBuilder(uniqueName("PhotoView"), base).ivar("_imageView").build();
    Class other = objc::ClassBuilder(uniqueName("Other"), "NSObject").build();
    ObjectRef obj = objc::makeObject(derived);
    ObjectRef inner = objc::makeObject(other);

    EXPECT_TRUE(send<bool>(obj, SEL_("isKindOfClass:"), base));
    EXPECT_TRUE(send<bool>(obj, SEL_("isKindOfClass:"), objc_getClass("NSObject")));
    EXPECT_FALSE(send<bool>(obj, SEL_("isKindOfClass:"), other));
    EXPECT_TRUE(send<bool>(obj, SEL_("isMemberOfClass:"), derived));
    EXPECT_FALSE(send<bool>(obj, SEL_("isMemberOfClass:"), base)) << "membership is exact";
    // alloc is a class method of NSObject, reached through the meta-class chain.
    EXPECT_TRUE(send<bool>(derived, SEL_("respondsToSelector:"), SEL_("alloc")));

    EXPECT_TRUE(object_setIvarNamed(obj, "_photoView", inner)) << "inherited variable";
    EXPECT_EQ(object_getIvarNamed(obj, "_photoView"), inner.get());
    // A declared variable that was never set reads as nil.
    EXPECT_EQ(object_getIvarNamed(obj, "_imageView"), nullptr);
    EXPECT_FALSE(object_setIvarNamed(inner, "_photoView", obj)) << "not on the other object's chain";
    EXPECT_EQ(object_getIvarNamed(inner, "_photoView"), nullptr);
    EXPECT_EQ(object_getIvarNamed(nullptr, "_photoView"), nullptr);
}

TEST(Objects, ClassesAreFoundByNameAndHaveMetaClasses) {
    std::string name = uniqueName("Named");
    EXPECT_EQ(objc_getClass(name), nullptr);
    Class cls = objc::ClassBuilder(name, "NSObject").build();
    EXPECT_EQ(objc_getClass(name), cls);
    Class meta = object_getClass(cls);
    EXPECT_TRUE(class_isMetaClass(meta));
    // The meta-class chain mirrors the class chain: the new meta-class's superclass is NSObject's
    // meta-class.
    EXPECT_EQ(class_getSuperclass(meta), object_getClass(objc_getClass("NSObject")));
    EXPECT_EQ(objc_allocateClassPair(objc_getClass("NSObject"), name), nullptr) << "names are unique";
    EXPECT_EQ(sel_registerName("answer"), SEL_("answer")) << "selectors are interned";
}

TEST(Objects, WeakReferencesRaceWithTheLastRelease) {
    Class cls = objc::ClassBuilder(uniqueName("Racer"), "NSObject").instances<Tracked>().build();
    // Each of the 200 rounds lets a reader try 50 locks while this thread drops the last
    // reference. Any lock that wins must see a whole object, and after the join no lock may win.
    for (int round = 0; round < 200; ++round) {
        ObjectRef obj = objc::makeObject(cls);
        WeakRef<objc_object> weak(obj.get());
        // weak is captured by value, so the reader holds its own weak reference rather than one
        // that this thread's scope could end.
        std::thread reader([weak] {
            for (int i = 0; i < 50; ++i) {
                if (ObjectRef r = weak.lock()) {
                    EXPECT_NE(r->isa, nullptr);
                }
            }
        });
        obj = nullptr;
        reader.join();
        EXPECT_FALSE(weak.lock());
    }
}

}  // namespace

namespace {

TEST(Objects, ASecondDefinitionOfAClassIsIgnored) {
    RuntimeLog log;
    // Static so the capture-free lambdas below can reach them. The second build under the same
    // name is logged, and the first class stays registered.
    static std::string name = uniqueName("Twice");
    static Class first = nullptr;
    objc::ClassRegistration one("NSObject", [] { first = objc::ClassBuilder(name, "NSObject").build(); });
    objc::ClassRegistration two("NSObject", [] { objc::ClassBuilder(name, "NSObject").build(); });
    EXPECT_EQ(objc_getClass(name), first);
    EXPECT_TRUE(log.contains("already defined"));
}

}  // namespace

namespace {

std::vector<std::string> deallocLog;
void (*originalDealloc)(id, SEL) = nullptr;
void hookedDealloc(id self, SEL cmd) {
    // The name logged is that of the dying object's class, which is the subclass even though the
    // hook sits on base.
    deallocLog.push_back(std::string("hook ") + class_getName(object_getClass(self)));
    originalDealloc(self, cmd);
}
void subclassDealloc(id self, SEL cmd) {
    deallocLog.push_back("subclass");
    // Runs the superclass's dealloc, as an override calls [super dealloc].
    Method up = class_getInstanceMethod(class_getSuperclass(object_getClass(self)), cmd);
    reinterpret_cast<void (*)(id, SEL)>(up->imp.load())(self, cmd);
}

TEST(Objects, DeallocIsAMessageSeenByOverridesAndHooks) {
    Class base = objc::ClassBuilder(uniqueName("Dying"), "NSObject").instances<Tracked>().build();
    Class sub = objc::ClassBuilder(uniqueName("DyingSub"), base).method("dealloc", &subclassDealloc).build();
    MSHookMessageEx(base, SEL_("dealloc"), &hookedDealloc, &originalDealloc);
    deallocLog.clear();
    int before = destroyed;
    WeakRef<objc_object> weak;
    {
        ObjectRef obj = objc::makeObject(sub);
        weak = obj.get();
    }
    EXPECT_EQ(deallocLog, (std::vector<std::string>{"subclass", "hook " + std::string(class_getName(sub))}));
    EXPECT_EQ(destroyed, before + 1) << "the C++ state is destroyed exactly once";
    EXPECT_FALSE(weak.lock());
}

void retainingDealloc(id self, SEL cmd) {
    { ObjectRef again(self); }  // a reference taken and dropped while dying frees nothing
    // Finishes dying through NSObject's dealloc, called directly.
    reinterpret_cast<void (*)(id, SEL)>(class_getInstanceMethod(objc_getClass("NSObject"), cmd)->imp.load())(self, cmd);
}

TEST(Objects, DeallocRunsOnceWhateverItIsSentOrTakes) {
    RuntimeLog log;
    Class cls = objc::ClassBuilder(uniqueName("Clinging"), "NSObject")
                    .instances<Tracked>()
                    .method("dealloc", &retainingDealloc)
                    .build();
    int before = destroyed;
    ObjectRef obj = objc::makeObject(cls);
    send(obj, SEL_("dealloc"));  // sent by hand to a living object
    EXPECT_EQ(destroyed, before) << "a living object is not freed";
    EXPECT_TRUE(log.contains("dealloc sent to a living"));
    // Dropping the last reference still frees the object exactly once, even after the hand-sent
    // dealloc and the reference taken and dropped inside dealloc.
    obj = nullptr;
    EXPECT_EQ(destroyed, before + 1);
}

struct Other : objc_object {};

TEST(Objects, CheckedCastNamesTheClassOfAWrongObject) {
    Class tracked = objc::ClassBuilder(uniqueName("Backed"), "NSObject").instances<Tracked>().build();
    std::string otherName = uniqueName("Unbacked");
    Class other = objc::ClassBuilder(otherName, "NSObject").instances<Other>().build();
    ObjectRef good = objc::makeObject(tracked);
    ObjectRef bad = objc::makeObject(other);

    // self gives a reference and throws on nil, while cast gives a pointer and passes nil through.
    // Both throw WrongClass for an instance of another C++ type, naming its class.
    EXPECT_EQ(&objc::self<Tracked>(good), good.get());
    EXPECT_EQ(objc::cast<Tracked>(good), good.get());
    EXPECT_EQ(objc::cast<Tracked>(nullptr), nullptr);
    try {
        objc::self<Tracked>(bad);
        ADD_FAILURE() << "no error";
    } catch (const objc::WrongClass& e) {
        EXPECT_NE(std::string(e.what()).find("an instance of " + otherName + " is not a"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Tracked"), std::string::npos) << e.what();
    }
    EXPECT_THROW(objc::cast<Tracked>(bad), objc::WrongClass);
    EXPECT_THROW(objc::self<Tracked>(nullptr), objc::WrongClass);
    // createInstance refuses a class whose instances are of another C++ type.
    EXPECT_THROW(objc::createInstance<Tracked>(other), objc::WrongClass);
}

TEST(Objects, ClassHandleLooksUpOnceTheClassExists) {
    static std::string name = uniqueName("Later");
    // constinit requires the handle's construction to be a constant expression. get on this handle
    // must still throw.
    static constinit objc::ClassHandle handle{""};
    objc::ClassHandle later{name};
    // Before the class exists, find gives nullptr and get throws logic_error. A failed lookup is
    // not kept, so building the class afterwards makes both succeed.
    EXPECT_EQ(later.find(), nullptr);
    EXPECT_THROW(later.get(), std::logic_error);
    Class cls = objc::ClassBuilder(name, "NSObject").build();
    EXPECT_EQ(later.find(), cls);
    EXPECT_EQ(static_cast<Class>(later), cls);
    EXPECT_THROW(handle.get(), std::logic_error);
}

}  // namespace
