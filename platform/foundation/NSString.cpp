/*
 * Backs NSString and NSMutableString with a std::string of UTF-8 text and answers the platform's
 * string selectors from it, path handling and value parsing included. objc::textOf and objc::str
 * convert between runtime objects and C++ text for the rest of the foundation code. Selectors that
 * derive a string return a new NSString; only the mutable class's appendString: and setString:
 * change text in place.
 */
#include "NSString.h"

#include <cstdlib>
#include <filesystem>

using objc::ObjectRef;

Class NSString::cls() { return objc::namedClass<"NSString">(); }

Class NSMutableString::cls() { return objc::namedClass<"NSMutableString">(); }

objc::Ref<NSString> NSString::make(std::string text) {
    auto s = objc::createInstance<NSString>(cls());
    s->text = std::move(text);
    return s;
}

objc::Ref<NSMutableString> NSMutableString::make(std::string text) {
    auto s = objc::createInstance<NSMutableString>(cls());
    s->text = std::move(text);
    return s;
}

namespace objc {
std::string textOf(id obj) {
    // Anything that is not an NSString, nil included, reads as empty text.
    auto* s = as<NSString>(obj);
    return s ? s->text : std::string();
}
ObjectRef str(std::string text) { return NSString::make(std::move(text)); }
}  // namespace objc

