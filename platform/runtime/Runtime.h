#pragma once

// The object runtime: classes by name, meta-classes, interned selectors, typed
// message sending, method tables with per-class caches, method addition, the
// hooking call, named instance variables and reflection.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Object.h"
#include "Signature.h"

struct objc_method;

struct Selector {
    std::string name;
    std::size_t hash;
    // Cached for classes that do not answer this selector, so that asking again
    // (respondsToSelector:, optional delegate messages) takes no lock.
    objc_method* absent;
};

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

struct objc_ivar {
    std::string name;
    std::size_t index;  // into objc_object::ivarStorage
};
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
void hookMessage(Class cls, SEL sel, const Signature& sig, GenericImp replacement, GenericImp* slot);
Method lookupMethodSlow(Class cls, SEL sel);
inline Method lookupMethod(Class cls, SEL sel);  // cached; defined below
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
// and `*slot` holds the implementation that was in force before.
template <class F>
void MSHookMessageEx(Class cls, SEL sel, F replacement, F* slot) {
    objc::hookMessage(cls, sel, objc::ImpTraits<F>::signature(),
                      reinterpret_cast<objc::GenericImp>(replacement),
                      reinterpret_cast<objc::GenericImp*>(slot));
}

// --- message sending ---------------------------------------------------------

