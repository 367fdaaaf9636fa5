#include <cstdlib>
#include <algorithm>

#include "RuntimeInternal.h"

namespace objc::internal {

std::mutex& runtimeLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::unordered_map<std::string_view, Class>& classTable() {
    static auto* table = new std::unordered_map<std::string_view, Class>;
    return *table;
}

}  // namespace objc::internal

using namespace objc::internal;

namespace {

constexpr int32_t kImmortal = 1 << 30;  // class objects are never freed

Class rootMetaOf(Class cls) {
    while (cls->superclass) cls = cls->superclass;
    return cls->isa;
}

Class allocateLocked(Class superclass, std::string_view name) {
    if (classTable().count(name)) return nullptr;
    auto* cls = new objc_class;
    auto* meta = new objc_class;
    cls->refcount = kImmortal;
    meta->refcount = kImmortal;
    cls->name = meta->name = std::string(name);
    meta->meta = true;
    cls->isa = meta;
    cls->superclass = superclass;
    if (superclass) {
        meta->superclass = superclass->isa;
        meta->isa = rootMetaOf(superclass);
        cls->ivarCount = superclass->ivarCount;
        superclass->subclasses.push_back(cls);
        superclass->isa->subclasses.push_back(meta);
    } else {
        // A root class: its meta-class inherits from the class itself, as on a device,
        // so classes answer the root's instance methods.
        meta->superclass = cls;
        meta->isa = meta;
        cls->subclasses.push_back(meta);
    }
    classTable().emplace(cls->name, cls);
    return cls;
}

}  // namespace

Class objc_allocateClassPair(Class superclass, std::string_view name) {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    return allocateLocked(superclass, name);
}

void objc_registerClassPair(Class cls) {
    if (!cls) return;
    std::lock_guard guard(runtimeLock());
    cls->registered = true;
    cls->isa->registered = true;
}

Class objc_getClass(std::string_view name) {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    auto it = classTable().find(name);
    return it != classTable().end() && it->second->registered ? it->second : nullptr;
}

std::vector<Class> objc_copyClassList() {
    ensureRootClass();
    std::lock_guard guard(runtimeLock());
    std::vector<Class> out;
    for (auto& [name, cls] : classTable())
        if (cls->registered) out.push_back(cls);
    std::sort(out.begin(), out.end(), [](Class a, Class b) { return a->name < b->name; });
    return out;
}

Class object_getClass(id obj) { return obj ? obj->isa : nullptr; }
const char* class_getName(Class cls) { return cls ? cls->name.c_str() : "nil"; }
Class class_getSuperclass(Class cls) { return cls ? cls->superclass : nullptr; }
bool class_isMetaClass(Class cls) { return cls && cls->meta; }

bool class_isSubclassOf(Class cls, Class ancestor) {
    for (; cls; cls = cls->superclass)
        if (cls == ancestor) return true;
    return false;
}

void class_setFactory(Class cls, ObjectFactory factory) {
    if (!cls) return;
    std::lock_guard guard(runtimeLock());
    cls->factory.store(factory, std::memory_order_release);
}

bool class_addIvar(Class cls, std::string_view name) {
    if (!cls || cls->meta) return false;
    std::lock_guard guard(runtimeLock());
    if (cls->registered) return false;
    for (auto* iv : cls->ivars)
        if (iv->name == name) return false;
    cls->ivars.push_back(new objc_ivar{std::string(name), cls->ivarCount++});
    return true;
}

Ivar class_getInstanceVariable(Class cls, std::string_view name) {
    std::lock_guard guard(runtimeLock());
    for (; cls; cls = cls->superclass)
        for (auto* iv : cls->ivars)
            if (iv->name == name) return iv;
    return nullptr;
}

