/*
 * Holds the registry of scenario commands, finds which command a line of tokens starts with, and
 * builds the help and usage texts. CommandRegistration objects in other files call add through
 * shared() at load time. match then picks the command whose name covers the most leading bare
 * tokens. Args checks a handler's argument count and words, and on a bad count or word it throws a
 * CommandError carrying usage().
 */
#include "Commands.h"

#include <algorithm>

#include "Errors.h"

namespace sim {

Commands& Commands::shared() {
    // Made on first use and never freed, so registrations running in other files' static
    // initialisers can reach it whatever their order.
    static auto* commands = new Commands;
    return *commands;
}

void Commands::add(Command command) {
    auto same = [&](const Command& c) { return c.name == command.name; };
    // A repeated name replaces the entry in place, so names stay unique.
    if (auto it = std::find_if(commands_.begin(), commands_.end(), same); it != commands_.end()) {
        *it = std::move(command);
    } else {
        commands_.push_back(std::move(command));
    }
}

namespace {
// How many leading tokens spell `name` ("expect no output" needs three bare words).
std::size_t wordsMatching(const std::string& name, std::span<const Token> tokens) {
    std::size_t count = 0, at = 0;
    while (at < name.size()) {
        std::size_t space = std::min(name.find(' ', at), name.size());
        // For "expect no output", the tokens expect, no, output, "x" give 3. A quoted expect, or
        // only two tokens, gives 0, so a quoted word never counts as part of a name.
        if (count == tokens.size() || tokens[count].quoted || tokens[count].text != name.substr(at, space - at))
            return 0;
        ++count;
        at = space + 1;
    }
    return count;
}
}  // namespace

const Command* Commands::match(std::span<const Token> tokens, std::size_t* nameLength) const {
    const Command* best = nullptr;
    std::size_t bestLength = 0;
    for (const Command& command : commands_) {
        std::size_t length = wordsMatching(command.name, tokens);
        // Requires more than zero matched words, so a line whose first token matches no name
        // returns nullptr and sets nameLength to 0.
        if (length > bestLength) {
            best = &command;
            bestLength = length;
        }
    }
    if (nameLength) *nameLength = bestLength;
    return best;
}

std::vector<const Command*> Commands::all() const {
    std::vector<const Command*> list;
    for (const Command& command : commands_) list.push_back(&command);
    // Sorted by name so help and usage list commands in a fixed order whatever order the files
    // registered in.
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return list;
}

std::vector<std::string> Commands::helpLines() const {
    std::vector<std::string> heads, lines;
    std::size_t width = 0;
    for (const Command* command : all()) {
        heads.push_back(command->synopsis.empty() ? command->name : command->name + " " + command->synopsis);
        width = std::max(width, heads.back().size());
    }
    std::size_t i = 0;
    // Walks all() again in the same sorted order, so heads[i] belongs to this command.
    for (const Command* command : all()) {
        std::string& head = heads[i++];
        // With width 20 and a head of 15 characters, this pads 7 spaces, so every help text starts
        // two spaces after the longest head.
        lines.push_back("  " + head + std::string(width - head.size() + 2, ' ') + command->help);
    }
    return lines;
}

CommandRegistration::CommandRegistration(std::string name, std::string synopsis, std::string help, CommandHandler run) {
    Commands::shared().add({std::move(name), std::move(synopsis), std::move(help), std::move(run)});
}

void Args::requireBetween(std::size_t least, std::size_t most) const {
    // requireAtLeast passes the current count as most, so only the lower bound can fail there.
    if (tokens_.size() < least || tokens_.size() > most) throw CommandError(usage());
}

const std::string& Args::word(std::size_t i, const char* what) const {
    // A quoted token is refused even when its text is the expected word.
    if (i >= tokens_.size() || tokens_[i].quoted) throw CommandError(std::string("expected ") + what + "; " + usage());
    return tokens_[i].text;
}

namespace {
std::string synopsisLine(const Command& command) {
    return command.name + (command.synopsis.empty() ? "" : " " + command.synopsis);
}
}  // namespace

std::string Args::usage() const {
    // The longer commands this one's name starts ("screen views" for "screen"): a
    // word meant for one of them lands here.
    std::string others;
    for (const Command* other : Commands::shared().all())
        if (other->name.starts_with(command_.name + " ")) others += (others.empty() ? "" : ", ") + synopsisLine(*other);
    return "usage: " + synopsisLine(command_) + (others.empty() ? "" : " (or: " + others + ")");
}

}  // namespace sim
