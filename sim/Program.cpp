#include "Program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "Commands.h"
#include "DataRoot.h"
#include "LoopbackServer.h"
#include "Options.h"
#include "Runner.h"
#include "Session.h"
#include "Shell.h"
#include "Values.h"
#include "host/app/HostApp.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Transcript.h"

namespace fs = std::filesystem;

namespace sim {

namespace {

// The demo scenario, in the examples folder.
fs::path findDemo() { return examplesFolder() / "demo.vorl"; }

// The host app's bundle: beside the program's folder in the build tree, or where
// `cmake --install` puts it (<prefix>/lib/vorl).
fs::path hostBundle() {
    fs::path bundle = host::HostApp::defaultBundle();
    std::error_code ec;
    fs::path installed =
        fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "lib" / "vorl" / bundle.filename();
    return !fs::exists(bundle, ec) && fs::exists(installed, ec) ? installed : bundle;
}

void printHelp() {
    std::cout << programUsage() << "\nscenario commands (run, demo and shell):\n";
    for (const std::string& line : Commands::shared().helpLines()) std::cout << line << '\n';
    std::cout << "\nA scenario has one command a line; # outside quoted text starts a comment, and blank lines\n"
                 "are skipped. A failure is reported as FILE:LINE: reason, with the command beneath.\n"
                 "Quoted text may use ${data}, ${container}, ${group} and ${server} (the built-in server).\n";
}

void printPaths(const DataRoot& dataRoot) {
    auto& containers = platform::Containers::shared();
    std::cout << "data: " << containers.dataRoot.string()
              << (dataRoot.temporary() ? " (temporary: removed at exit; --data DIR keeps one)" : "") << '\n'
              << "container: " << containers.app.string() << '\n'
              << "group: " << containers.group.string() << '\n'
              << "bundle: " << containers.bundle.string() << '\n';
}

// Prints transcript lines as they appear, from whichever thread adds them.
void echoTranscript() {
    static std::mutex printing;
    platform::Transcript::shared().setEcho([](const std::string& line) {
        std::lock_guard guard(printing);
        std::cout << printable(line) << std::endl;  // feed text may hold terminal controls
    });
}

// The end of the host's life. Work in flight (downloads, URL sessions' and the
// platform's queues) is let finish, within a bound, and the server stops, so that
// no thread is still at work while the process takes itself apart.
void windDown() {
    // A stalled request would hold the wind-down until its time-out.
    LoopbackServer::shared().releaseStalled();
    platform::MainQueue::shared().settle();
    // What the app stored is written while its data folder is still there.
    NSUserDefaults::flushStandard();
    LoopbackServer::shared().stop();
    platform::Transcript::shared().setEcho(nullptr);
}

// The scenario's text: the file run names, the demo, or standard input for "-". Read
// through a file buffer, so that a read error (a folder, a device's) makes the stream
// bad rather than look like its end. Nothing, with a reason, when it cannot be opened.
std::unique_ptr<std::streambuf> openScenario(const ProgramOptions& options, std::string* error) {
    errno = 0;
    if (options.command == "run" && options.file == "-") {
        auto in = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(STDIN_FILENO, std::ios::in);
        if (in->is_open()) return in;
        *error = "cannot read standard input";
        return nullptr;
    }
    fs::path path = options.command == "run" ? fs::path(options.file) : findDemo();
    auto in = std::make_unique<std::filebuf>();
    std::error_code ec;
    bool folder = fs::is_directory(path, ec);
    if (!folder && in->open(path, std::ios::in)) return in;
    int reason = folder ? EISDIR : errno;
    *error = "cannot read " + path.string() + (reason ? std::string(": ") + std::strerror(reason) : "");
    return nullptr;
}

// What a failure's report names: the file as given, standard input, or the demo's path.
std::string scenarioName(const ProgramOptions& options) {
    if (options.command != "run") return findDemo().string();
    return options.file == "-" ? "standard input" : options.file;
}

int play(const ProgramOptions& options) {
    // The scenario is opened before the host starts, so that a wrong path costs nothing.
    std::unique_ptr<std::streambuf> scenarioText;
    if (options.command != "shell") {
        std::string error;
        scenarioText = openScenario(options, &error);
        if (!scenarioText) {
            std::cerr << "vorl-sim: " << error << std::endl;
            return kCommandFailed;
        }
    }
    platform::MainQueue::shared().adoptCurrentThread();
    echoTranscript();

    host::HostOptions hostOptions;
    hostOptions.dataRoot = platform::Containers::shared().dataRoot;
    hostOptions.bundle = platform::Containers::shared().bundle;
    hostOptions.noInject = options.noInject;
    if (!options.noInject) hostOptions.insertLibraries = {host::HostApp::defaultLibrary().string()};
    // The hosted feeds' address leads to the built-in server from the start.
    LoopbackServer::shared().start();
    host::HostApp app(hostOptions);
    Session session(&app);

    Status status = kOk;
    if (options.command == "shell") {
        status = runShell(session);
    } else {
        std::istream scenario(scenarioText.get());
        status = runScript(session, scenario, std::cerr, scenarioName(options));
    }
    windDown();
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
    if (options->command == "version") {
        std::cout << "vorl-sim " << VORL_VERSION << '\n';
        return kOk;
    }
    try {
        DataRoot dataRoot(options->dataRoot, options->fresh);
        platform::Containers::shared().configure(dataRoot.path(), hostBundle());
        if (options->command == "paths") {
            printPaths(dataRoot);
            return kOk;
        }
        return play(*options);
    } catch (const std::exception& failure) {
        std::cout.flush();
        std::cerr << "vorl-sim: " << printable(failure.what()) << std::endl;
        return kCommandFailed;
    }
}

}  // namespace sim