objc::ObjectRef class_createInstance(Class cls) {
    if (!cls || cls->meta) return nullptr;
    ObjectFactory factory = nullptr;
    for (Class c = cls; c && !factory; c = c->superclass) factory = c->factory.load(std::memory_order_acquire);
    objc_object* obj = factory ? factory() : new objc_object;
    obj->isa = cls;
    obj->ivarStorage.resize(cls->ivarCount);
    return objc::ObjectRef::adopt(obj);
}

id object_getIvar(id obj, Ivar ivar) {
    if (!obj || !ivar || ivar->index >= obj->ivarStorage.size()) return nullptr;
    return obj->ivarStorage[ivar->index].get();
}

void object_setIvar(id obj, Ivar ivar, id value) {
    if (!obj || !ivar || ivar->index >= obj->ivarStorage.size()) return;
    obj->ivarStorage[ivar->index] = value;
}

id object_getIvarNamed(id obj, std::string_view name) {
    return obj ? object_getIvar(obj, class_getInstanceVariable(obj->isa, name)) : nullptr;
}

bool object_setIvarNamed(id obj, std::string_view name, id value) {
    Ivar ivar = obj ? class_getInstanceVariable(obj->isa, name) : nullptr;
    if (!ivar) return false;
    object_setIvar(obj, ivar, value);
    return true;
}

namespace objc {

Class requireClass(std::string_view name) {
    Class cls = objc_getClass(name);
    if (!cls) throw std::logic_error("no class named " + std::string(name));
    return cls;
}

ClassBuilder::ClassBuilder(std::string_view name, std::string_view superclass)
    : ClassBuilder(name, requireClass(superclass)) {}

ClassBuilder::ClassBuilder(std::string_view name, Class superclass) : cls_(objc_allocateClassPair(superclass, name)) {
    if (!cls_) throw std::logic_error("class " + std::string(name) + " is already defined");
}

void ClassBuilder::add(Class cls, std::string_view sel, const Signature& sig, GenericImp imp) {
    if (!addMethod(cls, sel_registerName(sel), sig, imp, sig.encoding))
        throw std::logic_error("duplicate method " + std::string(sel) + " on " + cls->name);
}

namespace {
struct PendingClass {
    std::string name;  // empty when the registration did not give it
    std::string superclass;
    void (*define)();
};
std::recursive_mutex& pendingLock() {
    static auto* lock = new std::recursive_mutex;
    return *lock;
}
std::vector<PendingClass>& pendingClasses() {
    static auto* list = new std::vector<PendingClass>;
    return *list;
}

// At exit: every registration whose superclass never appeared.
void reportNeverDefined() {
    std::lock_guard guard(pendingLock());
    for (const PendingClass& p : pendingClasses())
        objc_log("objc: class " + (p.name.empty() ? std::string("(unnamed)") : p.name) +
                 " was never defined: its superclass " + p.superclass + " never appeared");
}
}  // namespace

ClassRegistration::ClassRegistration(std::string_view superclass, void (*define)())
    : ClassRegistration({}, superclass, define) {}

ClassRegistration::ClassRegistration(std::string_view name, std::string_view superclass, void (*define)()) {
    static const bool reportAtExit = [] { return std::atexit(&reportNeverDefined) == 0; }();
    (void)reportAtExit;
    std::lock_guard guard(pendingLock());
    auto& pending = pendingClasses();
    pending.push_back({std::string(name), std::string(superclass), define});
    // Define everything whose superclass now exists, until nothing changes.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (!objc_getClass(pending[i].superclass)) continue;
            auto fn = pending[i].define;
            pending.erase(pending.begin() + static_cast<long>(i));
            try {
                fn();
            } catch (const std::exception& e) {
                // A second copy of a library defines its classes again; as on a device the
                // first definition stays and loading goes on.
                objc_log(std::string("objc: ") + e.what() + "; the first definition is used");
            }
            progress = true;
            break;
        }
    }
}

Class ClassBuilder::build() {
    objc_registerClassPair(cls_);
    return cls_;
}

}  // namespace objc
