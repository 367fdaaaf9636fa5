#pragma once

// The object runtime's public face: classes by name, meta-classes, interned
// selectors, typed message sending, method addition, the hooking call, named
// instance variables, reflection, casts and class handles. Objects and their
// references are in Object.h, method signatures in Signature.h, defining a
// class from C++ in ClassBuilder.h (included at the end).
//
// Internals live apart: SendDetail.h holds what the inline send reads (the
// cache probe); ClassLayout.h and RuntimeInternal.h, a class's record and the
// runtime lock, are read by the runtime's own files only.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Object.h"
#include "SendDetail.h"
#include "Signature.h"
#include "SuperCall.h"

SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);

// Interned once per call site.
#define SEL_(name) ([]() -> SEL { static const SEL s_ = sel_registerName(name); return s_; }())

struct objc_method {
    SEL sel;
    const objc::Signature* sig;
    std::atomic<objc::GenericImp> imp;
};
using Method = objc_method*;

struct objc_ivar;
using Ivar = const objc_ivar*;

// Thrown when a message reaches an object whose class chain has no method for it.
class UnrecognizedSelector : public std::logic_error {
    using std::logic_error::logic_error;
};

// Where runtime warnings go; the foundation layer points it at the console.
using RuntimeLogSink = void (*)(const std::string& line);
void objc_setLogSink(RuntimeLogSink sink);
void objc_log(const std::string& line);

// --- classes ---------------------------------------------------------------

using ObjectFactory = objc_object* (*)();

Class objc_getClass(std::string_view name);
Class object_getClass(id obj);
const char* class_getName(Class cls);
Class class_getSuperclass(Class cls);
bool class_isMetaClass(Class cls);

// Creates a class (and its meta-class) under `superclass`; nullptr when the name is taken.
Class objc_allocateClassPair(Class superclass, std::string_view name);
void objc_registerClassPair(Class cls);
// Instances of `cls` (and of subclasses without a factory of their own) are made by `factory`.
void class_setFactory(Class cls, ObjectFactory factory);
// Declares an object-typed instance variable; only before the class has instances.
bool class_addIvar(Class cls, std::string_view name);
Ivar class_getInstanceVariable(Class cls, std::string_view name);
std::vector<Class> objc_copyClassList();

// A new instance with a reference count of one, owned by the returned Ref.
objc::ObjectRef class_createInstance(Class cls);

// --- instance variables (borrowed reads) -----------------------------------

id object_getIvar(id obj, Ivar ivar);
void object_setIvar(id obj, Ivar ivar, id value);
// Looks the variable up by name on the object's own class chain; nil when absent.
id object_getIvarNamed(id obj, std::string_view name);
bool object_setIvarNamed(id obj, std::string_view name, id value);

// --- methods -----------------------------------------------------------------

Method class_getInstanceMethod(Class cls, SEL sel);  // walks the chain
Method class_getOwnMethod(Class cls, SEL sel);       // this class only
std::vector<Method> class_copyMethodList(Class cls);  // this class only, sorted by name
const char* method_getTypeEncoding(Method m);
bool class_respondsToSelector(Class cls, SEL sel);
bool class_isSubclassOf(Class cls, Class ancestor);

namespace objc {
bool addMethod(Class cls, SEL sel, const Signature& sig, GenericImp imp, const char* types);
// `superCall` makes the slot of a hook on an inherited method (see SuperCall.h);
// without one that slot holds the inherited implementation as it is now.
void hookMessage(Class cls, SEL sel, const Signature& sig, GenericImp replacement, GenericImp* slot,
                 GenericImp (*superCall)(Class superclass) = nullptr);
[[noreturn]] void throwUnrecognized(id self, SEL sel);
[[noreturn]] void throwMismatch(id self, SEL sel, const Signature& have, const Signature& sent);
}  // namespace objc

// Adds a method only when the class itself has none under `sel`. `types` is
// checked against the implementation's signature (offsets are ignored).
template <class F>
bool class_addMethod(Class cls, SEL sel, F imp, const char* types) {
    return objc::addMethod(cls, sel, objc::ImpTraits<F>::signature(),
                           reinterpret_cast<objc::GenericImp>(imp), types);
}

// The substrate hooking call. After it, `sel` sent to `cls` runs `replacement`
// and `*slot` runs what was in force before: the class's own implementation, or
// for an inherited method, the superclass's implementation as it is at each call.
template <class F>
void MSHookMessageEx(Class cls, SEL sel, F replacement, F* slot) {
    objc::hookMessage(cls, sel, objc::ImpTraits<F>::signature(),
                      reinterpret_cast<objc::GenericImp>(replacement),
                      reinterpret_cast<objc::GenericImp*>(slot), &objc::detail::SuperCall<F>::makeLocked);
}

// --- message sending ---------------------------------------------------------

