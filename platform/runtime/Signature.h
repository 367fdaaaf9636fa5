#pragma once

// Method signatures: the closed set of C++ types a method may take or return,
// their type encodings, and a dynamic invoker per signature so that a message
// can be sent from text (the simulator) with checked arguments.
//
// An implementation has the form R (*)(id self, SEL _cmd, A...), where each A is
// one of: id, bool, long, unsigned long, double, SEL, CGPoint, CGSize, CGRect,
// const char* (borrowed, like UTF8String),
// and R is void, Ref<objc_object> or one of those value types.

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "Geometry.h"
#include "Object.h"

namespace objc {

enum class Type : char {
    Void = 'v',
    Object = '@',
    Bool = 'B',
    Long = 'q',
    ULong = 'Q',
    Double = 'd',
    Sel = ':',
    Point = 'P',
    Size = 'S',
    Rect = 'R',
    CString = '*',
};

const char* typeName(Type t);

constexpr std::string_view typeEncoding(Type t) {
    switch (t) {
        case Type::Point: return "{CGPoint=dd}";
        case Type::Size: return "{CGSize=dd}";
        case Type::Rect: return "{CGRect={CGPoint=dd}{CGSize=dd}}";
        case Type::Void: return "v";
        case Type::Object: return "@";
        case Type::Bool: return "B";
        case Type::Long: return "q";
        case Type::ULong: return "Q";
        case Type::Double: return "d";
        case Type::Sel: return ":";
        case Type::CString: return "*";
    }
    return "?";
}

// A dynamically typed argument or result.
using Value = std::variant<std::monostate, ObjectRef, bool, long, unsigned long, double, SEL,
                           CGPoint, CGSize, CGRect, const char*>;

using GenericImp = void (*)();

struct Signature {
    const char* encoding;  // e.g. "v@:@"
    Type result;
    std::span<const Type> args;  // after self and _cmd
    // Calls `imp` (of this signature) with arguments already checked against `args`.
    Value (*invoke)(GenericImp imp, id self, SEL cmd, std::span<const Value> args);
    // The types packed in 16 bits, the same for every record of the same types;
    // 0 when they do not fit (more than three arguments). See signatureCode.
    std::uint16_t code;
};

class SignatureMismatch : public std::logic_error {
    using std::logic_error::logic_error;
};

// Compares two type encodings, ignoring the frame offsets ("@16@0:8" == "@@:").
bool encodingsMatch(std::string_view a, std::string_view b);

// Two signature records describe the same implementation type (one record per
// type and library; records of different libraries compare by encoding).
bool sameSignature(const Signature& a, const Signature& b);

namespace detail {

template <class T> struct TypeOf;
template <> struct TypeOf<void> { static constexpr Type value = Type::Void; };
template <> struct TypeOf<id> { static constexpr Type value = Type::Object; };
template <> struct TypeOf<ObjectRef> { static constexpr Type value = Type::Object; };
template <> struct TypeOf<bool> { static constexpr Type value = Type::Bool; };
template <> struct TypeOf<long> { static constexpr Type value = Type::Long; };
template <> struct TypeOf<unsigned long> { static constexpr Type value = Type::ULong; };
template <> struct TypeOf<double> { static constexpr Type value = Type::Double; };
template <> struct TypeOf<SEL> { static constexpr Type value = Type::Sel; };
template <> struct TypeOf<CGPoint> { static constexpr Type value = Type::Point; };
template <> struct TypeOf<CGSize> { static constexpr Type value = Type::Size; };
template <> struct TypeOf<CGRect> { static constexpr Type value = Type::Rect; };
template <> struct TypeOf<const char*> { static constexpr Type value = Type::CString; };

template <class T> concept ArgType = requires { TypeOf<T>::value; } && !std::is_same_v<T, void> &&
                                     !std::is_same_v<T, ObjectRef>;
template <class T> concept ResultType = requires { TypeOf<T>::value; } && !std::is_same_v<T, id>;

template <class A>
A fromValue(const Value& v) {
    if constexpr (std::is_same_v<A, id>) {
        return std::holds_alternative<ObjectRef>(v) ? std::get<ObjectRef>(v).get() : nullptr;
    } else {
        return std::holds_alternative<A>(v) ? std::get<A>(v) : A{};
    }
}

template <class R, class... A>
Value invokeTyped(GenericImp imp, id self, SEL cmd, std::span<const Value> args) {
    auto fn = reinterpret_cast<R (*)(id, SEL, A...)>(imp);
    return [&]<std::size_t... I>(std::index_sequence<I...>) -> Value {
        if constexpr (std::is_void_v<R>) {
            fn(self, cmd, fromValue<A>(args[I])...);
            return {};
        } else {
            return Value(fn(self, cmd, fromValue<A>(args[I])...));
        }
    }(std::index_sequence_for<A...>{});
}

template <class R, class... A>
constexpr auto makeEncoding() {
    constexpr std::size_t length =
        typeEncoding(TypeOf<R>::value).size() + 2 + (std::size_t{0} + ... + typeEncoding(TypeOf<A>::value).size());
    std::array<char, length + 1> out{};
    std::size_t n = 0;
    auto put = [&](std::string_view part) {
        for (char c : part) out[n++] = c;
    };
    put(typeEncoding(TypeOf<R>::value));
    put("@:");
    (put(typeEncoding(TypeOf<A>::value)), ...);
    return out;
}

// A type's place in the closed set, from 1: 0 is left for "no more arguments".
constexpr std::uint16_t typeCode(Type t) {
    constexpr Type order[] = {Type::Void,   Type::Object, Type::Bool, Type::Long, Type::ULong,  Type::Double,
                              Type::Sel,    Type::Point,  Type::Size, Type::Rect, Type::CString};
    for (std::uint16_t i = 0; i < std::size(order); ++i)
        if (order[i] == t) return static_cast<std::uint16_t>(i + 1);
    return 0;
}

// The result's type code in the low 4 bits, then each argument's in the next
// 4: one code per list of types, none of them 0. A method cache keys its
// entries by selector and this code, so a send finds its entry with one compare.
template <class R, class... A>
constexpr std::uint16_t signatureCode() {
    if constexpr (sizeof...(A) > 3) {
        return 0;
    } else {
        unsigned code = typeCode(TypeOf<R>::value), shift = 4;
        ((code |= unsigned{typeCode(TypeOf<A>::value)} << shift, shift += 4), ...);
        return static_cast<std::uint16_t>(code);
    }
}

// Constant-initialised, so a send compares signature addresses without a guard.
template <class R, class... A>
struct SignatureHolder {
    static constexpr Type argTypes[sizeof...(A) + 1] = {TypeOf<A>::value..., Type::Void};
    static constexpr auto encoding = makeEncoding<R, A...>();
    static constexpr Signature value{encoding.data(), TypeOf<R>::value, std::span<const Type>(argTypes, sizeof...(A)),
                                     &invokeTyped<R, A...>, signatureCode<R, A...>()};
};

}  // namespace detail

// The one signature record for an implementation type.
template <class R, class... A>
    requires detail::ResultType<R> && (detail::ArgType<A> && ...)
constexpr const Signature& signatureOf() {
    return detail::SignatureHolder<R, A...>::value;
}

// An implementation as the runtime stores it, for tables of methods written as data.
template <auto F>
GenericImp erasedImp() {
    return reinterpret_cast<GenericImp>(F);
}

template <class F> struct ImpTraits;
template <class R, class... A>
struct ImpTraits<R (*)(id, SEL, A...)> {
    static constexpr const Signature& signature() { return signatureOf<R, A...>(); }
};

}  // namespace objc
