/*
 * Makes UIFont objects from a fixed table of installed fonts and registers the UIFont class
 * methods over them. named matches a name exactly. system picks the system entry nearest a weight.
 * preferred maps a text style to a size and weight and then goes through system. Every font made
 * gets its face from the entry's bold flag, and its metrics come from that face at the font's
 * point size.
 */
#include "UIFont.h"

#include <array>
#include <cmath>

#include "platform/foundation/NSString.h"

using objc::ObjectRef;
using uikit::text::FontFace;

Class UIFont::cls() { return objc::namedClass<"UIFont">(); }

namespace {

struct InstalledFont {
    const char* name;
    double weight;  // what the system font of this weight is called
    bool bold;      // drawn with the heavy face
};

// The device's fonts. Weights from semibold up are drawn with DejaVu Sans Bold,
// lighter ones with DejaVu Sans: the package has no faces in between.
constexpr std::array kInstalledFonts{
    InstalledFont{".SFUI-Ultralight", UIFontWeightUltraLight, false},
    InstalledFont{".SFUI-Thin", UIFontWeightThin, false},
    InstalledFont{".SFUI-Light", UIFontWeightLight, false},
    InstalledFont{".SFUI-Regular", UIFontWeightRegular, false},
    InstalledFont{".SFUI-Medium", UIFontWeightMedium, false},
    InstalledFont{".SFUI-Semibold", UIFontWeightSemibold, true},
    InstalledFont{".SFUI-Bold", UIFontWeightBold, true},
    InstalledFont{".SFUI-Heavy", UIFontWeightHeavy, true},
    InstalledFont{".SFUI-Black", UIFontWeightBlack, true},
    InstalledFont{"DejaVuSans", UIFontWeightRegular, false},
    InstalledFont{"DejaVuSans-Bold", UIFontWeightBold, true},
};
// Only the first nine table entries, the .SFUI weights, take part in system(); the DejaVu entries
// can be reached by name only.
constexpr std::size_t kSystemFontCount = 9;

objc::Ref<UIFont> makeFont(const InstalledFont& font, double size) {
    auto made = objc::createInstance<UIFont>(UIFont::cls());
    made->name = font.name;
    made->pointSize = size;
    // Only two faces exist, so every bold entry shares the bold face and every other entry the
    // regular one.
    made->face = font.bold ? &FontFace::bold() : &FontFace::regular();
    return made;
}

struct TextStyle {
    const char* style;
    double size;
    double weight;
};

// UIKit's sizes at the default text size.
constexpr std::array kTextStyles{
    TextStyle{UIFontTextStyleLargeTitle, 34, UIFontWeightRegular},
    TextStyle{UIFontTextStyleTitle1, 28, UIFontWeightRegular},
    TextStyle{UIFontTextStyleTitle2, 22, UIFontWeightRegular},
    TextStyle{UIFontTextStyleTitle3, 20, UIFontWeightRegular},
    TextStyle{UIFontTextStyleHeadline, 17, UIFontWeightSemibold},
    TextStyle{UIFontTextStyleBody, 17, UIFontWeightRegular},
    TextStyle{UIFontTextStyleCallout, 16, UIFontWeightRegular},
    TextStyle{UIFontTextStyleSubheadline, 15, UIFontWeightRegular},
    TextStyle{UIFontTextStyleFootnote, 13, UIFontWeightRegular},
    TextStyle{UIFontTextStyleCaption1, 12, UIFontWeightRegular},
    TextStyle{UIFontTextStyleCaption2, 11, UIFontWeightRegular},
};

}  // namespace

objc::Ref<UIFont> UIFont::named(const std::string& name, double size) {
    // An exact, case-sensitive match; the name kept is the table's, which equals the one asked
    // for.
    for (const auto& font : kInstalledFonts)
        if (name == font.name) return makeFont(font, size);
    // Any other name, an empty one included, gives nil.
    return nullptr;
}

objc::Ref<UIFont> UIFont::system(double size, double weight) {
    // The nearest weight the system font has.
    const InstalledFont* best = &kInstalledFonts[0];
    for (std::size_t i = 0; i < kSystemFontCount; ++i) {
        if (std::abs(kInstalledFonts[i].weight - weight) < std::abs(best->weight - weight)) best = &kInstalledFonts[i];
    }
    return makeFont(*best, size);
}

objc::Ref<UIFont> UIFont::preferred(const std::string& style) {
    for (const auto& s : kTextStyles)
        if (style == s.style) return system(s.size, s.weight);
    // An unknown style falls back to Body, which is in the table, so this recursion ends after one
    // further call.
    return preferred(UIFontTextStyleBody);
}

namespace {

ObjectRef fontWithNameSize(id, SEL, id name, double size) { return UIFont::named(objc::textOf(name), size); }
ObjectRef systemFontOfSize(id, SEL, double size) { return UIFont::system(size); }
ObjectRef systemFontOfSizeWeight(id, SEL, double size, double weight) { return UIFont::system(size, weight); }
ObjectRef preferredFontForTextStyle(id, SEL, id style) { return UIFont::preferred(objc::textOf(style)); }
// The new size is looked up by this font's name, so the result is nil if that name is not in the
// table.
ObjectRef fontWithSize(id obj, SEL, double size) { return UIFont::named(objc::self<UIFont>(obj).name, size); }
ObjectRef fontName(id obj, SEL) { return objc::str(objc::self<UIFont>(obj).name); }
double pointSize(id obj, SEL) { return objc::self<UIFont>(obj).pointSize; }
double lineHeight(id obj, SEL) { return objc::self<UIFont>(obj).face->lineHeight(objc::self<UIFont>(obj).pointSize); }
double ascender(id obj, SEL) { return objc::self<UIFont>(obj).face->ascender(objc::self<UIFont>(obj).pointSize); }
double descender(id obj, SEL) { return objc::self<UIFont>(obj).face->descender(objc::self<UIFont>(obj).pointSize); }
bool isEqual(id obj, SEL, id other) {
    auto* o = objc::as<UIFont>(other);
    // Fonts are equal when names and sizes match exactly; the face is not compared, and any object
    // that is not a UIFont is unequal.
    return o && o->name == objc::self<UIFont>(obj).name && o->pointSize == objc::self<UIFont>(obj).pointSize;
}

objc::ClassRegistration fontClass("NSObject", [] {
    objc::ClassBuilder("UIFont", "NSObject")
        .instances<UIFont>(objc::PlainInit::givesNil)
        .classMethod("fontWithName:size:", &fontWithNameSize)
        .classMethod("systemFontOfSize:", &systemFontOfSize)
        .classMethod("systemFontOfSize:weight:", &systemFontOfSizeWeight)
        .classMethod("preferredFontForTextStyle:", &preferredFontForTextStyle)
        .method("fontWithSize:", &fontWithSize)
        .method("fontName", &fontName)
        .method("pointSize", &pointSize)
        .method("lineHeight", &lineHeight)
        .method("ascender", &ascender)
        .method("descender", &descender)
        .method("isEqual:", &isEqual)
        .build();
});

}  // namespace
