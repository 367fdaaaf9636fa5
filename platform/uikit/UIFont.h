#pragma once

// Fonts. The device's fonts are a fixed list (see UIFont.cpp): the system font
// in its weights and the two DejaVu Sans faces whose files measure all text.
// The San Francisco names some apps ask for are not on it, as on devices that
// keep their system faces private: `fontWithName:size:` gives nil for them.

#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/uikit/text/TextMeasure.h"

inline constexpr double UIFontWeightUltraLight = -0.8;
inline constexpr double UIFontWeightThin = -0.6;
inline constexpr double UIFontWeightLight = -0.4;
inline constexpr double UIFontWeightRegular = 0.0;
inline constexpr double UIFontWeightMedium = 0.23;
inline constexpr double UIFontWeightSemibold = 0.3;
inline constexpr double UIFontWeightBold = 0.4;
inline constexpr double UIFontWeightHeavy = 0.56;
inline constexpr double UIFontWeightBlack = 0.62;

inline constexpr const char* UIFontTextStyleLargeTitle = "UICTFontTextStyleTitle0";
inline constexpr const char* UIFontTextStyleTitle1 = "UICTFontTextStyleTitle1";
inline constexpr const char* UIFontTextStyleTitle2 = "UICTFontTextStyleTitle2";
inline constexpr const char* UIFontTextStyleTitle3 = "UICTFontTextStyleTitle3";
inline constexpr const char* UIFontTextStyleHeadline = "UICTFontTextStyleHeadline";
inline constexpr const char* UIFontTextStyleBody = "UICTFontTextStyleBody";
inline constexpr const char* UIFontTextStyleCallout = "UICTFontTextStyleCallout";
inline constexpr const char* UIFontTextStyleSubheadline = "UICTFontTextStyleSubhead";
inline constexpr const char* UIFontTextStyleFootnote = "UICTFontTextStyleFootnote";
inline constexpr const char* UIFontTextStyleCaption1 = "UICTFontTextStyleCaption1";
inline constexpr const char* UIFontTextStyleCaption2 = "UICTFontTextStyleCaption2";

struct UIFont : objc_object {
    std::string name;
    double pointSize = 0;
    const uikit::text::FontFace* face = nullptr;

    static Class cls();
    // The font of that name on the device; nil when the device has none.
    static objc::Ref<UIFont> named(const std::string& name, double size);
    static objc::Ref<UIFont> system(double size, double weight = UIFontWeightRegular);
    // The font for a text style at the default (Large) text size.
    static objc::Ref<UIFont> preferred(const std::string& style);
    uikit::text::FontAtSize measure() const { return {face, pointSize}; }
};
