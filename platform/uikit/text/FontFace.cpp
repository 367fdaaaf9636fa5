/*
 * Measures text with a FreeType face in the file's own design units, scaling to points only at the
 * end. The constructor reads the vertical metrics and precomputes printable-ASCII advances and, if
 * the face kerns, pair kerning, so the header's fast paths read tables without locking; other
 * characters go through advanceUnits and kerningUnits, which lock the face. nextCharacter decodes
 * the UTF-8 that width walks.
 */
#include "FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/runtime/Runtime.h"

namespace uikit::text {

namespace {
FT_Face ft(void* face) { return static_cast<FT_Face>(face); }
}  // namespace

struct FontFace::Library {
    FT_Library handle = nullptr;
    Library() {
        // A failed init leaves the handle null, which the constructor treats like an unreadable
        // file.
        if (FT_Init_FreeType(&handle)) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

namespace {
// A font file: where an installed program keeps its own (<prefix>/share/vorl/fonts), else the configured folder.
std::filesystem::path fontFile(const char* name) {
    std::error_code ec;
    std::filesystem::path installed = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
                                      "share" / "vorl" / "fonts" / name;
    if (!ec && std::filesystem::exists(installed, ec)) return installed;
    return std::filesystem::path(VORL_FONT_DIR) / name;
}
}  // namespace

const FontFace& FontFace::regular() {
    // Built on first call and never deleted, so the returned reference stays valid until exit.
    static auto* face = new FontFace(fontFile("DejaVuSans.ttf"));
    return *face;
}

const FontFace& FontFace::bold() {
    static auto* face = new FontFace(fontFile("DejaVuSans-Bold.ttf"));
    return *face;
}

FontFace::FontFace(const std::filesystem::path& file) : library_(std::make_shared<Library>()) {
    FT_Face face = nullptr;
    // On failure face_ stays null: width returns 0 and, with the default metrics, every scaled
    // metric is 0.
    if (!library_->handle || FT_New_Face(library_->handle, file.c_str(), 0, &face)) {
        objc_log("fonts: cannot read " + file.string() + "; text measures as empty");
        return;
    }
    face_ = face;
    unitsPerEm_ = face->units_per_EM;
    ascender_ = face->ascender;
    descender_ = face->descender;
    lineHeight_ = face->height;  // ascender - descender + line gap
    hasKerning_ = FT_HAS_KERNING(face);
    for (char32_t c = 0x20; c < 0x7F; ++c) asciiAdvance_[c] = static_cast<float>(advanceUnits(c));
    if (hasKerning_) {
        // Indexed left*128+right; for example the pair 'A','V' sits at 65*128+86 = 8406.
        asciiKerning_ = std::make_unique<float[]>(128 * 128);
        for (char32_t l = 0x20; l < 0x7F; ++l)
            for (char32_t r = 0x20; r < 0x7F; ++r) asciiKerning_[l * 128 + r] = static_cast<float>(kerningUnits(l, r));
    }
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(ft(face_));
}

unsigned FontFace::glyphOf(char32_t c) const { return FT_Get_Char_Index(ft(face_), c); }

double FontFace::advanceUnits(char32_t c) const {
    std::lock_guard guard(lock_);
    // Cached in design units, so one entry serves every size; a glyph that fails to load caches as
    // 0.
    if (auto it = advances_.find(c); it != advances_.end()) return it->second;
    double advance = 0;
    if (FT_Load_Glyph(ft(face_), glyphOf(c), FT_LOAD_NO_SCALE) == 0) advance = ft(face_)->glyph->advance.x;
    advances_.emplace(c, advance);
    return advance;
}

double FontFace::kerningUnits(char32_t left, char32_t right) const {
    std::lock_guard guard(lock_);
    FT_Vector kern{};
    if (FT_Get_Kerning(ft(face_), glyphOf(left), glyphOf(right), FT_KERNING_UNSCALED, &kern)) return 0;
    return static_cast<double>(kern.x);
}

double FontFace::width(std::string_view utf8, double size) const {
    if (!face_) return 0;
    double units = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = nextCharacter(utf8, i);
        units += advanceFast(c) + (previous ? kerningFast(previous, c) : 0);
        previous = c;
    }
    // For example 1000 units at size 12 with 2048 units per em gives about 5.86 points.
    return units * size / unitsPerEm_;
}

char32_t nextCharacter(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // On a truncated sequence only the lead byte is consumed, so what follows is decoded anew.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // For extra 1 the mask is 0x1F: 0xC3 0xA9 gives 0x03, then (0x03<<6)|0x29 = 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

}  // namespace uikit::text
