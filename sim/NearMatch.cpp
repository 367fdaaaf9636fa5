#include "NearMatch.h"

namespace sim {

namespace {

// Emoji, pictographs and what joins or varies them: arrows to dingbats,
// the supplementary symbol planes, variation selectors, the zero-width
// joiner, the keycap and tag characters.
bool isPictograph(char32_t c) {
    return (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0x200D || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F);
}

// The code point starting at `at` (a malformed byte stands for itself); `length` its bytes.
char32_t codePointAt(const std::string& text, std::size_t at, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (at + length > text.size()) length = 1;
    if (length == 1) return lead;
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (byte(at + i) & 0x3F);
    return c;
}

}  // namespace

std::string looseText(const std::string& text) {
    std::string out;
    bool blank = false;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        char32_t c = codePointAt(text, at, length);
        if (isPictograph(c)) continue;
        if (c == ' ' || c == '\t' || c == '\n' || c == 0xA0) {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        out += length == 1 ? std::string(1, static_cast<char>(c)) : text.substr(at, length);
    }
    return out;
}

std::optional<std::string> nearMatch(const std::string& wanted, const std::vector<std::string>& candidates) {
    std::string loose = looseText(wanted);
    if (loose.empty()) return std::nullopt;  // only emoji: nothing to compare
    for (const std::string& candidate : candidates)
        if (candidate != wanted && looseText(candidate) == loose) return candidate;
    return std::nullopt;
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "\"" : ", \"") + text + "\"";
    return out;
}

}  // namespace sim
