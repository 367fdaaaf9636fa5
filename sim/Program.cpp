#include "Program.h"

#include <fstream>
#include <iostream>
#include <mutex>

#include "Commands.h"
#include "DataRoot.h"
#include "Options.h"
#include "Runner.h"
#include "Session.h"
#include "Shell.h"
#include "host/app/HostApp.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// The demo scenario: installed next to the program, or else in the source tree it was built from.
fs::path findDemo() {
    std::error_code ec;
    fs::path installed = fs::read_symlink("/proc/self/exe", ec).parent_path() / "examples" / "demo.vorl";
    if (!ec && fs::exists(installed)) return installed;
    return fs::path(VORL_EXAMPLES_DIR) / "demo.vorl";
}

void printHelp() {
    std::cout << programUsage() << "\nscenario commands (run, demo and shell):\n";
    for (const std::string& line : Commands::shared().helpLines()) std::cout << line << '\n';
    std::cout << "\nA scenario has one command a line; blank lines and lines starting with # are skipped.\n"
                 "Quoted text may use ${data}, ${container}, ${group} and ${server} (the built-in server).\n";
}

void printPaths() {
    auto& containers = platform::Containers::shared();
    std::cout << "data: " << containers.dataRoot.string() << '\n'
              << "container: " << containers.app.string() << '\n'
              << "group: " << containers.group.string() << '\n'
              << "bundle: " << containers.bundle.string() << '\n';
}

// Prints transcript lines as they appear, from whichever thread adds them.
void echoTranscript() {
    static std::mutex printing;
    platform::Transcript::shared().setEcho([](const std::string& line) {
        std::lock_guard guard(printing);
        std::cout << line << std::endl;
    });
}

int play(const ProgramOptions& options) {
    // The scenario is opened before the host starts, so that a wrong path costs nothing.
    std::ifstream file;
    std::istream* scenario = &std::cin;
    if (options.command == "demo" || (options.command == "run" && options.file != "-")) {
        fs::path path = options.command == "run" ? fs::path(options.file) : findDemo();
        file.open(path);
        if (!file) {
            std::cerr << "vorl-sim: cannot read " << path.string() << std::endl;
            return kCommandFailed;
        }
        scenario = &file;
    }
    platform::MainQueue::shared().adoptCurrentThread();
    echoTranscript();

    host::HostOptions hostOptions;
    hostOptions.dataRoot = platform::Containers::shared().dataRoot;
    hostOptions.bundle = platform::Containers::shared().bundle;
    hostOptions.noInject = options.noInject;
    if (!options.noInject) hostOptions.insertLibraries = {host::HostApp::defaultLibrary().string()};
    host::HostApp app(hostOptions);
    Session session(&app);

    int status = kOk;
    if (options.command == "shell") runShell(session);
    else status = runScript(session, *scenario, std::cerr);
    // The process ends: what the app stored is written while its data folder is still there.
    NSUserDefaults::flushStandard();
    return status;
}

}  // namespace

int runProgram(std::span<const std::string> arguments) {
    std::string error;
    std::optional<ProgramOptions> options = parseOptions(arguments, &error);
    if (!options) {
        std::cerr << "vorl-sim: " << error << " (see vorl-sim help)" << std::endl;
        return kCommandFailed;
    }
    if (options->command == "help") {
        printHelp();
        return kOk;
    }
    try {
        DataRoot dataRoot(options->dataRoot, options->fresh);
        platform::Containers::shared().configure(dataRoot.path(), host::HostApp::defaultBundle());
        if (options->command == "paths") {
            printPaths();
            return kOk;
        }
        return play(*options);
    } catch (const std::exception& failure) {
        std::cout.flush();
        std::cerr << "vorl-sim: " << failure.what() << std::endl;
        return kCommandFailed;
    }
}

}  // namespace sim
