#pragma once

// Sends the host's ad methods with arguments of every type they take, and
// loads the library the way the host injects it.

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/app/AdMethodCall.h"
#include "tests/support/TestProcess.h"

namespace adtest {

using Outcome = host::AdCall;

// Arguments of every type the ad methods take: all zero, or all set.
enum class Arguments { Zero, Set };

inline objc::Value argumentOf(objc::Type type, Arguments which) {
    if (which == Arguments::Zero) return {};
    switch (type) {
        case objc::Type::Bool:
            return true;
        case objc::Type::Long:
            return 7L;
        case objc::Type::Rect:
            return CGRectMake(1, 2, 30, 40);
        default:
            return objc::makeObject(objc::requireClass("NSObject"));
    }
}

// Sends `m` the way the host reaches it, with arguments of the given kind.
inline Outcome call(const host::AdMethod& m, Arguments which) {
    std::vector<objc::Value> args;
    for (objc::Type type : m.behaviour.signature->args) args.push_back(argumentOf(type, which));
    return host::callAdMethod(m, args);
}

inline std::filesystem::path libraryPath() { return VORL_BINARY_DIR "/lib/libvorl.so"; }

inline bool libraryLoaded() {
    void* handle = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Loads the library the way the host injects it, once per process.
inline void loadLibrary() {
    static bool loaded = [] {
        // An empty data folder: the library's start-up finds no preferences file there.
        TestProcess load;
        return dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
    }();
    if (!loaded) throw std::runtime_error(std::string("cannot load libvorl: ") + dlerror());
}

}  // namespace adtest
