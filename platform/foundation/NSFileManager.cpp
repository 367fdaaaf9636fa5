// NSFileManager: the file operations the app uses, on the real file system.
// Errors are reported by the result alone; the error argument is not written.

#include "NSFileManager.h"

#include <filesystem>
#include <fstream>

#include "Containers.h"
#include "FileCopy.h"
#include "NSArray.h"
#include "NSData.h"
#include "NSString.h"
#include "NSURL.h"

namespace {

namespace fs = std::filesystem;
using objc::ObjectRef;

ObjectRef defaultManager(id cls, SEL) {
    // Never destroyed: work still queued while the process exits may ask for it.
    static auto* manager = new ObjectRef(objc::makeObject(static_cast<Class>(cls)));
    return *manager;
}

ObjectRef containerURL(id, SEL, id identifier) {
    fs::path dir = platform::Containers::shared().groupContainer(objc::textOf(identifier));
    return dir.empty() ? nullptr : ObjectRef(NSURL::fileURL(dir.string()));
}

bool fileExistsAtPath(id, SEL, id path) {
    std::error_code ec;
    return fs::exists(objc::textOf(path), ec);
}

// The app's own folders; nothing for other domains or directories.
ObjectRef URLsForDirectory(id, SEL, unsigned long directory, unsigned long domains) {
    auto& containers = platform::Containers::shared();
    std::vector<ObjectRef> urls;
    if (domains & NSUserDomainMask) {
        if (directory == NSDocumentDirectory) urls.emplace_back(NSURL::fileURL(containers.documents().string()));
        if (directory == NSLibraryDirectory) urls.emplace_back(NSURL::fileURL((containers.app / "Library").string()));
        if (directory == NSCachesDirectory)
            urls.emplace_back(NSURL::fileURL((containers.app / "Library" / "Caches").string()));
    }
    return NSArray::make(std::move(urls));
}

// The file path of an address; empty for nil or a network address.
std::string filePath(id url) {
    auto* u = objc::as<NSURL>(url);
    return u && u->isFile() ? u->path() : std::string();
}

// A clone or an in-kernel copy where the file system has one; fails when the
// source is missing or the destination exists.
bool copyPath(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && platform::copyFile(from, to);
}

bool movePath(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (from.empty() || to.empty() || fs::exists(to, ec)) return false;
    fs::rename(from, to, ec);
    return !ec;
}

bool removePath(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::remove_all(path, ec) > 0 && !ec;
}

bool copyItemAtURL(id, SEL, id from, id to, id) { return copyPath(filePath(from), filePath(to)); }
bool copyItemAtPath(id, SEL, id from, id to, id) { return copyPath(objc::textOf(from), objc::textOf(to)); }
bool moveItemAtURL(id, SEL, id from, id to, id) { return movePath(filePath(from), filePath(to)); }
bool removeItemAtURL(id, SEL, id url, id) { return removePath(filePath(url)); }
bool removeItemAtPath(id, SEL, id path, id) { return removePath(objc::textOf(path)); }

bool createFileAtPath(id, SEL, id path, id contents, id) {
    auto* data = objc::as<NSData>(contents);
    std::ofstream out(objc::textOf(path), std::ios::binary | std::ios::trunc);
    if (data)
        out.write(reinterpret_cast<const char*>(data->bytes.data()), static_cast<std::streamsize>(data->bytes.size()));
    return static_cast<bool>(out.flush());
}

objc::ClassRegistration fileManagerClass("NSObject", [] {
    objc::ClassBuilder("NSFileManager", "NSObject")
        .classMethod("defaultManager", &defaultManager)
        .method("containerURLForSecurityApplicationGroupIdentifier:", &containerURL)
        .method("fileExistsAtPath:", &fileExistsAtPath)
        .method("URLsForDirectory:inDomains:", &URLsForDirectory)
        .method("copyItemAtURL:toURL:error:", &copyItemAtURL)
        .method("copyItemAtPath:toPath:error:", &copyItemAtPath)
        .method("moveItemAtURL:toURL:error:", &moveItemAtURL)
        .method("removeItemAtURL:error:", &removeItemAtURL)
        .method("removeItemAtPath:error:", &removeItemAtPath)
        .method("createFileAtPath:contents:attributes:", &createFileAtPath)
        .build();
});

}  // namespace