namespace objc {

// Sends `sel` to `self`. Sending to nil returns a zero value. A method whose
// signature differs from the one implied by R and the arguments raises
// SignatureMismatch; a selector nothing answers raises UnrecognizedSelector.
template <class R = void, class... Args>
R send(id self, SEL sel, Args&&... args) {
    using RN = typename detail::ResultNorm<R>::type;
    if (!self) return R();  // not R{}: clang takes no void{}
    auto call = [&] {
        return detail::dispatch<RN, detail::ArgNormT<Args>...>(self, sel, detail::normArg(std::forward<Args>(args))...);
    };
    if constexpr (std::is_void_v<R>) {
        call();
    } else if constexpr (std::is_same_v<RN, ObjectRef>) {
        return detail::convertResult<R>(call(), sel);
    } else {
        return call();
    }
}

template <class R = void, class Self, class... Args>
R send(const Ref<Self>& self, SEL sel, Args&&... args) {
    return send<R>(static_cast<id>(self.get()), sel, std::forward<Args>(args)...);
}

// Sends only when the receiver answers `sel` with exactly the signature this
// call implies: for objects whose classes are not ours to trust (the host's, a
// delegate's). Gives the result, or nothing when the message was not sent
// (for a void message: whether it was sent).
template <class R = void, class... Args>
auto sendIfAnswered(id self, SEL sel, Args&&... args)
    -> std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> {
    using RN = typename detail::ResultNorm<R>::type;
    using Fn = RN (*)(id, SEL, detail::ArgNormT<Args>...);
    Method m = self ? detail::lookupMethod(self->isa, sel) : nullptr;
    bool fits = m && sameSignature(*m->sig, ImpTraits<Fn>::signature());
    if constexpr (std::is_void_v<R>) {
        if (fits) send<R>(self, sel, std::forward<Args>(args)...);
        return fits;
    } else {
        if (!fits) return std::nullopt;
        return send<R>(self, sel, std::forward<Args>(args)...);
    }
}

// Sends with dynamically typed arguments, converted to the method's own
// parameter types; nil converts to the zero value of any type.
Value sendDynamic(id self, SEL sel, std::span<const Value> args);

// Thrown when an object is not of the C++ type a caller expects.
class WrongClass : public std::logic_error {
    using std::logic_error::logic_error;
};

[[noreturn, gnu::cold]] void throwWrongClass(id obj, const std::type_info& expected);

// The C++ object behind a receiver, or nullptr when it is nil or of another type.
template <class T>
T* as(id obj) {
    // An instance of exactly the class a C++ type registers is made by that type's factory.
    if constexpr (requires { T::cls(); }) {
        if (obj && obj->isa == T::cls()) return static_cast<T*>(obj);
    }
    return dynamic_cast<T*>(obj);
}

// The C++ object behind a receiver, checked: an implementation's way to reach
// its own state. Raises WrongClass, naming the object's class, when the object
// is nil or not a T.
template <class T>
T& self(id obj) {
    if (T* t = as<T>(obj)) [[likely]] return *t;
    throwWrongClass(obj, typeid(T));
}

// The same, for a pointer that may be nil: nullptr for nil, WrongClass for another type.
template <class T>
T* cast(id obj) {
    return obj ? &self<T>(obj) : nullptr;
}

// The class with this name, which must exist.
Class requireClass(std::string_view name);

// A class looked up by name once, on first use, then kept (a C++ type's
// handle is namedClass below):
//     static constinit objc::ClassHandle stringClass{"NSString"};
class ClassHandle {
public:
    constexpr explicit ClassHandle(std::string_view name) : name_(name) {}
    // The class, which must exist by the first call (requireClass).
    Class get() const {
        if (Class cls = cls_.load(std::memory_order_acquire)) [[likely]] return cls;
        return lookUp(true);
    }
    operator Class() const { return get(); }
    // The class, or nil while it does not exist (asked again next time).
    Class find() const {
        if (Class cls = cls_.load(std::memory_order_acquire)) [[likely]] return cls;
        return lookUp(false);
    }

private:
    Class lookUp(bool required) const;
    std::string_view name_;
    mutable std::atomic<Class> cls_{nullptr};
};

// A class name as a template argument, so that one template serves every C++ type's class handle.
template <std::size_t N>
struct ClassName {
    constexpr ClassName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
    char text[N];
};

// The class with this name, which must exist by the first call; looked up once, then kept:
//     Class NSDate::cls() { return objc::namedClass<"NSDate">(); }
template <ClassName Name>
Class namedClass() {
    static constinit ClassHandle handle{Name.view()};
    return handle;
}

// alloc followed by init, the usual way of making an object from C++.
ObjectRef makeObject(Class cls);

// The same, typed: nil when the initialiser gives something that is not a T.
template <class T>
Ref<T> make(Class cls) {
    ObjectRef made = makeObject(cls);
    return Ref<T>(as<T>(made.get()));
}

// A new, uninitialised instance of `cls` as its C++ type T.
template <class T>
Ref<T> createInstance(Class cls) {
    ObjectRef made = class_createInstance(cls);
    self<T>(made.get());  // a class whose factory makes something else is a programming error
    return Ref<T>::adopt(static_cast<T*>(made.leak()));
}

}  // namespace objc

// Defining classes from C++, public as well.
#include "ClassBuilder.h"
