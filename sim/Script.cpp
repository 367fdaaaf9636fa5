#include "Script.h"

#include "Errors.h"

namespace sim {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads "..." starting at the opening quote; `at` ends just past the closing one.
std::string readQuoted(std::string_view line, std::size_t& at) {
    std::string text;
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            if (at < line.size() && !isBlank(line[at]))
                throw CommandError("a closing quote must be followed by a blank");
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++at == line.size()) break;
        switch (line[at]) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case 'n':
                text += '\n';
                break;
            default:
                throw CommandError(std::string("unknown escape \\") + line[at] + " in a string");
        }
    }
    throw CommandError("unterminated string");
}

// Reads a bare word; one opening with '{' runs to its '}' so that "{0, 0, 10, 10}" stays whole.
std::string readWord(std::string_view line, std::size_t& at) {
    std::size_t start = at;
    if (line[at] == '{') {
        std::size_t close = line.find('}', at);
        if (close == std::string_view::npos) throw CommandError("unterminated {");
        at = close + 1;
    }
    while (at < line.size() && !isBlank(line[at])) {
        if (line[at] == '"') throw CommandError("a quote inside a word");
        ++at;
    }
    return std::string(line.substr(start, at - start));
}

}  // namespace

std::vector<Token> tokenize(std::string_view line) {
    // Words reach C strings and number parsers, which would stop at a NUL and
    // quietly take the part before it.
    if (line.find('\0') != std::string_view::npos) throw CommandError("a NUL character in the line");
    std::vector<Token> tokens;
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at == line.size()) break;
        if (line[at] == '#') break;  // a comment, on a line of its own or after a command
        if (line[at] == '"') {
            tokens.push_back({readQuoted(line, at), true});
        } else {
            tokens.push_back({readWord(line, at), false});
        }
    }
    return tokens;
}

}  // namespace sim
