// NSBundle: the main bundle is the app bundle the containers were configured
// with; its identity is what its Info.plist says.

#include "Containers.h"
#include "NSDictionary.h"
#include "NSString.h"

namespace {

objc::ObjectRef mainBundle(id cls, SEL) {
    // Never destroyed: queues still running at exit may ask for it.
    static id bundle = objc::makeObject(static_cast<Class>(cls)).leak();
    return bundle;
}

objc::ObjectRef bundlePath(id, SEL) { return objc::str(platform::Containers::shared().bundle.string()); }

objc::ObjectRef infoDictionary(id, SEL) { return platform::Containers::shared().info; }

objc::ObjectRef objectForInfoDictionaryKey(id, SEL, id key) {
    auto* info = objc::as<NSDictionary>(platform::Containers::shared().info.get());
    return info && key ? info->find(objc::textOf(key)) : nullptr;
}

objc::ObjectRef bundleIdentifier(id, SEL) {
    const std::string& identifier = platform::Containers::shared().bundleIdentifier;
    return identifier.empty() ? nullptr : objc::str(identifier);
}

objc::ClassRegistration bundleClass("NSObject", [] {
    objc::ClassBuilder("NSBundle", "NSObject")
        .classMethod("mainBundle", &mainBundle)
        .method("bundlePath", &bundlePath)
        .method("infoDictionary", &infoDictionary)
        .method("objectForInfoDictionaryKey:", &objectForInfoDictionaryKey)
        .method("bundleIdentifier", &bundleIdentifier)
        .build();
});

}  // namespace
