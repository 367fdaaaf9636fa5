#pragma once

// A fresh data folder per test with the host's shared preferences file in
// its app-group container, and the library's dark-mode step to run on it.

#include <dlfcn.h>
#include <sys/stat.h>

#include "platform/foundation/Containers.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyList.h"
#include "tests/foundation/FoundationTestSupport.h"

namespace darkmode {

using platform::plist::Format;

// Loads the library once per process (its start-up runs then, on an empty
// data folder) and gives its dark-mode step.
inline void (*overrideStep())() {
    static void (*step)() = [] {
        TestProcess load;
        void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
        if (!library) throw std::runtime_error(std::string("cannot load libvorl: ") + dlerror());
        return reinterpret_cast<void (*)()>(dlsym(library, "vorlDarkModeOverride"));
    }();
    return step;
}

inline objc::Ref<NSMutableDictionary> dict(std::vector<std::pair<std::string, objc::ObjectRef>> entries) {
    auto d = NSMutableDictionary::make();
    for (auto& [key, value] : entries) d->set(key, value);
    return d;
}

inline objc::ObjectRef flag(objc::ObjectRef v) { return dict({{"v", v}}); }
inline objc::ObjectRef yes() { return NSNumber::make(true); }
inline objc::ObjectRef no() { return NSNumber::make(false); }

// The tree as XML text, to compare two trees entry by entry and in order.
inline std::string xml(id tree) {
    return platform::plist::serialize(tree, Format::Xml).value_or("(not a property list)");
}

// Loads the library before the test's own life of the process begins (base
// classes are made in the order they are listed).
struct LibraryLoaded {
    LibraryLoaded() { overrideStep(); }
};

class DarkModeFile : private LibraryLoaded, public TempDataRoot {
protected:
    std::filesystem::path file() const {
        return platform::Containers::shared().group / "Library" / "Preferences" / "group.com.facebook.Facebook.plist";
    }
    void write(id tree, Format format) { ASSERT_TRUE(platform::plist::writeFile(file(), tree, format)); }
    objc::ObjectRef read(Format* format = nullptr) { return platform::plist::readFile(file(), false, format); }
    static void runOverride() { overrideStep()(); }
    ino_t inode() const {
        struct stat st {};
        return ::stat(file().c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

}  // namespace darkmode
