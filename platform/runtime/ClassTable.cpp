/*
 * Keeps the runtime's table of classes by name and the class operations built on it: allocating a
 * class with its meta-class, registering them, looking them up, adding and finding instance
 * variables, and making instances. Every class object is created immortal and is linked into its
 * superclass's subclass lists under the runtime lock. A class becomes visible to objc_getClass and
 * objc_copyClassList only after objc_registerClassPair. Instance variables can be added only
 * before that point. Instance creation reads the factory and the ivar count atomically, without
 * taking the lock.
 */
#include <algorithm>

#include "RuntimeInternal.h"

namespace objc::internal {

// Created once and never freed. Its keys are views into each class's own const name string, which
// lives as long as the class object does.
std::unordered_map<std::string_view, Class>& classTableLocked() {
    static auto* table = new std::unordered_map<std::string_view, Class>;
    assertRuntimeLocked("the class table");
    return *table;
}

}  // namespace objc::internal

using namespace objc::internal;

namespace {

constexpr int32_t kImmortal = 1 << 30;  // class objects are never freed

// Climbs to the root of cls's chain and returns the root's meta-class, which becomes the isa of
// each new meta-class.
Class rootMetaOf(Class cls) {
    while (Class up = cls->data().superclass) cls = up;
    return cls->isa;
}

Class newClassObject(std::string_view name, Class superclass, bool meta) {
    auto* cls = new objc_class(new ClassData(name, superclass, meta));
    cls->refcount = kImmortal;
    return cls;
}

// Returns nullptr when the name is already in the table. Copying the superclass's ivarCount puts
// this class's own ivars after the inherited ones: with a superclass holding 2, the first ivar
// added here gets index 2.
Class allocateLocked(Class superclass, std::string_view name) {
    assertRuntimeLocked("the class table");
    auto& table = classTableLocked();
    if (table.count(name)) return nullptr;
    Class cls = newClassObject(name, superclass, false);
    if (superclass) {
        // The meta-class's superclass is the superclass's meta-class, so class methods are
        // inherited along the same chain as instance methods.
        Class meta = newClassObject(name, superclass->isa, true);
        cls->isa = meta;
        meta->isa = rootMetaOf(superclass);
        cls->data().ivarCount.store(superclass->data().ivarCount.load(std::memory_order_relaxed),
                                    std::memory_order_relaxed);
        superclass->data().subclassesLocked().push_back(cls);
        superclass->isa->data().subclassesLocked().push_back(meta);
    } else {
        // A root class: its meta-class inherits from the class itself, as on a device,
        // so classes answer the root's instance methods.
        Class meta = newClassObject(name, cls, true);
        cls->isa = meta;
        meta->isa = meta;
        cls->data().subclassesLocked().push_back(meta);
    }
    table.emplace(cls->data().name, cls);
    return cls;
}

}  // namespace

Class objc_allocateClassPair(Class superclass, std::string_view name) {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    return allocateLocked(superclass, name);
}

// Marks both the class and its meta-class. A null class is ignored.
void objc_registerClassPair(Class cls) {
    if (!cls) return;
    std::lock_guard guard(runtimeLock());
    cls->data().registeredLocked() = true;
    cls->isa->data().registeredLocked() = true;
}

Class objc_getClass(std::string_view name) {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    auto& table = classTableLocked();
    auto it = table.find(name);
    // An allocated class that is not yet registered stays hidden, so a name in the table alone
    // does not make the class findable.
    return it != table.end() && it->second->data().registeredLocked() ? it->second : nullptr;
}

std::vector<Class> objc_copyClassList() {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    std::vector<Class> out;
    for (auto& [name, cls] : classTableLocked())
        if (cls->data().registeredLocked()) out.push_back(cls);
    // Sorted by name, so the list does not depend on hash order.
    std::sort(out.begin(), out.end(), [](Class a, Class b) { return a->data().name < b->data().name; });
    return out;
}

Class object_getClass(id obj) { return obj ? obj->isa : nullptr; }
const char* class_getName(Class cls) { return cls ? cls->data().name.c_str() : "nil"; }
Class class_getSuperclass(Class cls) { return cls ? cls->data().superclass : nullptr; }
bool class_isMetaClass(Class cls) { return cls && cls->data().meta; }

bool class_isSubclassOf(Class cls, Class ancestor) {
    for (; cls; cls = cls->data().superclass)
        if (cls == ancestor) return true;
    return false;
}

void class_setFactory(Class cls, ObjectFactory factory) {
    if (!cls) return;
    cls->data().factory.store(factory, std::memory_order_release);
}

bool class_addIvar(Class cls, std::string_view name) {
    // Meta-classes take no ivars, and a registered class takes no more. Only this class's own
    // names count as duplicates, so a subclass may reuse an inherited name;
    // class_getInstanceVariable then finds the subclass's ivar first.
    if (!cls || cls->data().meta) return false;
    std::lock_guard guard(runtimeLock());
    ClassData& data = cls->data();
    if (data.registeredLocked()) return false;
    auto& ivars = data.ivarsLocked();
    for (auto* iv : ivars)
        if (iv->name == name) return false;
    std::size_t index = data.ivarCount.load(std::memory_order_relaxed);
    ivars.push_back(new objc_ivar{std::string(name), index});
    // The release pairs with the acquire in class_createInstance, so storage is sized to include
    // every ivar added before then.
    data.ivarCount.store(index + 1, std::memory_order_release);
    return true;
}

Ivar class_getInstanceVariable(Class cls, std::string_view name) {
    std::lock_guard guard(runtimeLock());
    for (; cls; cls = cls->data().superclass)
        for (auto* iv : cls->data().ivarsLocked())
            if (iv->name == name) return iv;
    return nullptr;
}

objc::ObjectRef class_createInstance(Class cls) {
    if (!cls || cls->data().meta) return nullptr;
    ObjectFactory factory = nullptr;
    // The nearest factory up the chain makes the object. With none anywhere, a plain objc_object
    // is used.
    for (Class c = cls; c && !factory; c = c->data().superclass)
        factory = c->data().factory.load(std::memory_order_acquire);
    objc_object* obj = factory ? factory() : new objc_object;
    obj->isa = cls;
    // Storage is sized after construction, by the count that includes inherited ivars.
    obj->ivarStorage.resize(cls->data().ivarCount.load(std::memory_order_acquire));
    return objc::ObjectRef::adopt(obj);
}

id object_getIvar(id obj, Ivar ivar) {
    // An index beyond this object's storage reads as nil instead of going out of bounds.
    if (!obj || !ivar || ivar->index >= obj->ivarStorage.size()) return nullptr;
    return obj->ivarStorage[ivar->index].get();
}

void object_setIvar(id obj, Ivar ivar, id value) {
    if (!obj || !ivar || ivar->index >= obj->ivarStorage.size()) return;
    obj->ivarStorage[ivar->index] = value;
}

id object_getIvarNamed(id obj, std::string_view name) {
    // The ivar is looked up by name from the object's own class upward.
    return obj ? object_getIvar(obj, class_getInstanceVariable(obj->isa, name)) : nullptr;
}

bool object_setIvarNamed(id obj, std::string_view name, id value) {
    Ivar ivar = obj ? class_getInstanceVariable(obj->isa, name) : nullptr;
    if (!ivar) return false;
    object_setIvar(obj, ivar, value);
    return true;
}

namespace objc {

// Unlike objc_getClass, a missing or unregistered class throws instead of returning null.
Class requireClass(std::string_view name) {
    Class cls = objc_getClass(name);
    if (!cls) throw std::logic_error("no class named " + std::string(name));
    return cls;
}

}  // namespace objc
