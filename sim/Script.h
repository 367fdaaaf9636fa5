#pragma once

// The scenario language's lexical layer: one command per line, words separated
// by blanks, double-quoted text with \" \\ \n escapes, {x,y,w,h} kept as one
// word even with blanks inside, blank lines ignored, and `#` outside quoted
// text starting a comment that runs to the end of the line.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Token {
    std::string text;     // escapes resolved, quotes removed
    bool quoted = false;  // written as "text"

    friend bool operator==(const Token&, const Token&) = default;
};

// The words of one line; empty for a blank line or a comment. Throws
// CommandError for an unterminated string, an unknown escape or a NUL.
std::vector<Token> tokenize(std::string_view line);

}  // namespace sim
