/*
 * Runs the host app in a forked child, with or without the library injected, and reports whether
 * the child exited with status zero. libraryLoadedHere uses RTLD_NOLOAD to check whether this
 * process already has the library mapped.
 */
#include "HostLaunch.h"

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/app/HostApp.h"

namespace {

const char* kLibrary = VORL_BINARY_DIR "/lib/libvorl.so";

[[noreturn]] void launchHere(const std::filesystem::path& dataRoot, bool inject) {
    host::HostOptions options;
    options.dataRoot = dataRoot;
    options.bundle = VORL_BINARY_DIR "/Facebook.app";
    options.noInject = !inject;
    if (inject) options.insertLibraries = {kLibrary};
    host::HostApp app(options);
    // _exit skips the atexit handlers and static destructors that the forked child inherited from
    // the parent.
    _exit(app.launch() ? 0 : 1);
}

}  // namespace

bool launchHostInChild(const std::filesystem::path& dataRoot, bool inject) {
    pid_t child = fork();
    if (child == 0) launchHere(dataRoot, inject);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool libraryLoadedHere() { return dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD) != nullptr; }
