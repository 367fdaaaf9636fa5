// Loads host frameworks from the app bundle, so that the hook groups after
// each load find their classes by name. Results are not checked: a framework
// that does not load only leaves its classes missing.

#include <dlfcn.h>

#include "StartupSteps.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"

namespace HostFrameworkLoader {

namespace {

void load(const char* relativePath) {
    objc::ObjectRef bundle = objc::send<objc::ObjectRef>(objc_getClass("NSBundle"), SEL_("mainBundle"));
    objc::ObjectRef bundlePath = objc::send<objc::ObjectRef>(bundle, SEL_("bundlePath"));
    objc::ObjectRef path =
        objc::send<objc::ObjectRef>(bundlePath, SEL_("stringByAppendingPathComponent:"), objc::str(relativePath));
    const char* file = objc::send<const char*>(path, SEL_("UTF8String"));
    platform::trace("startup", std::string("  dlopen ") + (file ? file : "(no path)"));
    dlopen(file, RTLD_NOW);
}

}  // namespace

void loadBookmarksFramework() { load("Frameworks/FBBookmarksFramework.framework/FBBookmarksFramework"); }

void loadSharedFrameworks() {
    load("Frameworks/FBMessagingFramework.framework/FBMessagingFramework");
    load("Frameworks/FBSharedFramework.framework/FBSharedFramework");
    load("Frameworks/FBStoriesViewerOptionalFramework.framework/FBStoriesViewerOptionalFramework");
    load("Frameworks/FBSharedDynamicFramework.framework/FBSharedDynamicFramework");
    load("Frameworks/FBWebRTCFramework.framework/FBWebRTCFramework");
}

}  // namespace HostFrameworkLoader
