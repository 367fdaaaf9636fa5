#pragma once

// The runtime's own record of a class, read only by the runtime's files. What
// the runtime lock guards is private and reached through `*Locked` accessors
// that check the lock is held; what is fixed when the class is made, or read
// by instance creation without the lock, is open.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime.h"
#include "RuntimeLock.h"

struct objc_ivar {
    std::string name;
    std::size_t index;  // into objc_object::ivarStorage
};

namespace objc::internal {

class ClassData {
public:
    ClassData(std::string_view name, Class superclass, bool meta) : name(name), superclass(superclass), meta(meta) {}

    const std::string name;
    const Class superclass;
    const bool meta;
    // Set before the class is registered; read without the lock when making instances.
    std::atomic<ObjectFactory> factory{nullptr};
    std::atomic<bool> plainInitGivesNil{false};
    std::atomic<std::size_t> ivarCount{0};  // with the superclasses'

    bool& registeredLocked() { return check(registered_, "a class's registration"); }
    std::vector<objc_ivar*>& ivarsLocked() { return check(ivars_, "a class's instance variables"); }  // own only
    std::vector<Class>& subclassesLocked() { return check(subclasses_, "a class's subclasses"); }
    std::vector<Method>& methodsLocked() { return check(methods_, "a class's method table"); }  // own only
    // Entries filled in the class's current cache.
    std::size_t& cacheUsedLocked() { return check(cacheUsed_, "a class's method cache"); }
    // Caches the class has outgrown, kept for sends still reading them.
    std::vector<const MethodCache*>& outgrownCachesLocked() { return check(outgrownCaches_, "a class's kept caches"); }

private:
    template <class T>
    static T& check(T& state, const char* what) {
        assertRuntimeLocked(what);
        return state;
    }

    bool registered_ = false;
    std::vector<objc_ivar*> ivars_;
    std::vector<Class> subclasses_;
    std::vector<Method> methods_;
    std::size_t cacheUsed_ = 0;
    std::vector<const MethodCache*> outgrownCaches_;
};

}  // namespace objc::internal
