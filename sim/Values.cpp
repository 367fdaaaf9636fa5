/*
 * Turns the bare words scenarios write into runtime values and turns values and text back into
 * what the simulator prints. parseLiteral picks a parser from the word itself: the three keywords,
 * a leading brace for a rect, else a number. quote and printable escape text for output, and
 * formatResult visits whichever alternative a value holds. Rects print in the same {x,y,w,h} form
 * parseRect reads back.
 */
#include "Values.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/foundation/NSString.h"

namespace sim {

namespace {

// A whole or real number, written plainly: an optional minus, digits, at most one point.
std::optional<objc::Value> parseNumber(std::string_view word) {
    // The minus is skipped only for the character check, while from_chars reads the whole word,
    // minus included. So "-12" gives the long -12 and "-1.5" gives a double. "+1", "1e5", "-", "."
    // and "1.2.3" give nothing.
    std::string_view digits = word.substr(!word.empty() && word[0] == '-' ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789.") != std::string_view::npos) return std::nullopt;
    std::size_t points = std::count(digits.begin(), digits.end(), '.');
    if (points > 1 || digits == ".") return std::nullopt;
    const char* end = word.data() + word.size();
    if (points == 0) {
        long whole = 0;
        auto [ptr, ec] = std::from_chars(word.data(), end, whole);
        // A whole number too large for long fails with out_of_range and gives nothing; it is not
        // read as a real instead.
        if (ec != std::errc() || ptr != end) return std::nullopt;
        return objc::Value(whole);
    }
    double real = 0;
    auto [ptr, ec] = std::from_chars(word.data(), end, real);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return objc::Value(real);
}

// Trims spaces only, not tabs, so "{1, 2, 3, 4}" parses. A whole number is widened to double.
std::optional<double> parseReal(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::optional<objc::Value> number = parseNumber(text);
    if (!number) return std::nullopt;
    if (auto* whole = std::get_if<long>(&*number)) return static_cast<double>(*whole);
    return std::get<double>(*number);
}

// Needs exactly four comma-separated parts. "{}" and "{1,,2,3}" fail because an empty part is not
// a number, and five parts fail on the count.
std::optional<objc::Value> parseRect(std::string_view word) {
    if (word.size() < 2 || word.front() != '{' || word.back() != '}') return std::nullopt;
    std::string_view inside = word.substr(1, word.size() - 2);
    std::vector<double> parts;
    while (true) {
        std::size_t comma = inside.find(',');
        std::optional<double> part = parseReal(inside.substr(0, comma));
        if (!part) return std::nullopt;
        parts.push_back(*part);
        if (comma == std::string_view::npos) break;
        inside.remove_prefix(comma + 1);
    }
    if (parts.size() != 4) return std::nullopt;
    return objc::Value(CGRectMake(parts[0], parts[1], parts[2], parts[3]));
}

std::string formatObject(id object) {
    if (!object) return "nil";
    if (auto* string = objc::as<NSString>(object)) return quote(string->text);
    return class_getName(object_getClass(object));
}

}  // namespace

std::optional<objc::Value> parseLiteral(std::string_view word) {
    // Gives a present optional holding a default-constructed Value, so "nil" is found as a value,
    // unlike an unknown word, which gives nothing.
    if (word == "nil") return std::optional<objc::Value>(std::in_place);
    if (word == "YES") return objc::Value(true);
    if (word == "NO") return objc::Value(false);
    // A word starting with a brace is read only as a rect; when that fails, the word stands for
    // nothing.
    if (!word.empty() && word.front() == '{') return parseRect(word);
    return parseNumber(word);
}

// Only the quote, the backslash and the line break are escaped, so a"b becomes "a\"b". Other
// control characters pass through unchanged, and printable deals with them.
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + '"';
}

namespace {

std::string hexEscape(const char* prefix, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The high nibble comes first, in lowercase: 0x7F with prefix "\x" gives "\x7f".
    return std::string(prefix) + kDigits[byte >> 4] + kDigits[byte & 0xF];
}

// The length of the UTF-8 sequence starting at `at`, or 0 when the bytes there are not one
// (a stray continuation byte, a sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // Leads 0x80 to 0xC1 give 0: stray continuation bytes and overlong two-byte forms. Leads from
    // 0xF5 up would go past U+10FFFF. The length is checked against the text before any
    // continuation byte is read.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    unsigned char second = byte(at + 1);
    // The second byte sets the tighter bounds: after 0xE0 or 0xF0 a low second byte is an overlong
    // form, after 0xED a high one is a surrogate, and after 0xF4 a high one goes past U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each step consumes one byte or one whole sequence. A bad byte is escaped alone and the scan
    // resumes right after it, so "\xC3(" prints as \xc3 followed by "(".
    for (std::size_t at = 0; at < text.size();) {
        auto c = static_cast<unsigned char>(text[at]);
        if (c == '\n' || (c >= 0x20 && c < 0x7F)) {
            out += static_cast<char>(c);
            ++at;
        } else if (c == '\r' || c == '\t') {
            out += c == '\r' ? "\\r" : "\\t";
            ++at;
        } else if (c < 0x80) {
            out += hexEscape("\\x", c);  // NUL, backspace, escape, DEL...
            ++at;
        } else if (std::size_t length = sequenceLength(text, at); length == 0) {
            out += hexEscape("\\x", c);
            ++at;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
            out += hexEscape("\\u00", static_cast<unsigned char>(text[at + 1]));  // a C1 control, U+0080 to U+009F
            at += 2;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out;
}

std::string formatNumber(double number) {
    char buffer[64];
    // Without a format, to_chars writes the shortest form that reads back exactly: 3.0 gives "3",
    // 0.1 gives "0.1", 1e20 gives "1e+20".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return ec == std::errc() ? std::string(buffer, end) : "?";
}

std::string formatResult(const objc::Value& value, objc::Type type) {
    // The visitor carries the declared result type, so an empty value prints "void" for a void
    // result and "nil" for any other type.
    struct Show {
        objc::Type type;
        std::string operator()(std::monostate) const { return type == objc::Type::Void ? "void" : "nil"; }
        std::string operator()(const objc::ObjectRef& object) const { return formatObject(object.get()); }
        std::string operator()(bool b) const { return b ? "YES" : "NO"; }
        std::string operator()(long n) const { return std::to_string(n); }
        std::string operator()(unsigned long n) const { return std::to_string(n); }
        std::string operator()(double d) const { return formatNumber(d); }
        std::string operator()(SEL sel) const {
            return sel ? std::string("@selector(") + sel_getName(sel) + ")" : "nil";
        }
        // Parts are joined by commas without spaces, the same {x,y,w,h} form parseRect accepts.
        std::string operator()(CGPoint p) const { return "{" + formatNumber(p.x) + "," + formatNumber(p.y) + "}"; }
        std::string operator()(CGSize s) const {
            return "{" + formatNumber(s.width) + "," + formatNumber(s.height) + "}";
        }
        std::string operator()(CGRect r) const {
            return "{" + formatNumber(r.origin.x) + "," + formatNumber(r.origin.y) + "," + formatNumber(r.size.width) +
                   "," + formatNumber(r.size.height) + "}";
        }
        std::string operator()(const char* text) const { return text ? quote(text) : "nil"; }
    };
    return std::visit(Show{type}, value);
}

}  // namespace sim