namespace {

// Length in UTF-16 code units, as the platform counts.
unsigned long length(id obj, SEL) {
    unsigned long n = 0;
    for (unsigned char c : objc::self<NSString>(obj).text) {
        // Continuation bytes are skipped and a four-byte lead counts as two units: "é" (two bytes)
        // is 1, and an emoji from the four-byte range is 2.
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// The pointer points into the object's own text and lasts only while that text is unchanged and
// the object lives.
const char* utf8(id obj, SEL) { return objc::self<NSString>(obj).text.c_str(); }
bool isEqualToString(id obj, SEL, id other) { return objc::as<NSString>(other) && objc::self<NSString>(obj).text == objc::textOf(other); }
bool isEqual(id obj, SEL cmd, id other) { return isEqualToString(obj, cmd, other); }
// Hashes the same text that isEqual: compares, so equal strings hash equally.
unsigned long hash(id obj, SEL) { return std::hash<std::string>{}(objc::self<NSString>(obj).text); }
bool hasPrefix(id obj, SEL, id prefix) { return objc::self<NSString>(obj).text.starts_with(objc::textOf(prefix)); }
bool hasSuffix(id obj, SEL, id suffix) { return objc::self<NSString>(obj).text.ends_with(objc::textOf(suffix)); }
ObjectRef description(id obj, SEL) { return obj; }
// Always a new immutable copy, so later changes to a mutable source do not show in it.
ObjectRef copy(id obj, SEL) { return NSString::make(objc::self<NSString>(obj).text); }
ObjectRef mutableCopy(id obj, SEL) { return NSMutableString::make(objc::self<NSString>(obj).text); }

ObjectRef appendingString(id obj, SEL, id other) { return NSString::make(objc::self<NSString>(obj).text + objc::textOf(other)); }

ObjectRef appendingPathComponent(id obj, SEL, id component) {
    std::string base = objc::self<NSString>(obj).text, part = objc::textOf(component);
    while (part.starts_with('/')) part.erase(0, 1);
    if (base.empty()) return NSString::make(part);
    if (!base.ends_with('/')) base += '/';
    return NSString::make(base + part);
}

ObjectRef lastPathComponent(id obj, SEL) {
    std::string path = objc::self<NSString>(obj).text;
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    auto slash = path.rfind('/');
    return NSString::make(slash == std::string::npos || path == "/" ? path : path.substr(slash + 1));
}

ObjectRef pathExtension(id obj, SEL cmd) {
    std::string last = objc::textOf(lastPathComponent(obj, cmd));
    auto dot = last.rfind('.');
    // A leading dot does not start an extension: "a.tar.gz" gives "gz", and ".profile" gives "".
    return NSString::make(dot == std::string::npos || dot == 0 ? "" : last.substr(dot + 1));
}

ObjectRef deletingLastPathComponent(id obj, SEL) {
    std::string path = objc::self<NSString>(obj).text;
    while (path.size() > 1 && path.ends_with('/')) path.pop_back();
    auto slash = path.rfind('/');
    // "/a/b" gives "/a", "/a" gives "/", and "a", which has no slash, gives "".
    if (slash == std::string::npos) return NSString::make("");
    return NSString::make(slash == 0 ? "/" : path.substr(0, slash));
}

ObjectRef appendingPathExtension(id obj, SEL, id ext) {
    // Joins with a dot as given, so "file" and "txt" give "file.txt".
    return NSString::make(objc::self<NSString>(obj).text + "." + objc::textOf(ext));
}

bool boolValue(id obj, SEL) {
    const std::string& t = objc::self<NSString>(obj).text;
    std::size_t i = t.find_first_not_of(" \t\n");
    if (i == std::string::npos) return false;
    char c = t[i];
    // Only the first non-blank character is checked for Y or T. Otherwise, after an optional sign
    // and any leading zeros, a digit from 1 to 9 must follow: "-007" and "yes" are true, while
    // "0", "NO" and "0x1" are false.
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    if (c == '+' || c == '-') ++i;
    while (i < t.size() && t[i] == '0') ++i;
    return i < t.size() && t[i] >= '1' && t[i] <= '9';
}

// strtol stops at the first non-digit and gives 0 when no digit leads, so "42abc" is 42 and "abc"
// is 0.
long integerValue(id obj, SEL) { return std::strtol(objc::self<NSString>(obj).text.c_str(), nullptr, 10); }
double doubleValue(id obj, SEL) { return std::strtod(objc::self<NSString>(obj).text.c_str(), nullptr); }

// A null C pointer gives nil rather than an empty string.
ObjectRef stringWithUTF8String(id, SEL, const char* text) { return text ? NSString::make(text) : nullptr; }
ObjectRef stringWithString(id cls, SEL, id other) {
    // The receiving class picks the result, so NSMutableString gives a changeable copy.
    return cls == NSMutableString::cls() ? ObjectRef(NSMutableString::make(objc::textOf(other)))
                                         : ObjectRef(NSString::make(objc::textOf(other)));
}
ObjectRef initWithString(id obj, SEL, id other) {
    objc::self<NSString>(obj).text = objc::textOf(other);
    return obj;
}

void appendString(id obj, SEL, id other) { objc::self<NSString>(obj).text += objc::textOf(other); }
void setString(id obj, SEL, id other) { objc::self<NSString>(obj).text = objc::textOf(other); }

objc::ClassRegistration stringClass("NSObject", [] {
    objc::ClassBuilder("NSString", "NSObject")
        .instances<NSString>()
        .classMethod("stringWithUTF8String:", &stringWithUTF8String)
        .classMethod("stringWithString:", &stringWithString)
        .method("initWithString:", &initWithString)
        .method("length", &length)
        .method("UTF8String", &utf8)
        .method("isEqualToString:", &isEqualToString)
        .method("isEqual:", &isEqual)
        .method("hash", &hash)
        .method("hasPrefix:", &hasPrefix)
        .method("hasSuffix:", &hasSuffix)
        .method("description", &description)
        .method("copy", &copy)
        .method("mutableCopy", &mutableCopy)
        .method("stringByAppendingString:", &appendingString)
        .method("stringByAppendingPathComponent:", &appendingPathComponent)
        .method("stringByAppendingPathExtension:", &appendingPathExtension)
        .method("stringByDeletingLastPathComponent", &deletingLastPathComponent)
        .method("lastPathComponent", &lastPathComponent)
        .method("pathExtension", &pathExtension)
        .method("boolValue", &boolValue)
        .method("integerValue", &integerValue)
        .method("doubleValue", &doubleValue)
        .build();
});

objc::ClassRegistration mutableStringClass("NSString", [] {
    objc::ClassBuilder("NSMutableString", "NSString")
        .instances<NSMutableString>()
        .method("appendString:", &appendString)
        .method("setString:", &setString)
        .build();
});

}  // namespace
