#pragma once

// Texts a person would take for the same: equal but for emoji, spacing or
// case ("Vorl" and "🦊 Vorl", "Quiet for Messenger" and "🔒  Quiet for Messenger").

#include <optional>
#include <string>
#include <vector>

namespace sim {

// `text` without emoji and pictographs, its blanks collapsed to single spaces
// and trimmed, ASCII letters in lower case.
std::string looseText(const std::string& text);

// The first of `candidates` that loosely equals `wanted` without being it; nothing when none.
std::optional<std::string> nearMatch(const std::string& wanted, const std::vector<std::string>& candidates);

// The texts quoted and joined with ", " ("\"A\", \"B\"").
std::string quotedList(const std::vector<std::string>& texts);

}  // namespace sim
