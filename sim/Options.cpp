/*
 * Turns the arguments into a ProgramOptions: options may stand anywhere among the words, and the
 * words left over name the command and its file. --help, -h and --version put their command in
 * front of every other word, so it wins over whatever command was written.
 */
#include "Options.h"

#include <vector>

namespace sim {

std::optional<ProgramOptions> parseOptions(std::span<const std::string> arguments, std::string* error) {
    // Fills in the reason only when the caller gave somewhere to put it, and always yields no
    // options.
    auto fail = [&](std::string why) -> std::optional<ProgramOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    ProgramOptions options;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--data") {
            // Takes the next argument whatever it looks like, even one that starts with a dash.
            if (i + 1 == arguments.size()) return fail("--data needs a folder");
            options.dataRoot = arguments[++i];
        } else if (arg.starts_with("--data=")) {
            // Seven is the length of "--data=", so nothing after the sign is refused.
            if (arg.size() == 7) return fail("--data needs a folder");
            options.dataRoot = arg.substr(7);
        } else if (arg == "--fresh") {
            options.fresh = true;
        } else if (arg == "--no-inject") {
            options.noInject = true;
        } else if (arg == "--help" || arg == "-h") {
            words.insert(words.begin(), "help");
        } else if (arg == "--version") {
            words.insert(words.begin(), "version");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else {
            // A lone "-" lands here as a word, which is how "run -" names standard input.
            words.push_back(arg);
        }
    }
    // With no words the command stays "demo". Example: "a.vorl --version run" gives the words
    // version, a.vorl, run, so the command is version.
    if (!words.empty()) options.command = words[0];
    if (options.command == "run") {
        if (words.size() != 2) return fail("run takes one scenario file (- for standard input)");
        options.file = words[1];
    } else if (options.command == "help" || options.command == "version") {
        // Extra words are not checked here, which lets a help or version flag override a command
        // written with its file.
        return options;
    } else if (options.command == "shell" || options.command == "demo" || options.command == "paths") {
        if (words.size() > 1) return fail(options.command + " takes no file");
    } else {
        return fail("unknown command " + options.command);
    }
    return options;
}

const char* programUsage() {
    return "usage: vorl-sim [command] [options]\n"
           "\n"
           "commands:\n"
           "  run FILE   plays a scenario (FILE - reads standard input)\n"
           "  shell      an interactive prompt for scenario commands\n"
           "  demo       plays the demo scenario (the default)\n"
           "  paths      prints the data, container, group and bundle folders\n"
           "  help       prints this help\n"
           "  version    prints the version (also --version)\n"
           "\n"
           "options:\n"
           "  --data DIR    data folder, kept between runs (default: a temporary one, removed at exit);\n"
           "                also --data=DIR\n"
           "  --fresh       empties the data folder first\n"
           "  --no-inject   runs the host app alone, without Vorl\n";
}

}  // namespace sim
