#include "TextMeasure.h"

#include <algorithm>

namespace uikit::text {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Text measured at the very width it was given fits, whatever the rounding.
bool fits(double textWidth, double width) { return textWidth <= width + 1e-9 * std::max(1.0, width); }

struct Range {
    std::size_t start, end;  // bytes of the text
};

// The width of any slice of one text from running sums, so that trying each
// next word on a line costs no new measuring: text[a, b) (a, b at character
// starts) is before[b] - before[a] - kernAt[a] wide.
class SliceWidths {
public:
    SliceWidths(const FontAtSize& font, std::string_view text)
        : before_(text.size() + 1, 0), kernAt_(text.size() + 1, 0) {
        double sum = 0;
        char32_t previous = 0;
        for (std::size_t i = 0; i < text.size();) {
            std::size_t start = i;
            char32_t c = nextCharacter(text, i);
            double kern = previous ? font.face->kerning(previous, c, font.size) : 0;
            before_[start] = sum;
            kernAt_[start] = kern;
            sum += kern + font.face->advance(c, font.size);
            previous = c;
        }
        before_[text.size()] = sum;
    }
    double operator()(std::size_t a, std::size_t b) const { return b > a ? before_[b] - before_[a] - kernAt_[a] : 0; }

private:
    std::vector<double> before_, kernAt_;
};

// Breaks the paragraph text[from, to) (no line breaks inside) into lines no
// wider than `width`. Each byte is looked at a bounded number of times, so a
// long word costs no more than as many short ones.
void wrapParagraph(const SliceWidths& widthOf, std::string_view text, std::size_t from, std::size_t to, double width,
                   std::vector<Range>& out) {
    const std::string_view paragraph = text.substr(0, to);
    std::size_t i = from;
    auto skipSpaces = [&] {
        while (i < to && text[i] == ' ') ++i;
    };
    skipSpaces();
    if (i == to || width <= 0) {
        out.push_back({i, to});
        return;
    }
    std::size_t lineStart = i, lineEnd = i;  // lineEnd == lineStart: no word yet
    std::size_t end = i;                     // the end of the word at i, found once per word
    while (i < to) {
        if (end <= i) end = std::min(paragraph.find(' ', i), to);
        if (fits(widthOf(lineStart, end), width)) {
            lineEnd = i = end;
            skipSpaces();
            continue;
        }
        if (lineEnd > lineStart) {  // the word starts the next line
            out.push_back({lineStart, lineEnd});
            lineStart = lineEnd = i;
            continue;
        }
        // A word wider than the line: as many characters as fit, at least one.
        std::size_t cut = i;
        for (std::size_t next = i; next < end;) {
            std::size_t after = next;
            nextCharacter(text, after);
            if (cut > i && !fits(widthOf(i, after), width)) break;
            cut = next = after;
        }
        out.push_back({i, cut});
        i = cut;
        skipSpaces();
        lineStart = lineEnd = i;
    }
    if (lineEnd > lineStart) out.push_back({lineStart, lineEnd});
}

std::vector<Range> wrapRanges(const SliceWidths& widthOf, std::string_view text, double width) {
    std::vector<Range> lines;
    for (std::size_t start = 0;;) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        wrapParagraph(widthOf, text, start, end, width, lines);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> wrapWords(const FontAtSize& font, std::string_view text, double width) {
    std::vector<std::string> lines;
    for (Range r : wrapRanges(SliceWidths(font, text), text, width)) lines.emplace_back(text.substr(r.start, r.end - r.start));
    return lines;
}

std::string truncateTail(const FontAtSize& font, std::string_view line, double width) {
    if (width <= 0 || fits(font.width(line), width)) return std::string(line);
    // Character boundaries, so the head never ends inside a character.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < line.size();) {
        nextCharacter(line, i);
        ends.push_back(i);
    }
    auto headFits = [&](std::size_t count) {
        std::string_view head = line.substr(0, count ? ends[count - 1] : 0);
        while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
        return fits(font.width(std::string(head) + std::string(kEllipsis)), width);
    };
    // Widths grow with the head, so the longest head that fits is found by halving.
    std::size_t low = 0, high = ends.size();
    while (low < high) {
        std::size_t mid = (low + high + 1) / 2;
        if (headFits(mid)) low = mid;
        else high = mid - 1;
    }
    std::string head(line.substr(0, low ? ends[low - 1] : 0));
    while (!head.empty() && head.back() == ' ') head.pop_back();
    return head + std::string(kEllipsis);
}

TextLayout layoutText(const FontAtSize& font, std::string_view text, double width, long maxLines) {
    TextLayout layout;
    if (text.empty()) return layout;
    SliceWidths widthOf(font, text);
    std::vector<Range> ranges = wrapRanges(widthOf, text, width);
    std::size_t shown = ranges.size();
    if (maxLines > 0 && shown > static_cast<std::size_t>(maxLines)) {
        shown = static_cast<std::size_t>(maxLines);
        layout.truncated = true;
    }
    for (std::size_t k = 0; k < shown; ++k) {
        Range r = ranges[k];
        if (layout.truncated && k + 1 == shown) {
            // The last line takes the rest of the text; unbounded, it is its own line cut short.
            std::string rest(text.substr(r.start, width > 0 ? std::string_view::npos : r.end - r.start));
            std::replace(rest.begin(), rest.end(), '\n', ' ');
            layout.lines.push_back(width > 0 ? truncateTail(font, rest, width) : rest + std::string(kEllipsis));
            layout.lineWidths.push_back(font.width(layout.lines.back()));
        } else {
            layout.lines.emplace_back(text.substr(r.start, r.end - r.start));
            layout.lineWidths.push_back(widthOf(r.start, r.end));
        }
        layout.width = std::max(layout.width, layout.lineWidths.back());
    }
    layout.height = static_cast<double>(layout.lines.size()) * font.lineHeight();
    return layout;
}

}  // namespace uikit::text
