// The app's start-up configuration: the flags it read at launch, and its
// file in the app group (to give the app and the library a damaged one).

#include <fstream>
#include <iterator>

#include "Commands.h"
#include "Errors.h"
#include "Session.h"
#include "Values.h"
#include "host/app/HostApp.h"
#include "host/app/StartupConfiguration.h"

namespace sim {
namespace {

// The flags come from what the app read at launch, so this refuses before launch. An empty map
// gives one "no flags" line instead of silence; otherwise there is one line per flag, in the map's
// iteration order.
void hostConfig(Session& session, const Args& args) {
    args.require(0);
    if (!session.app().launched()) throw CommandError("the app has not been launched");
    const auto& flags = host::StartupConfiguration::current().darkModeFlags;
    if (flags.empty()) session.show("config: no dark-mode flags");
    for (const auto& [key, on] : flags) session.show("config: " + key + " = " + (on ? "on" : "off"));
}

// An empty path means the app group has no container, and every command that uses this function
// turns that into a CommandError.
std::filesystem::path configurationFile() {
    std::filesystem::path file = host::StartupConfiguration::file();
    if (file.empty()) throw CommandError("the app group has no container");
    return file;
}

void writeConfigurationFile(Session& session, const Args& args) {
    args.require(1);
    // The file is only read when the app launches, so a write after launch is refused rather than
    // silently having no effect.
    if (session.app().launched()) throw CommandError("host-config write must come before launch");
    std::filesystem::path file = configurationFile();
    std::filesystem::create_directories(file.parent_path());
    // Truncates and writes the text byte for byte, so an empty text leaves an empty file rather
    // than no file. The temporary stream closes at the end of the statement.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << session.text(args[0]);
}

void loadConfigurationFile(Session& session, const Args& args) {
    args.require(1);
    if (session.app().launched()) throw CommandError("host-config load must come before launch");
    std::string from = session.text(args[0]);
    std::ifstream in(from, std::ios::binary);
    std::error_code ec;
    // A directory is rejected with the same message as a source that failed to open. Passing ec
    // keeps a failed status check from throwing.
    if (std::filesystem::is_directory(from, ec) || !in) throw CommandError("cannot read " + from);
    std::filesystem::path file = configurationFile();
    std::filesystem::create_directories(file.parent_path());
    // Copies the source's bytes unchanged into the truncated configuration file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << in.rdbuf();
}

void expectConfigurationFile(Session& session, const Args& args) {
    args.require(1);
    std::string want = session.text(args[0]);
    std::ifstream in(configurationFile(), std::ios::binary);
    // A missing file fails on its own terms, so expecting empty text still needs the file to
    // exist.
    if (!in) throw ExpectationFailed("expected the configuration file " + quote(want) + ", found no file");
    // Reads the whole file in binary mode, so line endings and trailing bytes count in the exact
    // comparison below.
    std::string found{std::istreambuf_iterator<char>(in), {}};
    if (found != want)
        throw ExpectationFailed("expected the configuration file " + quote(want) + ", found " + quote(found));
}

CommandRegistration hostConfigCommand("host-config", "",
                                      "shows each dark-mode flag the app read from its start-up configuration",
                                      &hostConfig);
CommandRegistration writeCommand("host-config write", "\"<text>\"",
                                 "replaces the app's start-up configuration file with the text (before launch)",
                                 &writeConfigurationFile);
CommandRegistration loadCommand("host-config load", "\"<file>\"",
                                "replaces the app's start-up configuration file with a copy of the file (before "
                                "launch)",
                                &loadConfigurationFile);
CommandRegistration expectFileCommand("expect config-file", "\"<text>\"",
                                      "checks that the app's start-up configuration file holds exactly the text",
                                      &expectConfigurationFile);

}  // namespace
}  // namespace sim
