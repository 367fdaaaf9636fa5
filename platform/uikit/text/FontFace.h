#pragma once

// A font file read through FreeType: its vertical metrics and the advance of
// each character, in the file's own units so one cache serves every size.

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace uikit::text {

class FontFace {
public:
    // The device's two faces: upright regular, and the heavy one that stands
    // for semibold and bolder weights.
    static const FontFace& regular();
    static const FontFace& bold();

    explicit FontFace(const std::filesystem::path& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool loaded() const { return face_ != nullptr; }
    // Metrics in points at `size` points. The descender is negative, as UIKit's.
    double ascender(double size) const { return ascender_ * size / unitsPerEm_; }
    double descender(double size) const { return descender_ * size / unitsPerEm_; }
    double lineHeight(double size) const { return lineHeight_ * size / unitsPerEm_; }
    // Width of UTF-8 text at `size` points: advances with pair kerning.
    double width(std::string_view utf8, double size) const;
    // One character's advance, and the kerning between a pair, at `size` points.
    double advance(char32_t c, double size) const { return advanceFast(c) * size / unitsPerEm_; }
    double kerning(char32_t left, char32_t right, double size) const {
        return kerningFast(left, right) * size / unitsPerEm_;
    }

private:
    double advanceFast(char32_t c) const {
        return c >= 0x20 && c < 0x7F ? asciiAdvance_[c] : advanceUnits(c);
    }
    double kerningFast(char32_t left, char32_t right) const {
        if (!hasKerning_) return 0;
        bool ascii = left >= 0x20 && left < 0x7F && right >= 0x20 && right < 0x7F;
        return ascii ? asciiKerning_[left * 128 + right] : kerningUnits(left, right);
    }
    double advanceUnits(char32_t c) const;
    double kerningUnits(char32_t left, char32_t right) const;
    unsigned glyphOf(char32_t c) const;

    struct Library;
    std::shared_ptr<Library> library_;
    void* face_ = nullptr;  // FT_Face, kept out of this header
    double unitsPerEm_ = 1000, ascender_ = 0, descender_ = 0, lineHeight_ = 0;
    bool hasKerning_ = false;
    // Printable ASCII is measured once at load and read without a lock.
    std::array<float, 128> asciiAdvance_{};
    std::unique_ptr<float[]> asciiKerning_;  // 128 x 128, when the face kerns
    mutable std::mutex lock_;                // FreeType faces are not thread-safe
    mutable std::unordered_map<char32_t, double> advances_;
};

// Decodes the next character of UTF-8 text at `i` and moves `i` past it;
// malformed bytes read as U+FFFD.
char32_t nextCharacter(std::string_view utf8, std::size_t& i);

}  // namespace uikit::text
