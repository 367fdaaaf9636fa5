// NSFileManager: the file operations the app uses, on the real file system.

#include <filesystem>

#include "Containers.h"
#include "NSString.h"
#include "NSURL.h"

namespace {

namespace fs = std::filesystem;
using objc::ObjectRef;

ObjectRef defaultManager(id cls, SEL) {
    static ObjectRef manager = objc::makeObject(static_cast<Class>(cls));
    return manager;
}

ObjectRef containerURL(id, SEL, id identifier) {
    fs::path dir = platform::Containers::shared().groupContainer(objc::textOf(identifier));
    return dir.empty() ? nullptr : ObjectRef(NSURL::fileURL(dir.string()));
}

bool fileExistsAtPath(id, SEL, id path) {
    std::error_code ec;
    return fs::exists(objc::textOf(path), ec);
}

objc::ClassRegistration fileManagerClass("NSObject", [] {
    objc::ClassBuilder("NSFileManager", "NSObject")
        .classMethod("defaultManager", &defaultManager)
        .method("containerURLForSecurityApplicationGroupIdentifier:", &containerURL)
        .method("fileExistsAtPath:", &fileExistsAtPath)
        .build();
});

}  // namespace
