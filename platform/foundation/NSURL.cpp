#include "NSURL.h"

#include <filesystem>

#include "NSString.h"

using objc::ObjectRef;

Class NSURL::cls() { return objc::namedClass<"NSURL">(); }

namespace {

// Rejects empty text, any byte at or below space, any byte from DEL up (so every non-ASCII UTF-8
// byte), and the listed punctuation; '%', '?' and '#' pass, so already-encoded text is kept as
// given.
bool validAddress(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}')
            return false;
    return true;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A '%' decodes only when two hex digits follow it, so "a%2Fb" gives "a/b" while "a%2" and
        // "%zz" are copied unchanged.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The text after "scheme://authority", up to any query or fragment.
std::string pathPart(const std::string& url) {
    auto scheme = url.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : url.find('/', scheme + 3);
    if (start == std::string::npos) return "";
    auto end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

objc::Ref<NSURL> NSURL::fromString(const std::string& text) {
    if (!validAddress(text)) return nullptr;
    auto u = objc::createInstance<NSURL>(cls());
    u->absolute = text;
    return u;
}

objc::Ref<NSURL> NSURL::fileURL(const std::string& path) {
    auto u = objc::createInstance<NSURL>(cls());
    std::string encoded;
    for (unsigned char c : path) {
        if (c <= 0x20 || c >= 0x7F || c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            encoded += buf;
        } else {
            encoded += static_cast<char>(c);
        }
    }
    u->absolute = "file://" + encoded;
    return u;
}

bool NSURL::isFile() const { return absolute.starts_with("file://"); }
std::string NSURL::path() const { return percentDecode(pathPart(absolute)); }

std::string NSURL::host() const {
    auto scheme = absolute.find("://");
    if (scheme == std::string::npos) return "";
    auto start = scheme + 3;
    auto end = absolute.find_first_of("/?#", start);
    std::string authority = absolute.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (auto colon = authority.rfind(':'); colon != std::string::npos && authority.find(']') == std::string::npos)
        authority.erase(colon);
    return authority;
}

namespace {

// A nil or non-string argument has empty text, which fromString refuses, so the answer is nil.
ObjectRef URLWithString(id, SEL, id text) { return NSURL::fromString(objc::textOf(text)); }
ObjectRef fileURLWithPath(id, SEL, id path) { return NSURL::fileURL(objc::textOf(path)); }
ObjectRef absoluteString(id obj, SEL) { return objc::str(objc::self<NSURL>(obj).absolute); }
ObjectRef path(id obj, SEL) { return objc::str(objc::self<NSURL>(obj).path()); }
ObjectRef host(id obj, SEL) {
    std::string h = objc::self<NSURL>(obj).host();
    return h.empty() ? nullptr : objc::str(h);
}
// Taken from the decoded path, so "%20" comes out as a space.
ObjectRef lastPathComponent(id obj, SEL) {
    return objc::send<ObjectRef>(objc::str(objc::self<NSURL>(obj).path()), SEL_("lastPathComponent"));
}
ObjectRef pathExtension(id obj, SEL) { return objc::send<ObjectRef>(objc::str(objc::self<NSURL>(obj).path()), SEL_("pathExtension")); }
bool isFileURL(id obj, SEL) { return objc::self<NSURL>(obj).isFile(); }
// Compares the stored text byte for byte; a non-address argument answers false.
bool isEqual(id obj, SEL, id other) {
    auto* u = objc::as<NSURL>(other);
    return u && u->absolute == objc::self<NSURL>(obj).absolute;
}
ObjectRef description(id obj, SEL) { return objc::str(objc::self<NSURL>(obj).absolute); }

// Path arithmetic on file addresses; a network address keeps its scheme and host.
ObjectRef withPath(id obj, const std::string& newPath) {
    const NSURL& u = objc::self<NSURL>(obj);
    // A file address is rebuilt from the plain path, and fileURL encodes it again.
    if (u.isFile()) return NSURL::fileURL(newPath);
    std::string prefix = u.absolute.substr(0, u.absolute.size() - pathPart(u.absolute).size());
    if (auto end = prefix.find_first_of("?#"); end != std::string::npos) prefix.erase(end);
    // The result goes through fromString, so a path that decoded to a space or another refused
    // byte gives nil.
    return NSURL::fromString(prefix + newPath);
}
ObjectRef URLByAppendingPathComponent(id obj, SEL, id component) {
    return withPath(obj, objc::textOf(objc::send<ObjectRef>(objc::str(objc::self<NSURL>(obj).path()), SEL_("stringByAppendingPathComponent:"),
                                                            component)));
}
// The dot and extension are added unchecked, so an empty extension turns "/a/b" into "/a/b.".
ObjectRef URLByAppendingPathExtension(id obj, SEL, id extension) {
    return withPath(obj, objc::self<NSURL>(obj).path() + "." + objc::textOf(extension));
}
ObjectRef URLByDeletingLastPathComponent(id obj, SEL) {
    return withPath(obj, objc::textOf(objc::send<ObjectRef>(objc::str(objc::self<NSURL>(obj).path()), SEL_("stringByDeletingLastPathComponent"))));
}

// Renames the file in place for the name key; the new name must be a bare file name.
bool setResourceValue(id obj, SEL, id value, id key, id) {
    const NSURL& u = objc::self<NSURL>(obj);
    std::string name = objc::textOf(value);
    // Anything but a file address, the exact key "NSURLNameKey" and a name other than "", "." or
    // ".." without '/' answers false before the disk is touched.
    if (!u.isFile() || objc::textOf(key) != "NSURLNameKey" || name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos)
        return false;
    std::filesystem::path from = u.path();
    std::filesystem::path to = from.parent_path() / name;
    std::error_code ec;
    // An existing target fails the rename instead of being replaced; a failed existence check
    // counts as no target and leaves rename to report.
    if (std::filesystem::exists(to, ec)) return false;
    std::filesystem::rename(from, to, ec);
    return !ec;
}

objc::ClassRegistration urlClass("NSObject", [] {
    objc::ClassBuilder("NSURL", "NSObject")
        .instances<NSURL>()
        .classMethod("URLWithString:", &URLWithString)
        .classMethod("fileURLWithPath:", &fileURLWithPath)
        .method("absoluteString", &absoluteString)
        .method("path", &path)
        .method("host", &host)
        .method("lastPathComponent", &lastPathComponent)
        .method("pathExtension", &pathExtension)
        .method("isFileURL", &isFileURL)
        .method("isEqual:", &isEqual)
        .method("description", &description)
        .method("URLByAppendingPathComponent:", &URLByAppendingPathComponent)
        .method("URLByAppendingPathExtension:", &URLByAppendingPathExtension)
        .method("URLByDeletingLastPathComponent", &URLByDeletingLastPathComponent)
        .method("setResourceValue:forKey:error:", &setResourceValue)
        .build();
});

}  // namespace
