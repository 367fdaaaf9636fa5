// `serve`: what the built-in server answers for one path, over HTTP and HTTPS
// alike, instead of the examples folder's file: other bytes and a status, a
// hang-up without an answer, or no answer at all (the client's time-out decides).

#include <fstream>
#include <iterator>

#include "Commands.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "Session.h"

namespace fs = std::filesystem;

namespace sim {
namespace {

// A relative name is a file of the examples folder, which the server serves.
std::string readServedFile(const std::string& name) {
    fs::path path = fs::path(name).is_absolute() ? fs::path(name) : examplesFolder() / name;
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (fs::is_directory(path, ec) || !in) throw CommandError("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int statusOf(const std::string& word) {
    int status = 0;
    for (char c : word) status = (c >= '0' && c <= '9' && status < 1000) ? status * 10 + (c - '0') : 1000;
    if (word.empty() || status < 100 || status > 599) throw CommandError("expected an HTTP status (100-599), got '" + word + "'");
    return status;
}

void serve(Session& session, const Args& args) {
    args.requireBetween(2, 3);
    if (!args[0].quoted || !args[0].text.starts_with('/')) throw CommandError("expected a quoted path starting with /");
    const std::string path = args[0].text;
    LoopbackServer& server = LoopbackServer::shared();
    if (!args[1].quoted) {
        args.require(2);
        const std::string& how = args.word(1, "a quoted file, drop or stall");
        if (how == "drop")
            server.drop(path);
        else if (how == "stall")
            server.stall(path);
        else
            throw CommandError("expected a quoted file, drop or stall, got '" + how + "'");
    } else {
        int status = args.size() == 3 ? statusOf(args.word(2, "an HTTP status")) : 200;
        server.answer(path, readServedFile(session.text(args[1])), status);
    }
    server.start();
}

CommandRegistration serveCommand("serve", "\"<path>\" (\"<file>\" [<status>] | drop | stall)",
                                 "the built-in server answers <path> with the file (examples/ when relative) "
                                 "and the status (200), hangs up (drop), or answers nothing (stall)",
                                 &serve);

}  // namespace
}  // namespace sim
