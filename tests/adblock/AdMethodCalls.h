#pragma once

// Sends the host's ad methods the way the host reaches them and reports what
// happened: the answer, whether the host's own code ran, and whether the
// object an initialiser was given lives on once its creator lets go of it.

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/frameworks/FBSharedFramework/AdClasses.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/Transcript.h"

namespace adtest {

struct Outcome {
    objc::Value result;
    bool hostCodeRan = false;
    bool receiverSurvived = false;  // instance methods: the allocation outlived its creator's reference
};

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

inline std::string hostEvent(const host::AdMethod& m) {
    return std::string("host: ") + (m.level == host::AdLevel::Class ? "+[" : "-[") + m.className + " " + m.selector +
           "]";
}

// Class methods go to the class, instance methods (initialisers too) to a fresh allocation.
inline Outcome call(const host::AdMethod& m, Arguments which) {
    Class cls = objc::requireClass(m.className);
    std::size_t mark = platform::Transcript::shared().size();
    objc::ObjectRef receiver =
        m.level == host::AdLevel::Class ? objc::ObjectRef(cls) : objc::send<objc::ObjectRef>(cls, SEL_("alloc"));
    objc::WeakRef<objc_object> allocation(receiver.get());
    std::vector<objc::Value> args;
    for (objc::Type type : m.behaviour.signature->args) args.push_back(argumentOf(type, which));

    Outcome out;
    out.result = objc::sendDynamic(receiver, sel_registerName(m.selector), args);
    receiver = nullptr;
    out.receiverSurvived = m.level == host::AdLevel::Instance && !allocation.expired();
    for (const std::string& line : platform::Transcript::shared().since(mark))
        if (line == hostEvent(m)) out.hostCodeRan = true;
    return out;
}

inline std::filesystem::path libraryPath() { return VORL_BINARY_DIR "/lib/libvorl.so"; }

inline bool libraryLoaded() {
    void* handle = dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// Loads the library the way the host injects it, once per process.
inline void loadLibrary() {
    // An empty data folder: the library's start-up finds no preferences file there.
    struct DataRoot {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vorl-adblock-" + std::to_string(getpid()));
        ~DataRoot() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static DataRoot root;
    static bool loaded = [] {
        platform::Containers::shared().configure(root.path, VORL_BINARY_DIR "/Facebook.app");
        return dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
    }();
    if (!loaded) throw std::runtime_error(std::string("cannot load libvorl: ") + dlerror());
}

}  // namespace adtest
