#pragma once

// Character-append properties: 94 read-only members, each named after one
// printable ASCII character (the full stop twice, as `point` and `dot`; no
// grave accent, no tilde). Reading one appends its character:
//  - on a `vorl::String` value, to a copy, which is returned;
//  - on a platform mutable string, to the string itself, which is returned,
//    so that reads chain: vorl::MutableString(s).H().i().exclamation().
// The library also attaches them to NSMutableString in the runtime, as
// methods and read-only properties of the same names, so that any code in
// the process can send them.

#include <string>
#include <utility>

#include "platform/foundation/NSString.h"

// Every member but `dot`, in the order of declaration, with its character.
// (The parameter is not called X: one member is.)
// clang-format off
#define VORL_CHARACTER_MEMBERS(ENTRY)                                                                               \
    ENTRY(a, 'a') ENTRY(b, 'b') ENTRY(c, 'c') ENTRY(d, 'd') ENTRY(e, 'e') ENTRY(f, 'f') ENTRY(g, 'g')               \
    ENTRY(h, 'h') ENTRY(i, 'i') ENTRY(j, 'j') ENTRY(k, 'k') ENTRY(l, 'l') ENTRY(m, 'm') ENTRY(n, 'n')               \
    ENTRY(o, 'o') ENTRY(p, 'p') ENTRY(q, 'q') ENTRY(r, 'r') ENTRY(s, 's') ENTRY(t, 't') ENTRY(u, 'u')               \
    ENTRY(v, 'v') ENTRY(w, 'w') ENTRY(x, 'x') ENTRY(y, 'y') ENTRY(z, 'z')                                           \
    ENTRY(A, 'A') ENTRY(B, 'B') ENTRY(C, 'C') ENTRY(D, 'D') ENTRY(E, 'E') ENTRY(F, 'F') ENTRY(G, 'G')               \
    ENTRY(H, 'H') ENTRY(I, 'I') ENTRY(J, 'J') ENTRY(K, 'K') ENTRY(L, 'L') ENTRY(M, 'M') ENTRY(N, 'N')               \
    ENTRY(O, 'O') ENTRY(P, 'P') ENTRY(Q, 'Q') ENTRY(R, 'R') ENTRY(S, 'S') ENTRY(T, 'T') ENTRY(U, 'U')               \
    ENTRY(V, 'V') ENTRY(W, 'W') ENTRY(X, 'X') ENTRY(Y, 'Y') ENTRY(Z, 'Z')                                           \
    ENTRY(_1, '1') ENTRY(_2, '2') ENTRY(_3, '3') ENTRY(_4, '4') ENTRY(_5, '5') ENTRY(_6, '6') ENTRY(_7, '7')        \
    ENTRY(_8, '8') ENTRY(_9, '9') ENTRY(_0, '0')                                                                    \
    ENTRY(space, ' ') ENTRY(point, '.') ENTRY(dash, '-') ENTRY(comma, ',') ENTRY(semicolon, ';')                    \
    ENTRY(colon, ':') ENTRY(apostrophe, '\'') ENTRY(quotation, '"') ENTRY(plus, '+') ENTRY(equals, '=')             \
    ENTRY(paren_left, '(') ENTRY(paren_right, ')') ENTRY(asterisk, '*') ENTRY(ampersand, '&') ENTRY(caret, '^')     \
    ENTRY(percent, '%') ENTRY($, '$') ENTRY(pound, '#') ENTRY(at, '@') ENTRY(exclamation, '!')                      \
    ENTRY(question_mark, '?') ENTRY(back_slash, '\\') ENTRY(forward_slash, '/') ENTRY(curly_left, '{')              \
    ENTRY(curly_right, '}') ENTRY(bracket_left, '[') ENTRY(bracket_right, ']') ENTRY(bar, '|')                      \
    ENTRY(less_than, '<') ENTRY(greater_than, '>') ENTRY(underscore, '_')
// clang-format on

namespace vorl {

// A string value; its members never change it.
class String {
public:
    String() = default;
    String(std::string text) : text_(std::move(text)) {}
    String(const char* text) : text_(text) {}
    const std::string& text() const { return text_; }
    bool operator==(const String&) const = default;

#define VORL_VALUE_MEMBER(name, character) \
    String name() const { return text_ + character; }
    VORL_CHARACTER_MEMBERS(VORL_VALUE_MEMBER)
#undef VORL_VALUE_MEMBER

    // The full stop, as `point` gives it.
    String dot() const { return point(); }

private:
    std::string text_;
};

// Appends one character to a mutable string in place, by message: a fresh
// one-character string is handed to its appendString:.
inline void appendCharacter(id string, char character) {
    objc::ObjectRef one = objc::str(std::string(1, character));
    objc::send(string, SEL_("appendString:"), one);
}

// A mutable string seen through its members: each appends to that string
// and gives it back, not a copy.
class MutableString {
public:
    explicit MutableString(objc::ObjectRef string) : string_(std::move(string)) {}
    id object() const { return string_.get(); }

#define VORL_MUTABLE_MEMBER(name, character) \
    MutableString name() const {             \
        appendCharacter(string_, character); \
        return *this;                        \
    }
    VORL_CHARACTER_MEMBERS(VORL_MUTABLE_MEMBER)
#undef VORL_MUTABLE_MEMBER

    // Whatever the string's `point` answers through the runtime, hooks included.
    MutableString dot() const { return MutableString(objc::send<objc::ObjectRef>(string_, SEL_("point"))); }

private:
    objc::ObjectRef string_;
};

// Attaches the members to NSMutableString; run once by the library's load-time entry.
void defineStringExtensions();

}  // namespace vorl
