/*
 * Reports an object of the wrong class, naming its class (or nil) and the expected C++ type,
 * demangled where possible. It also resolves a class handle by name.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Runtime.h"

namespace objc {

namespace {
std::string readableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    // The mangled name is the fallback when demangling fails.
    return status == 0 && name ? name.get() : type.name();
}
}  // namespace

void throwWrongClass(id obj, const std::type_info& expected) {
    std::string what = obj ? std::string("an instance of ") + class_getName(object_getClass(obj)) : "nil";
    throw WrongClass(what + " is not a " + readableName(expected) + " object");
}

Class ClassHandle::lookUp(bool required) const {
    Class cls = required ? requireClass(name_) : objc_getClass(name_);
    // Only a found class is stored, so a miss is looked up again on the next call.
    if (cls) cls_.store(cls, std::memory_order_release);
    return cls;
}

}  // namespace objc
