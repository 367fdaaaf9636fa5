// Commands about the session itself.

#include <iostream>

#include "Commands.h"
#include "Session.h"

namespace sim {
namespace {

// Prints one line per entry of the shared command registry's help, then flushes so the list
// appears before anything the session prints after it.
void help(Session&, const Args& args) {
    args.require(0);
    for (const std::string& line : Commands::shared().helpLines()) std::cout << line << '\n';
    std::cout.flush();
}

void quit(Session& session, const Args& args) {
    args.require(0);
    session.finished = true;
}

// Registered during static initialisation; the empty usage string marks a command that takes no
// arguments.
CommandRegistration helpCommand("help", "", "lists the commands", &help);
CommandRegistration quitCommand("quit", "", "ends the session", &quit);

}  // namespace
}  // namespace sim
