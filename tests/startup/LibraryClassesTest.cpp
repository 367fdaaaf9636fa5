// The library's own classes exist before its first start-up step runs,
// whatever the order in which the linker placed its files' initialisers.
// Watched in this process: the start-up trace reports each step as it begins.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Transcript.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TestProcess.h"

namespace {

// What of the library is missing at this moment.
std::vector<std::string> missingParts() {
    std::vector<std::string> missing;
    for (const char* name : {"TweakInfo", "TopVC", "VorlMediaHelper"})
        if (!objc_getClass(name)) missing.push_back(name);
    struct Attached {
        const char* className;
        const char* selector;
    };
    for (Attached a : {Attached{"UIAlertController", "createPopOver"}, Attached{"NSMutableString", "H"},
                       Attached{"NSMutableString", "dot"}})
        if (!class_getInstanceMethod(objc_getClass(a.className), sel_registerName(a.selector)))
            missing.push_back(std::string(a.className) + " " + a.selector);
    return missing;
}

TEST(LibraryClasses, AllExistWhenTheFirstStepBegins) {
    TestProcess process;
    std::vector<std::string> firstStep;
    std::vector<std::string> missingAtFirstStep;
    platform::setTracing("startup", true);
    platform::Transcript::shared().setEcho([&](const std::string& line) {
        if (!line.starts_with("startup: ") || !firstStep.empty()) return;
        firstStep.push_back(line);
        missingAtFirstStep = missingParts();
    });
    void* library = dlopen(VORL_BINARY_DIR "/lib/libvorl.so", RTLD_NOW | RTLD_GLOBAL);
    platform::Transcript::shared().setEcho(nullptr);
    platform::setTracing("startup", false);
    ASSERT_NE(library, nullptr) << dlerror();

    EXPECT_EQ(firstStep, std::vector<std::string>{"startup: LaunchHooks"});
    EXPECT_EQ(missingAtFirstStep, std::vector<std::string>{});
}

// A class registered to follow a superclass that never appears is not lost in
// silence: the process names both when it ends.
TEST(ClassRegistration, ASuperclassThatNeverAppearsIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::Transcript::shared().setEcho(
                [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
            objc::ClassRegistration("OrphanView", "NoSuchSuperview",
                                    [] { objc::ClassBuilder("OrphanView", "NoSuchSuperview").build(); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "OrphanView.*NoSuchSuperview");
}

}  // namespace
