#pragma once

// Lays text out in lines at a font: words wrap at a width, and text that needs
// more lines than allowed ends its last line with "…".

#include <string>
#include <string_view>
#include <vector>

#include "FontFace.h"

namespace uikit::text {

// A face at a size in points.
struct FontAtSize {
    const FontFace* face;
    double size;
    double width(std::string_view text) const { return face->width(text, size); }
    double lineHeight() const { return face->lineHeight(size); }
};

// The lines of text broken at `width` (0 or less: only at line breaks). Words
// go whole to the next line; a word wider than the width breaks between
// characters. Spaces at a break are dropped.
std::vector<std::string> wrapWords(const FontAtSize& font, std::string_view text, double width);

// `line` itself when it fits in `width`, otherwise its longest head that fits
// followed by "…".
std::string truncateTail(const FontAtSize& font, std::string_view line, double width);

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<double> lineWidths;
    double width = 0;   // the widest line
    double height = 0;  // lines times the line height
    bool truncated = false;
};

// Wraps at `width` (0 or less: unbounded) into at most `maxLines` lines (0: any
// number); the last allowed line takes the rest of the text, truncated at its tail.
TextLayout layoutText(const FontAtSize& font, std::string_view text, double width, long maxLines);

}  // namespace uikit::text