namespace objc {
namespace detail {

template <class T, class = void> struct ArgNorm { using type = T; };
template <class T>
struct ArgNorm<T*, std::enable_if_t<std::is_base_of_v<objc_object, T>>> { using type = id; };
template <class T> struct ArgNorm<Ref<T>> { using type = id; };
template <> struct ArgNorm<std::nullptr_t> { using type = id; };
template <> struct ArgNorm<int> { using type = long; };
template <> struct ArgNorm<long long> { using type = long; };
template <> struct ArgNorm<unsigned> { using type = unsigned long; };
template <> struct ArgNorm<float> { using type = double; };
template <> struct ArgNorm<char*> { using type = const char*; };
template <std::size_t N> struct ArgNorm<char[N]> { using type = const char*; };
template <class T> using ArgNormT = typename ArgNorm<std::remove_cvref_t<T>>::type;

template <class T> struct ResultNorm { using type = T; };
template <class T> struct ResultNorm<Ref<T>> { using type = ObjectRef; };

template <class A>
ArgNormT<A> normArg(A&& a) {
    using N = ArgNormT<A>;
    if constexpr (std::is_same_v<N, id>) {
        if constexpr (std::is_same_v<std::remove_cvref_t<A>, std::nullptr_t>) return nullptr;
        else return static_cast<id>(a);
    } else {
        return static_cast<N>(a);
    }
}

template <class R>
R convertResult(ObjectRef&& r, SEL sel) {
    using T = std::remove_pointer_t<decltype(R().get())>;
    if constexpr (std::is_same_v<T, objc_object>) {
        return std::move(r);
    } else {
        if (!r) return nullptr;
        if (auto* t = dynamic_cast<T*>(r.get())) {
            r.leak();
            return R::adopt(t);
        }
        throw SignatureMismatch(std::string("result of ") + sel_getName(sel) +
                                " is not of the expected class");
    }
}

}  // namespace detail

// Sends `sel` to `self`. Sending to nil returns a zero value. A method whose
// signature differs from the one implied by R and the arguments raises
// SignatureMismatch; a selector nothing answers raises UnrecognizedSelector.
template <class R = void, class... Args>
R send(id self, SEL sel, Args&&... args) {
    using RN = typename detail::ResultNorm<R>::type;
    using Fn = RN (*)(id, SEL, detail::ArgNormT<Args>...);
    if (!self) return R();  // not R{}: clang takes no void{}
    Method m = lookupMethod(self->isa, sel);
    if (!m) throwUnrecognized(self, sel);
    const Signature& want = ImpTraits<Fn>::signature();
    if (m->sig != &want && !sameSignature(*m->sig, want)) throwMismatch(self, sel, *m->sig, want);
    auto fn = reinterpret_cast<Fn>(m->imp.load(std::memory_order_acquire));
    if constexpr (std::is_void_v<R>) {
        fn(self, sel, detail::normArg(std::forward<Args>(args))...);
    } else if constexpr (std::is_same_v<RN, ObjectRef>) {
        return detail::convertResult<R>(fn(self, sel, detail::normArg(std::forward<Args>(args))...), sel);
    } else {
        return fn(self, sel, detail::normArg(std::forward<Args>(args))...);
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
    Method m = self ? lookupMethod(self->isa, sel) : nullptr;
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

// Typed access to the C++ object behind a receiver, checked.
template <class T>
T* as(id obj) {
    // An instance of exactly the class a C++ type registers is made by that type's factory.
    if constexpr (requires { T::cls(); }) {
        if (obj && obj->isa == T::cls()) return static_cast<T*>(obj);
    }
    return dynamic_cast<T*>(obj);
}

// The class with this name, which must exist.
Class requireClass(std::string_view name);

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
    return Ref<T>::adopt(static_cast<T*>(class_createInstance(cls).leak()));
}

}  // namespace objc

// Class objects are objects too: their isa is the meta-class.
struct objc_class : objc_object {
    std::string name;
    Class superclass = nullptr;
    bool meta = false;
    bool registered = false;
    std::atomic<ObjectFactory> factory{nullptr};  // read without the lock when making instances
    std::vector<objc_ivar*> ivars;  // own only
    std::size_t ivarCount = 0;      // with the superclasses'
    std::vector<Class> subclasses;
    // own methods by selector; guarded by the runtime lock
    std::vector<Method> methods;
    // lookup cache, replaced wholesale on change; read without a lock
    std::atomic<const struct MethodCache*> cache{nullptr};
};

// Lookup caches: an open-addressed table of methods per class, published with
// release stores and probed without a lock. A change to a class's methods
// replaces its table (and its subclasses') with nothing; replaced tables are
// kept, because a reader on another thread may still be probing one.
struct MethodCache {
    explicit MethodCache(std::size_t capacity);
    std::size_t mask;
    std::size_t used = 0;  // written under the runtime lock only
    std::unique_ptr<std::atomic<Method>[]> slots;
};

inline Method objc::lookupMethod(Class cls, SEL sel) {
    if (const MethodCache* cache = cls->cache.load(std::memory_order_acquire)) {
        for (std::size_t i = sel->hash & cache->mask;; i = (i + 1) & cache->mask) {
            Method m = cache->slots[i].load(std::memory_order_acquire);
            if (!m) break;
            if (m->sel == sel) return m->sig ? m : nullptr;  // no signature: known to be absent
        }
    }
    return lookupMethodSlow(cls, sel);
}

// Helper for defining a class from C++.
namespace objc {

template <class T>
objc_object* factoryFor() {
    return new T();
}

// Defines a class at load time as soon as its superclass exists, whatever the
// order in which a library's static initialisers run. A registration still
// waiting when the process ends is reported, naming the class when given.
struct ClassRegistration {
    ClassRegistration(std::string_view superclass, void (*define)());
    ClassRegistration(std::string_view name, std::string_view superclass, void (*define)());
};

class ClassBuilder {
public:
    ClassBuilder(std::string_view name, std::string_view superclass);
    ClassBuilder(std::string_view name, Class superclass);
    template <class T>
    ClassBuilder& instances() {
        class_setFactory(cls_, &factoryFor<T>);
        return *this;
    }
    ClassBuilder& ivar(std::string_view name) {
        class_addIvar(cls_, name);
        return *this;
    }
    template <class F>
    ClassBuilder& method(std::string_view sel, F imp) {
        add(cls_, sel, ImpTraits<F>::signature(), reinterpret_cast<GenericImp>(imp));
        return *this;
    }
    template <class F>
    ClassBuilder& classMethod(std::string_view sel, F imp) {
        add(object_getClass(cls_), sel, ImpTraits<F>::signature(),
            reinterpret_cast<GenericImp>(imp));
        return *this;
    }
    Class build();

private:
    static void add(Class cls, std::string_view sel, const Signature& sig, GenericImp imp);
    Class cls_;
};

}  // namespace objc
