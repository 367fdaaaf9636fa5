// The root class. Its meta-class inherits from it, so classes answer these too.

#include "RuntimeInternal.h"

namespace {

objc::ObjectRef alloc(id self, SEL) { return class_createInstance(&objc::self<objc_class>(self)); }

// Frees the object, destroying its C++ state, once its last reference is gone;
// sent at any other time (to a class, or twice) it does nothing.
void dealloc(id self, SEL) {
    if (self->refcount.load(std::memory_order_relaxed) < 0) {
        self->refcount.store(0, std::memory_order_relaxed);
        delete self;
    } else {
        objc_log(std::string("objc: dealloc sent to a living ") + class_getName(object_getClass(self)) + "; ignored");
    }
}

objc::ObjectRef newObject(id self, SEL) {
    objc::ObjectRef fresh = objc::send<objc::ObjectRef>(self, SEL_("alloc"));
    return objc::send<objc::ObjectRef>(fresh, SEL_("init"));
}

objc::ObjectRef classOfClass(id self, SEL) { return self; }
// Nil for an instance of a class whose objects a plain init cannot make.
objc::ObjectRef init(id self, SEL) {
    for (Class c = object_getClass(self); c; c = c->data().superclass)
        if (c->data().plainInitGivesNil.load(std::memory_order_acquire)) return nullptr;
    return self;
}
objc::ObjectRef classOf(id self, SEL) { return object_getClass(self); }
objc::ObjectRef selfOf(id self, SEL) { return self; }

bool respondsToSelector(id self, SEL, SEL sel) { return class_respondsToSelector(object_getClass(self), sel); }

bool isKindOfClass(id self, SEL, id cls) {
    auto* target = dynamic_cast<Class>(cls);
    return target && class_isSubclassOf(object_getClass(self), target);
}

bool isMemberOfClass(id self, SEL, id cls) { return cls && object_getClass(self) == cls; }
bool isEqual(id self, SEL, id other) { return self == other; }
unsigned long hash(id self, SEL) { return reinterpret_cast<unsigned long>(self); }

void defineRootClass() {
    objc::ClassBuilder("NSObject", Class(nullptr))
        .classMethod("alloc", &alloc)
        .classMethod("new", &newObject)
        .classMethod("class", &classOfClass)
        .method("init", &init)
        .method("dealloc", &dealloc)
        .method("class", &classOf)
        .method("self", &selfOf)
        .method("respondsToSelector:", &respondsToSelector)
        .method("isKindOfClass:", &isKindOfClass)
        .method("isMemberOfClass:", &isMemberOfClass)
        .method("isEqual:", &isEqual)
        .method("hash", &hash)
        .build();
}

}  // namespace

namespace objc::internal {

void ensureRootClass() {
    static std::once_flag once;
    thread_local bool defining = false;  // the definition itself allocates a class
    if (defining) return;
    std::call_once(once, [] {
        defining = true;
        defineRootClass();
        defining = false;
    });
}

}  // namespace objc::internal

namespace objc {

ObjectRef makeObject(Class cls) { return send<ObjectRef>(send<ObjectRef>(cls, SEL_("alloc")), SEL_("init")); }

}  // namespace objc
