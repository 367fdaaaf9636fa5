// NSBundle: the main bundle is the simulated app bundle.

#include "Containers.h"
#include "NSString.h"

namespace {

objc::ObjectRef mainBundle(id cls, SEL) {
    // Never destroyed: queues still running at exit may ask for it.
    static id bundle = objc::makeObject(static_cast<Class>(cls)).leak();
    return bundle;
}

objc::ObjectRef bundlePath(id, SEL) { return objc::str(platform::Containers::shared().bundle.string()); }

objc::ClassRegistration bundleClass("NSObject", [] {
    objc::ClassBuilder("NSBundle", "NSObject")
        .classMethod("mainBundle", &mainBundle)
        .method("bundlePath", &bundlePath)
        .build();
});

}  // namespace
