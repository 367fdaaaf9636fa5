#include "Shell.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <thread>

#include "Commands.h"
#include "LoopbackServer.h"
#include "Screen.h"
#include "Session.h"
#include "Values.h"

namespace sim {

std::vector<std::string> completionsFor(const std::string& line) {
    std::vector<std::string> candidates;
    for (const Command* command : Commands::shared().all()) candidates.push_back(command->name);
    for (const std::string& title : touchableTitles()) candidates.push_back("tap \"" + title + "\"");
    for (const std::string& row : rowTextsOnTop()) {
        candidates.push_back("tap row \"" + row + "\"");
        candidates.push_back("tap switch \"" + row + "\"");
    }
    std::vector<std::string> matching;
    for (std::string& candidate : candidates)
        if (candidate.starts_with(line)) matching.push_back(std::move(candidate));
    return matching;
}

namespace {

// Ctrl-C: while a line is typed, the handler notes it and readline, its read
// interrupted, clears the line; while a command runs, the handler writes to a
// pipe, and a thread of the shell's own ends what the command waits for (the
// stalled requests), so the command returns. The handler itself does only what
// a signal handler may.
std::atomic<bool> readingLine{false};
volatile std::sig_atomic_t lineInterrupted = 0;
int interruptPipe[2] = {-1, -1};

void onInterrupt(int) {
    if (readingLine) {
        lineInterrupted = 1;
        return;
    }
    char byte = 1;
    [[maybe_unused]] auto written = write(interruptPipe[1], &byte, 1);
}

// Readline calls this when a signal interrupted its read.
int clearInterruptedLine() {
    if (!lineInterrupted) return 0;
    lineInterrupted = 0;
    rl_crlf();
    rl_replace_line("", 0);
    rl_on_new_line();
    rl_redisplay();
    return 0;
}

// Whole-line completion: the line typed so far is the word completed.
char* nextCompletion(const char* text, int state) {
    static std::vector<std::string> matches;
    static std::size_t next;
    if (state == 0) {
        matches = completionsFor(text);
        next = 0;
    }
    return next < matches.size() ? strdup(matches[next++].c_str()) : nullptr;
}

char** complete(const char* text, int, int) {
    rl_attempted_completion_over = 1;  // never file names
    return rl_completion_matches(text, &nextCompletion);
}

}  // namespace

Status runShell(Session& session) {
    bool typed = isatty(STDIN_FILENO);
    Status worst = kOk;
    rl_catch_signals = 0;  // Ctrl-C is handled below, while typing as while a command runs
    rl_signal_event_hook = &clearInterruptedLine;
    rl_completer_word_break_characters = const_cast<char*>("");
    rl_attempted_completion_function = &complete;
    if (pipe(interruptPipe) != 0) interruptPipe[0] = interruptPipe[1] = -1;
    std::thread canceller([] {
        char byte;
        while (interruptPipe[0] >= 0 && read(interruptPipe[0], &byte, 1) == 1)
            LoopbackServer::shared().releaseStalled();
    });
    struct sigaction action {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(SIGINT, &action, &previous);

    std::cout << "vorl-sim shell: type help for the commands, Tab to complete, Ctrl-D to leave" << std::endl;
    while (!session.finished) {
        readingLine = true;
        std::unique_ptr<char, decltype(&std::free)> line(readline("vorl> "), &std::free);
        readingLine = false;
        if (!line) {
            std::cout << std::endl;  // end the prompt's line
            break;
        }
        if (*line) add_history(line.get());
        Outcome outcome = runLine(session, line.get());
        std::cout.flush();
        if (outcome.status == kExpectationFailed)
            std::cerr << "expectation failed: " << printable(outcome.message) << std::endl;
        if (outcome.status == kCommandFailed) std::cerr << "error: " << printable(outcome.message) << std::endl;
        if (!typed && outcome.status != kOk && (worst == kOk || outcome.status == kExpectationFailed))
            worst = outcome.status;
    }

    sigaction(SIGINT, &previous, nullptr);
    if (interruptPipe[1] >= 0) close(interruptPipe[1]);  // the canceller's read ends
    canceller.join();
    if (interruptPipe[0] >= 0) close(interruptPipe[0]);
    interruptPipe[0] = interruptPipe[1] = -1;
    return worst;
}

}  // namespace sim
