#pragma once

// The registry of scenario commands. Each file that provides commands adds
// them at load time with static registration objects:
//
//     namespace {
//     void wave(sim::Session& session, const sim::Args& args) { ... }
//     sim::CommandRegistration waveCommand("wave", "<times>", "waves the hand", &wave);
//     }
//
// A name may have several words ("expect output"); a line runs the command
// whose name matches most of its leading bare words.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Script.h"

namespace sim {

class Session;
class Args;

using CommandHandler = std::function<void(Session&, const Args&)>;

struct Command {
    std::string name;      // e.g. "expect output"
    std::string synopsis;  // its arguments, e.g. "\"<text>\""
    std::string help;      // one line
    CommandHandler run;
};

class Commands {
public:
    static Commands& shared();
    // Adds a command; a second one under the same name replaces the first.
    void add(Command command);
    // The command a line starts with, and how many of its tokens name it; nullptr when none.
    const Command* match(std::span<const Token> tokens, std::size_t* nameLength) const;
    // Every command, by name.
    std::vector<const Command*> all() const;
    // One line per command: name, synopsis and help, aligned.
    std::vector<std::string> helpLines() const;

private:
    std::vector<Command> commands_;
};

struct CommandRegistration {
    CommandRegistration(std::string name, std::string synopsis, std::string help, CommandHandler run);
};

// A command's arguments: the tokens after its name.
class Args {
public:
    Args(const Command& command, std::span<const Token> tokens) : command_(command), tokens_(tokens) {}
    std::size_t size() const { return tokens_.size(); }
    const Token& operator[](std::size_t i) const { return tokens_[i]; }
    std::span<const Token> from(std::size_t i) const { return tokens_.subspan(i); }
    // Throw CommandError with the command's usage unless the count fits.
    void require(std::size_t count) const { requireBetween(count, count); }
    void requireAtLeast(std::size_t least) const { requireBetween(least, tokens_.size()); }
    void requireBetween(std::size_t least, std::size_t most) const;
    // A bare word (not quoted text) at `i`, or CommandError naming `what`.
    const std::string& word(std::size_t i, const char* what) const;
    // "usage: <name> <synopsis>", and the commands whose names extend this one's.
    std::string usage() const;

private:
    const Command& command_;
    std::span<const Token> tokens_;
};

}  // namespace sim
