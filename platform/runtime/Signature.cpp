/*
 * Names the closed set of message types and compares signatures: encodings by their type
 * characters alone, records by address or encoding.
 */
#include "Signature.h"

#include <cctype>

namespace objc {

const char* typeName(Type t) {
    switch (t) {
        case Type::Void: return "void";
        case Type::Object: return "object";
        case Type::Bool: return "BOOL";
        case Type::Long: return "NSInteger";
        case Type::ULong: return "NSUInteger";
        case Type::Double: return "CGFloat";
        case Type::Sel: return "SEL";
        case Type::Point: return "CGPoint";
        case Type::Size: return "CGSize";
        case Type::Rect: return "CGRect";
        case Type::CString: return "C string";
    }
    return "?";
}

namespace {
// Drops every digit, so "@16@0:8" becomes "@@:" and an offset of any length disappears whole.
std::string withoutOffsets(std::string_view encoding) {
    std::string out;
    for (char c : encoding)
        if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}
}  // namespace

bool encodingsMatch(std::string_view a, std::string_view b) { return withoutOffsets(a) == withoutOffsets(b); }

bool sameSignature(const Signature& a, const Signature& b) {
    // Equal addresses settle it without reading the strings; otherwise the encodings, offsets
    // included, must match exactly.
    return &a == &b || std::string_view(a.encoding) == std::string_view(b.encoding);
}

}  // namespace objc
