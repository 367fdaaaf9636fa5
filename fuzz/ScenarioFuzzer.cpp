// Arbitrary bytes as a scenario, through the simulator's parser and runner
// without a host app: each line is read, matched to a command and run, and a
// failing line is reported and the next one runs, as the shell does. Besides
// not crashing, every failure must come back as a status with a reason.
//
// The target stays inside its data folder and off the network: objects may be
// made and sent messages only of classes that touch neither, and no selector
// that names a file; the built-in server listens on loopback only.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzDataRoot.h"
#include "platform/foundation/Containers.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Transcript.h"
#include "sim/Commands.h"
#include "sim/Errors.h"
#include "sim/Runner.h"
#include "sim/Session.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 12> kSafeClasses = {
    "NSArray", "NSData",   "NSDate", "NSDictionary",    "NSError",  "NSMutableArray",
    "NSMutableDictionary", "NSMutableString", "NSNumber", "NSObject", "NSString", "NSURL"};

bool isSafeClass(const std::string& name) {
    return std::find(kSafeClasses.begin(), kSafeClasses.end(), name) != kSafeClasses.end();
}

// A selector that reads or writes a file, or makes a URL session (by name: "writeToFile:atomically:").
bool touchesOutside(const std::string& selector) {
    for (std::string_view word : {"File", "file", "write", "Session", "Contents"})
        if (selector.find(word) != std::string::npos) return true;
    return false;
}

// Wraps the command `name`: `check` sees its arguments first and refuses by throwing.
void guard(const char* name, std::function<void(const sim::Args&)> check) {
    std::vector<sim::Token> tokens = sim::tokenize(name);
    std::size_t length = 0;
    const sim::Command* original = sim::Commands::shared().match(tokens, &length);
    if (!original || original->name != name) std::abort();
    sim::Command guarded = *original;
    guarded.run = [check, run = original->run](sim::Session& session, const sim::Args& args) {
        check(args);
        run(session, args);
    };
    sim::Commands::shared().add(std::move(guarded));
}

void refuse(const std::string& what) { throw sim::CommandError("the fuzz target refuses " + what); }

void keepInside() {
    auto objectCommand = [](const sim::Args& args) {
        if (args.size() > 1 && !args[1].quoted && !isSafeClass(args[1].text)) refuse("class " + args[1].text);
    };
    guard("new", objectCommand);
    guard("alloc", objectCommand);
    guard("call", [](const sim::Args& args) {
        if (args.size() > 0 && !sim::isObjectName(args[0].text) && !isSafeClass(args[0].text))
            refuse("class " + args[0].text);
        for (std::size_t i = 1; i < args.size(); ++i)
            if (!args[i].quoted && touchesOutside(args[i].text)) refuse("selector " + args[i].text);
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpDataRoot("scenario");
    keepInside();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream scenario(std::string(reinterpret_cast<const char*>(data), size));
    {
        sim::Session session;
        std::string line;
        while (!session.finished && std::getline(scenario, line)) {
            sim::Outcome outcome = sim::runLine(session, line);
            if (outcome.status != sim::kOk && outcome.message.empty()) std::abort();  // a failure says why
        }
    }
    // Nothing from one input reaches the next.
    platform::MainQueue::shared().settle();
    platform::Transcript::shared().clear();
    return 0;
}
