/*
 * Holds the method-table side of sending: finding methods in a class and its superclasses, filling
 * method caches on a miss, adding and hooking methods, raising send errors, and sending with
 * dynamically typed arguments. Lookups under the runtime lock walk each class's own list from the
 * class upward. The slow paths then record the answer, found or not, in the receiver class's cache
 * through cacheLocked. Every change to a class's list or to a method's implementation is followed
 * by refreshCachesLocked, so entries in that class and its subclasses follow the change. Log lines
 * go to the installed sink, or else to stderr.
 */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "RuntimeInternal.h"

using namespace objc::internal;

namespace {

// Formats a send with + for a class receiver (its class is a meta-class) and - for an instance,
// for example -[Foo bar:].
std::string describe(id self, SEL sel) {
    Class cls = object_getClass(self);
    bool isClass = class_isMetaClass(cls);
    return std::string(isClass ? "+[" : "-[") + class_getName(cls) + " " + sel_getName(sel) + "]";
}

}  // namespace

namespace objc::internal {

// Returns the first own match. addMethod refuses a second own entry for a selector, and
// hookMessage adds one only when none is own, so each class holds at most one.
Method ownMethodLocked(Class cls, SEL sel) {
    assertRuntimeLocked("a class's method table");
    for (Method m : cls->data().methodsLocked())
        if (m->sel == sel) return m;
    return nullptr;
}

// The nearest definition wins: a subclass's own method shadows its superclass's.
Method findInChainLocked(Class cls, SEL sel) {
    assertRuntimeLocked("a method table");
    for (Class c = cls; c; c = c->data().superclass)
        if (Method m = ownMethodLocked(c, sel)) return m;
    return nullptr;
}

}  // namespace objc::internal

namespace {
RuntimeLogSink& logSink() {
    static RuntimeLogSink sink = nullptr;
    return sink;
}
}  // namespace

void objc_setLogSink(RuntimeLogSink sink) { logSink() = sink; }

void objc_log(const std::string& line) {
    if (auto sink = logSink()) sink(line);
    else fprintf(stderr, "%s\n", line.c_str());
}

Method class_getInstanceMethod(Class cls, SEL sel) {
    if (!cls || !sel) return nullptr;
    std::lock_guard guard(runtimeLock());
    return findInChainLocked(cls, sel);
}

Method class_getOwnMethod(Class cls, SEL sel) {
    if (!cls || !sel) return nullptr;
    std::lock_guard guard(runtimeLock());
    return ownMethodLocked(cls, sel);
}

// Only the class's own methods, copied under the lock and sorted by selector name. Inherited
// methods are not included.
std::vector<Method> class_copyMethodList(Class cls) {
    if (!cls) return {};
    std::lock_guard guard(runtimeLock());
    std::vector<Method> out = cls->data().methodsLocked();
    std::sort(out.begin(), out.end(),
              [](Method a, Method b) { return std::strcmp(sel_getName(a->sel), sel_getName(b->sel)) < 0; });
    return out;
}

const char* method_getTypeEncoding(Method m) { return m ? m->sig->encoding : nullptr; }

bool class_respondsToSelector(Class cls, SEL sel) { return cls && sel && objc::detail::lookupMethod(cls, sel); }

