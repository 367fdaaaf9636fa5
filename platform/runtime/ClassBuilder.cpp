#include "ClassBuilder.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "RuntimeInternal.h"

namespace objc {

ClassBuilder::ClassBuilder(std::string_view name, std::string_view superclass)
    : ClassBuilder(name, requireClass(superclass)) {}

ClassBuilder::ClassBuilder(std::string_view name, Class superclass) : cls_(objc_allocateClassPair(superclass, name)) {
    if (!cls_) throw std::logic_error("class " + std::string(name) + " is already defined");
}

void ClassBuilder::setInstances(ObjectFactory factory, PlainInit plainInit) {
    class_setFactory(cls_, factory);
    cls_->data().plainInitGivesNil.store(plainInit == PlainInit::givesNil, std::memory_order_release);
}

void ClassBuilder::add(Class cls, std::string_view sel, const Signature& sig, GenericImp imp) {
    if (!addMethod(cls, sel_registerName(sel), sig, imp, sig.encoding))
        throw std::logic_error("duplicate method " + std::string(sel) + " on " + class_getName(cls));
}

namespace {
struct PendingClass {
    std::string name;  // empty when the registration did not give it
    std::string superclass;
    void (*define)();
};
// Recursive: a class's definition may itself register classes.
using PendingClasses = internal::Guarded<std::vector<PendingClass>, internal::CheckedLock<std::recursive_mutex>>;
PendingClasses& pending() {
    static auto* list = new PendingClasses("the classes waiting for their superclass");
    return *list;
}

// At exit: every registration whose superclass never appeared.
void reportNeverDefined() {
    std::lock_guard guard(pending().lock());
    for (const PendingClass& p : pending().locked())
        objc_log("objc: class " + (p.name.empty() ? std::string("(unnamed)") : p.name) +
                 " was never defined: its superclass " + p.superclass + " never appeared");
}
}  // namespace

ClassRegistration::ClassRegistration(std::string_view superclass, void (*define)())
    : ClassRegistration({}, superclass, define) {}

ClassRegistration::ClassRegistration(std::string_view name, std::string_view superclass, void (*define)()) {
    static const bool reportAtExit = [] { return std::atexit(&reportNeverDefined) == 0; }();
    (void)reportAtExit;
    std::lock_guard guard(pending().lock());
    auto& waiting = pending().locked();
    waiting.push_back({std::string(name), std::string(superclass), define});
    // Define everything whose superclass now exists, until nothing changes.
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            if (!objc_getClass(waiting[i].superclass)) continue;
            auto fn = waiting[i].define;
            waiting.erase(waiting.begin() + static_cast<long>(i));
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
