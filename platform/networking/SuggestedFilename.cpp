/*
 * Picks a name for a download: the file name from a Content-Disposition header, else the address
 * path, else the host, each cut down to its last path component without control characters or
 * leading dots. The header's filename* value is preferred and percent-decoded; a plain filename
 * value is the fallback.
 */
#include "SuggestedFilename.h"

#include <cctype>

namespace platform {

namespace {

// `word` must already be lower case; only the text side is folded. Callers keep `at` below
// text.size().
bool iequalsPrefix(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only a % with two hex digits after it is decoded: "a%20b" gives "a b", while "%zz" or a
        // trailing "%4" stay as written.
        if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The value of parameter `name` (lower case, with its "="), quoted or not; nothing when absent.
bool parameter(std::string_view header, std::string_view name, std::string* value) {
    for (std::size_t at = 0; at < header.size(); ++at) {
        // A name matches only at the start or after ';', space or tab, so "xfilename=" is not
        // taken for "filename=".
        bool startsParameter = at == 0 || header[at - 1] == ';' || header[at - 1] == ' ' || header[at - 1] == '\t';
        if (!startsParameter || !iequalsPrefix(header, at, name)) continue;
        std::size_t i = at + name.size();
        value->clear();
        if (i < header.size() && header[i] == '"') {
            // Runs to the next unescaped quote, or to the end when none closes it; a backslash
            // keeps the character after it.
            for (++i; i < header.size() && header[i] != '"'; ++i) {
                if (header[i] == '\\' && i + 1 < header.size()) ++i;
                *value += header[i];
            }
        } else {
            while (i < header.size() && header[i] != ';') *value += header[i++];
            while (!value->empty() && (value->back() == ' ' || value->back() == '\t')) value->pop_back();
        }
        return true;
    }
    return false;
}

}  // namespace

std::string bareFileName(std::string_view name) {
    auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    std::size_t dots = out.find_first_not_of('.');
    return dots == std::string::npos ? std::string() : out.substr(dots);
}

std::string contentDispositionFileName(std::string_view header) {
    std::string value;
    if (parameter(header, "filename*=", &value)) {
        // charset'language'percent-encoded-name
        auto second = value.find('\'', value.find('\'') + 1);
        if (value.find('\'') != std::string::npos && second != std::string::npos)
            return percentDecode(value.substr(second + 1));
    }
    if (parameter(header, "filename=", &value)) return value;
    return {};
}

std::string suggestedFilename(std::string_view contentDisposition, std::string_view urlPath, std::string_view host) {
    for (const std::string& candidate :
         {bareFileName(contentDispositionFileName(contentDisposition)), bareFileName(urlPath), bareFileName(host)})
        if (!candidate.empty()) return candidate;
    return "Unknown";
}

}  // namespace platform