namespace objc {

namespace detail {

// A miss is cached too: a null method with a null signature marks that the class does not answer
// sel, so a later lookup skips the chain walk.
Method lookupMethodSlow(Class cls, SEL sel) {
    std::lock_guard guard(runtimeLock());
    Method m = findInChainLocked(cls, sel);
    cacheLocked(cls, sel, m ? m->sig : nullptr, m);
    return m;
}

// For a call to super, the lookup starts from cls, not from self's class. The sent signature must
// match before the implementation is handed out; a null cls counts as not answered.
GenericImp superImp(Class cls, id self, SEL sel, const Signature& want) {
    Method m = cls ? detail::lookupMethod(cls, sel) : nullptr;
    if (!m) throwUnrecognized(self, sel);
    if (!sameSignature(*m->sig, want)) throwMismatch(self, sel, *m->sig, want);
    return m->imp.load(std::memory_order_acquire);
}

GenericImp impSlow(id self, SEL sel, const Signature& want) {
    // Another thread may have filled the entry since the caller's probe missed. An entry without a
    // method (the not-answered kind) is not trusted here, and the chain is searched again under
    // the lock.
    if (FoundEntry e = findEntry(self->isa->methodCache(), sel, &want); e.found && e.method)
        return e.imp;
    Method m = nullptr;
    {
        std::lock_guard guard(runtimeLock());
        m = findInChainLocked(self->isa, sel);
        // A send with another library's record of the same signature gets an entry of its own.
        if (m && sameSignature(*m->sig, want)) {
            // Keyed with the sender's own signature record, so the next send with these types hits
            // the cache.
            cacheLocked(self->isa, sel, &want, m);
            return m->imp.load(std::memory_order_acquire);
        }
        // Only a true miss is cached. A signature mismatch leaves no entry, so each mismatched
        // send returns here and raises again.
        if (!m) cacheLocked(self->isa, sel, nullptr, nullptr);
    }
    if (!m) throwUnrecognized(self, sel);
    // Reached only when a method exists but was sent with other types.
    throwMismatch(self, sel, *m->sig, want);
}

}  // namespace detail

bool addMethod(Class cls, SEL sel, const Signature& sig, GenericImp imp, const char* types) {
    // Refuses null arguments. It also refuses, with a log line, an encoding that does not fit the
    // implementation's signature.
    if (!cls || !sel || !imp || !types) return false;
    if (!encodingsMatch(types, sig.encoding)) {
        objc_log(std::string("class_addMethod: type encoding ") + types + " does not fit the implementation of " +
                 sel_getName(sel) + " (" + std::string(sig.encoding) + "); not added to " + class_getName(cls));
        return false;
    }
    std::lock_guard guard(runtimeLock());
    // An own method already present is kept and false is returned, so a second definition never
    // replaces the first.
    if (ownMethodLocked(cls, sel)) return false;
    cls->data().methodsLocked().push_back(new objc_method{sel, &sig, {imp}});
    // Caches of this class and its subclasses may hold a not-answered entry or an inherited method
    // for sel; the refresh updates those entries or retires them.
    refreshCachesLocked(cls, sel);
    return true;
}

void hookMessage(Class cls, SEL sel, const Signature& sig, GenericImp replacement, GenericImp* slot,
                 GenericImp (*superCall)(Class superclass)) {
    // Every refusal only logs and leaves the class as it was: a null argument, a selector not
    // found in the chain, or a signature that differs.
    if (!cls || !sel || !replacement) {
        objc_log(std::string("MS:Warning: nil ") + (!cls ? "class" : !sel ? "message" : "implementation") +
                 " argument for [" + class_getName(cls) + " " + (sel ? sel_getName(sel) : "nil") + "]");
        return;
    }
    std::lock_guard guard(runtimeLock());
    Method found = findInChainLocked(cls, sel);
    if (!found) {
        objc_log(std::string("MS:Warning: message not found [") + class_getName(cls) + " " + sel_getName(sel) + "]");
        return;
    }
    if (!sameSignature(*found->sig, sig)) {
        objc_log(std::string("MS:Warning: signature mismatch for [") + class_getName(cls) + " " + sel_getName(sel) +
                 "]: the method has " + std::string(found->sig->encoding) + ", the replacement " + sig.encoding + "; not hooked");
        return;
    }
    // An own method is swapped in place, so each subclass that inherits it gets the replacement as
    // well.
    if (found == ownMethodLocked(cls, sel)) {
        if (slot) *slot = found->imp.load(std::memory_order_acquire);  // visible before the replacement can run
        found->imp.store(replacement, std::memory_order_release);
    } else {
        // Inherited: the replacement goes on this class alone; the slot calls up to the superclass.
        GenericImp up = superCall ? superCall(cls->data().superclass) : nullptr;
        // Without a call-up, the slot holds the inherited implementation as it is right now. A
        // later in-place hook of the superclass is therefore not reached through this slot.
        if (!up && superCall) {
            objc_log(std::string("MS:Warning: no call-up left for [") + class_getName(cls) + " " + sel_getName(sel) +
                     "]; the original is the inherited implementation as it is now");
        }
        if (!up) up = found->imp.load(std::memory_order_acquire);
        if (slot) *slot = up;
        // The new own entry shares the found method's signature record. From now on
        // findInChainLocked finds it before the inherited one.
        cls->data().methodsLocked().push_back(new objc_method{sel, found->sig, {replacement}});
    }
    refreshCachesLocked(cls, sel);
}

void throwUnrecognized(id self, SEL sel) {
    bool isClass = class_isMetaClass(object_getClass(self));
    throw UnrecognizedSelector(describe(self, sel) + ": unrecognized selector sent to " +
                               (isClass ? "class" : "instance"));
}

void throwMismatch(id self, SEL sel, const Signature& have, const Signature& sent) {
    throw SignatureMismatch(describe(self, sel) + ": sent as " + std::string(sent.encoding) + " but the method's signature is " +
                            have.encoding);
}

namespace {

std::string argumentError(id self, SEL sel, std::size_t index, Type want, const char* why) {
    return describe(self, sel) + ": argument " + std::to_string(index + 1) + " must be " + typeName(want) + ", " + why;
}

// Converts one dynamic argument to the parameter type; nil is the zero of any type.
Value convertArgument(id self, SEL sel, std::size_t index, Type want, const Value& v) {
    // A nil argument becomes the zero of the parameter's type; for example, nil for a CGRect
    // parameter gives an all-zero rect.
    if (std::holds_alternative<std::monostate>(v)) {
        switch (want) {
            case Type::Object: return ObjectRef();
            case Type::Bool: return false;
            case Type::Long: return 0L;
            case Type::ULong: return 0UL;
            case Type::Double: return 0.0;
            case Type::Sel: return SEL(nullptr);
            case Type::Point: return CGPoint{};
            case Type::Size: return CGSize{};
            case Type::Rect: return CGRect{};
            case Type::CString: return static_cast<const char*>(nullptr);
            case Type::Void: break;
        }
    }
    // Always throws. Its Value return type only lets each case below return fail(...).
    auto fail = [&](const char* why) -> Value {
        throw SignatureMismatch(argumentError(self, sel, index, want, why));
    };
    switch (want) {
        case Type::Object:
            if (std::holds_alternative<ObjectRef>(v)) return v;
            return fail("got a value that is not an object");
        case Type::Bool:
            if (std::holds_alternative<bool>(v)) return v;
            return fail("got something else (use YES or NO)");
        case Type::Long:
            if (auto* l = std::get_if<long>(&v)) return *l;
            // An unsigned value fits a long parameter only up to LONG_MAX; 2^63, for example,
            // fails instead of wrapping to a negative number.
            if (auto* u = std::get_if<unsigned long>(&v); u && *u <= static_cast<unsigned long>(LONG_MAX))
                return static_cast<long>(*u);
            return fail("got something else (use a whole number)");
        case Type::ULong:
            if (auto* u = std::get_if<unsigned long>(&v)) return *u;
            // A negative long is refused for an unsigned parameter, so -1 fails instead of
            // becoming ULONG_MAX.
            if (auto* l = std::get_if<long>(&v); l && *l >= 0) return static_cast<unsigned long>(*l);
            return fail("got something else (use a whole number of 0 or more)");
        case Type::Double:
            if (auto* d = std::get_if<double>(&v)) return *d;
            // Whole numbers widen to double, and values beyond 2^53 may round.
            if (auto* l = std::get_if<long>(&v)) return static_cast<double>(*l);
            if (auto* u = std::get_if<unsigned long>(&v)) return static_cast<double>(*u);
            return fail("got something else (use a number)");
        case Type::Sel:
            if (std::holds_alternative<SEL>(v)) return v;
            return fail("got something else");
        case Type::Point:
            if (std::holds_alternative<CGPoint>(v)) return v;
            return fail("got something else");
        case Type::Size:
            if (std::holds_alternative<CGSize>(v)) return v;
            return fail("got something else");
        case Type::Rect:
            if (std::holds_alternative<CGRect>(v)) return v;
            return fail("got something else (use {x,y,w,h})");
        case Type::CString:
            if (std::holds_alternative<const char*>(v)) return v;
            return fail("got something else");
        case Type::Void: break;
    }
    return fail("has an unknown type");
}

}  // namespace

Value sendDynamic(id self, SEL sel, std::span<const Value> args) {
    // A nil receiver yields an empty Value, with no lookup and no argument checks.
    if (!self) return {};
    Method m = detail::lookupMethod(self->isa, sel);
    if (!m) throwUnrecognized(self, sel);
    const Signature& sig = *m->sig;
    // The count is checked before any conversion, so a wrong count is reported even when the types
    // would also fail.
    if (args.size() != sig.args.size())
        throw SignatureMismatch(describe(self, sel) + " takes " + std::to_string(sig.args.size()) +
                                " argument(s), got " + std::to_string(args.size()));
    std::vector<Value> converted;
    converted.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) converted.push_back(convertArgument(self, sel, i, sig.args[i], args[i]));
    // The implementation receives the converted values, each matching sig.args. It is loaded only
    // after conversion, so a hook installed meanwhile is the one called.
    return sig.invoke(m->imp.load(std::memory_order_acquire), self, sel, converted);
}

}  // namespace objc
