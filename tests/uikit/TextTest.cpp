// Fonts from the device's registry, text measured from the font files, and
// labels that wrap, truncate, shrink and size themselves.

#include <cmath>

#include "UIKitTestSupport.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/text/TextMeasure.h"

namespace {

using uikit::text::FontAtSize;
using uikit::text::FontFace;

// Truncation appends this in place of the cut text. It is kept as raw UTF-8 bytes so it
// concatenates with std::string and is measured like any other text.
const char* kEllipsis = "\xE2\x80\xA6";

// An empty Ref means the registry has no font of that name; the tests read that through
// bool(font).
objc::Ref<UIFont> fontNamed(const std::string& name, double size) {
    return objc::send<objc::Ref<UIFont>>(UIFont::cls(), SEL_("fontWithName:size:"), objc::str(name), size);
}

// Reads back the name and size the font object reports, so a test checks what the lookup built
// rather than the arguments it passed.
std::string fontNameOf(id font) { return objc::textOf(objc::send<objc::ObjectRef>(font, SEL_("fontName"))); }
double pointSizeOf(id font) { return objc::send<double>(font, SEL_("pointSize")); }

// The regular face at 17 points, the size the Body style and a label's default font have in these
// tests.
FontAtSize body() { return {&FontFace::regular(), 17}; }

class TextTest : public UIKitTest {};

// Each name is asked for at 16 points. A found font must echo that exact name and size, so a
// lookup that fell back to another face would fail the name check. The empty name must not
// resolve.
TEST_F(TextTest, FontsAreFoundByTheNamesTheDeviceHas) {
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"DejaVuSans", true},
        {"DejaVuSans-Bold", true},
        {".SFUI-Semibold", true},
        {"SanFranciscoText-Regular", false},
        {"SanFranciscoText-Semibold", false},
        {"SanFranciscoDisplay-Regular", false},
        {"", false},
    };
    for (const auto& c : cases) {
        auto font = fontNamed(c.name, 16);
        EXPECT_EQ(bool(font), c.found) << c.name;
        // A missing font has nothing to query.
        if (!font) continue;
        EXPECT_EQ(fontNameOf(font.get()), c.name);
        EXPECT_EQ(pointSizeOf(font.get()), 16);
    }
}

// Each expected metric is the file's value scaled by size over units per em; for example, the
// ascender is 1901 / 2048 * 16 ≈ 14.85 points.
TEST_F(TextTest, MetricsComeFromTheFontFile) {
    // DejaVu Sans: 2048 units to the em, ascender 1901, descender -483, line height 2384.
    auto font = fontNamed("DejaVuSans", 16);
    EXPECT_DOUBLE_EQ(objc::send<double>(font, SEL_("ascender")), 1901.0 / 2048 * 16);
    EXPECT_DOUBLE_EQ(objc::send<double>(font, SEL_("descender")), -483.0 / 2048 * 16);
    EXPECT_DOUBLE_EQ(objc::send<double>(font, SEL_("lineHeight")), 2384.0 / 2048 * 16);
    // Advances scale with the size, and the bold face is wider.
    EXPECT_DOUBLE_EQ(FontFace::regular().width("Settings", 34), 2 * FontFace::regular().width("Settings", 17));
    EXPECT_GT(FontFace::bold().width("Settings", 17), FontFace::regular().width("Settings", 17));
    EXPECT_GT(FontFace::regular().width("Settings", 17), 0);
    // Kerning: a kerned pair is narrower than its letters apart.
    EXPECT_LT(FontFace::regular().width("AV", 17),
              FontFace::regular().width("A", 17) + FontFace::regular().width("V", 17));
}

// Text styles resolve to a point size and a system face name. Weights resolve to a name and to the
// FontFace used to measure the text.
TEST_F(TextTest, SystemFontsAndTextStylesHaveUIKitsSizesAndWeights) {
    struct Case {
        const char* style;
        double size;
        const char* name;
    } styles[] = {
        {UIFontTextStyleBody, 17, ".SFUI-Regular"},        {UIFontTextStyleCallout, 16, ".SFUI-Regular"},
        {UIFontTextStyleSubheadline, 15, ".SFUI-Regular"}, {UIFontTextStyleFootnote, 13, ".SFUI-Regular"},
        {UIFontTextStyleCaption1, 12, ".SFUI-Regular"},    {UIFontTextStyleCaption2, 11, ".SFUI-Regular"},
        {UIFontTextStyleHeadline, 17, ".SFUI-Semibold"},   {UIFontTextStyleTitle1, 28, ".SFUI-Regular"},
        {UIFontTextStyleTitle2, 22, ".SFUI-Regular"},      {UIFontTextStyleTitle3, 20, ".SFUI-Regular"},
        {UIFontTextStyleLargeTitle, 34, ".SFUI-Regular"},
    };
    for (const auto& c : styles) {
        auto font = objc::send<objc::ObjectRef>(UIFont::cls(), SEL_("preferredFontForTextStyle:"), objc::str(c.style));
        EXPECT_EQ(pointSizeOf(font.get()), c.size) << c.style;
        EXPECT_EQ(fontNameOf(font.get()), c.name) << c.style;
    }
    // A weight's name and its measuring face can differ: Medium keeps its own name but measures
    // with the regular face, and Semibold measures with the bold face. The unlisted weight 0.1
    // must fall to the regular name and face.
    struct Weight {
        double weight;
        const char* name;
        const FontFace* face;
    } weights[] = {
        {UIFontWeightRegular, ".SFUI-Regular", &FontFace::regular()},
        {UIFontWeightMedium, ".SFUI-Medium", &FontFace::regular()},
        {UIFontWeightSemibold, ".SFUI-Semibold", &FontFace::bold()},
        {UIFontWeightBold, ".SFUI-Bold", &FontFace::bold()},
        {0.1, ".SFUI-Regular", &FontFace::regular()},
    };
    for (const auto& w : weights) {
        auto font = objc::send<objc::Ref<UIFont>>(UIFont::cls(), SEL_("systemFontOfSize:weight:"), 14.0, w.weight);
        // Reads the UIFont's C++ fields directly, checking what the font holds rather than what
        // its messages return.
        EXPECT_EQ(font->name, w.name) << w.weight;
        EXPECT_EQ(font->face, w.face) << w.weight;
        EXPECT_EQ(font->pointSize, 14);
    }
    // Pins the Semibold constant to 0.3.
    EXPECT_EQ(UIFontWeightSemibold, 0.3);
}

TEST_F(TextTest, WordsWrapAtTheWidth) {
    auto font = body();
    // The width is exactly the width of `widest`, so a line equal to that text must still fit.
    // Runs of spaces at a break are dropped ("alpha   beta"), but are kept inside a line that
    // fits.
    struct Case {
        const char* text;
        const char* widest;  // the width is this text's; nullptr: unbounded
        std::vector<std::string> lines;
    } cases[] = {
        {"alpha beta gamma", "alpha beta", {"alpha beta", "gamma"}},
        {"alpha beta gamma", "gamma", {"alpha", "beta", "gamma"}},
        {"alpha   beta", "alpha", {"alpha", "beta"}},
        {"alpha  beta", nullptr, {"alpha  beta"}},
        {"alpha beta", "alpha beta", {"alpha beta"}},
        {"line one\nline two", nullptr, {"line one", "line two"}},
        {"abcdefgh", "abcd", {"abcd", "efgh"}},
        {"go abcdefghijkl xy", "abcd", {"go", "abcd", "efgh", "ijkl", "xy"}},
        {"abcdefgh ij", "abcdef", {"abcdef", "gh ij"}},  // the rest of a broken word takes the next words
        {"abcdefgh\nabcdefgh", "abcd", {"abcd", "efgh", "abcd", "efgh"}},
        {"", "abc", {""}},
    };
    for (const auto& c : cases) {
        // A null `widest` gives width 0, which wrapWords treats as unbounded, so "line one\nline
        // two" splits only at the newline. A word wider than the width breaks between characters.
        // Empty text still gives one empty line.
        double width = c.widest ? font.width(c.widest) : 0;
        EXPECT_EQ(uikit::text::wrapWords(font, c.text, width), c.lines) << c.text << " at " << (c.widest ? c.widest : "-");
    }
}

// Each line is measured with its next character appended, not by adding that character's advance,
// because kerned pairs make a line narrower than the sum of its letters.
TEST_F(TextTest, AWordOf8MBBreaksIntoFullLinesBetweenCharacters) {
    auto font = body();
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzAVWTo";  // kerned pairs among them
    // 8 << 20 is 8,388,608 characters, cycling through the 31-letter alphabet.
    std::string word(8 << 20, ' ');
    for (std::size_t i = 0; i < word.size(); ++i) word[i] = alphabet[i % alphabet.size()];
    const double width = 343;
    auto lines = uikit::text::wrapWords(font, word, width);
    ASSERT_GT(lines.size(), 1u);
    std::size_t at = 0, tooWide = 0, notFull = 0, notTheWord = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        // `at` is the running offset into the word. A line counts as wrong if it is empty or
        // differs from the word at that offset.
        notTheWord += line.empty() || word.compare(at, line.size(), line) != 0;
        at += line.size();
        // The 1e-6 margin allows for floating-point error in measured widths.
        tooWide += font.width(line) > width + 1e-6;
        // Every line but the last is full: one more character would not fit.
        if (k + 1 < lines.size() && at < word.size()) notFull += font.width(line + word[at]) <= width - 1e-6;
    }
    // Reaching the end exactly means no characters were lost or repeated across lines.
    EXPECT_EQ(at, word.size()) << "the lines are the whole word";
    EXPECT_EQ(notTheWord, 0u);
    EXPECT_EQ(tooWide, 0u);
    EXPECT_EQ(notFull, 0u);
}

// truncateTail keeps as much of the line as fits with the ellipsis appended. A space left before
// the ellipsis is trimmed. When no letter fits beside the ellipsis, the result is the ellipsis
// alone.
TEST_F(TextTest, TailsAreTruncatedWithAnEllipsis) {
    auto font = body();
    std::string e = kEllipsis;
    struct Case {
        const char* line;
        std::string widest;
        std::string shown;
    } cases[] = {
        {"Hello wonderful world", "Hello wonderful world", "Hello wonderful world"},
        {"Hello wonderful world", "Hello wonder" + e, "Hello wonder" + e},
        {"Hello wonderful world", "Hello " + e, "Hello" + e},  // no space before the ellipsis
        {"Hello", "H", e},
    };
    for (const auto& c : cases)
        EXPECT_EQ(uikit::text::truncateTail(font, c.line, font.width(c.widest)), c.shown) << c.widest;
}

class LabelTest : public UIKitTest {
protected:
    // A zero width, the default, stands for "no width given yet" in the tests below.
    objc::Ref<UILabel> label(const std::string& text, double width = 0, double height = 0) {
        auto made = UILabel::make(text);
        made->setFrame(CGRectMake(0, 0, width, height));
        return made;
    }
    static CGSize intrinsic(id label) { return objc::send<CGSize>(label, SEL_("intrinsicContentSize")); }
    // Height 0 leaves only the width as a constraint.
    static CGSize fits(id label, double width) {
        return objc::send<CGSize>(label, SEL_("sizeThatFits:"), CGSize{width, 0});
    }
    // Lists the texts of the lines the label would draw, after wrapping, truncation and shrinking.
    static std::vector<std::string> shownLines(const UILabel& label) {
        std::vector<std::string> lines;
        for (const auto& line : label.rendering().lines) lines.push_back(line.text);
        return lines;
    }
    // Rounds up to a multiple of 1/3 point; for example, 20.01 becomes ceil(60.03) / 3 = 20.333.
    // The -1e-6 stops a value already on the grid, such as 20.0, from being pushed up by float
    // error.
    static double pixels(double points) { return std::ceil(points * 3 - 1e-6) / 3; }
    // The default label font's line height.
    double lineHeight17 = FontFace::regular().lineHeight(17);
};

// The cases run in order on one label. The third case therefore checks that a failed lookup (nil)
// replaces the custom font set just before and restores .SFUI-Regular at 17.
TEST_F(LabelTest, AGivenNilFontKeepsTheDefaultSystemFont) {
    auto l = label("x");
    struct Case {
        const char* set;  // nullptr: nil
        const char* name;
        double size;
    } cases[] = {
        {nullptr, ".SFUI-Regular", 17},
        {"DejaVuSans-Bold", "DejaVuSans-Bold", 16},
        {"SanFranciscoText-Regular", ".SFUI-Regular", 17},  // no such font: nil is set
    };
    for (const auto& c : cases) {
        objc::send(l, SEL_("setFont:"), c.set ? fontNamed(c.set, 16) : nullptr);
        auto font = objc::send<objc::ObjectRef>(l, SEL_("font"));
        EXPECT_EQ(fontNameOf(font.get()), c.name);
        EXPECT_EQ(pointSizeOf(font.get()), c.size);
    }
    // A label shows one line by default.
    EXPECT_EQ(objc::send<long>(l, SEL_("numberOfLines")), 1);
}

// The intrinsic width is the text's measured width rounded up to the pixel grid. The height is one
// line whatever the text's length. Nil text gives a zero size, height included.
TEST_F(LabelTest, IntrinsicSizeGrowsWithTheTextAndTakesTheFontsLineHeight) {
    auto l = label("Hi");
    CGSize small = intrinsic(l.get());
    objc::send(l, SEL_("setText:"), objc::str("Hi there, everyone"));
    CGSize large = intrinsic(l.get());
    EXPECT_GT(large.width, small.width);
    EXPECT_EQ(large.width, pixels(body().width("Hi there, everyone")));
    EXPECT_EQ(large.height, pixels(lineHeight17));
    EXPECT_EQ(small.height, large.height);
    objc::send(l, SEL_("setText:"), nullptr);
    EXPECT_EQ(intrinsic(l.get()), (CGSize{0, 0}));
}

// `narrow` leaves room for "alpha beta" but not for "gamma" beside it, so a wrap at that width
// gives two lines.
TEST_F(LabelTest, AMultiLineLabelWrapsAtTheWidthItIsGiven) {
    const char* text = "alpha beta gamma";
    double narrow = body().width("alpha beta") + 1;
    auto l = label(text);
    objc::send(l, SEL_("setNumberOfLines:"), 0);
    // No width yet: one line, as wide as the text.
    EXPECT_EQ(intrinsic(l.get()).height, pixels(lineHeight17));
    // sizeThatFits: wraps at the width asked about.
    EXPECT_EQ(fits(l.get(), narrow).height, pixels(2 * lineHeight17));
    // Width 0 in sizeThatFits: means unbounded, so the text takes one line.
    EXPECT_EQ(fits(l.get(), 0).height, pixels(lineHeight17));
    // The second pass of layout: the width layout gave sets the height.
    l->setFrame({l->frame().origin, {narrow, l->frame().size.height}});
    // The intrinsic width is the widest line's, not the frame's.
    EXPECT_EQ(intrinsic(l.get()), (CGSize{pixels(body().width("alpha beta")), pixels(2 * lineHeight17)}));
    EXPECT_EQ(shownLines(*l), (std::vector<std::string>{"alpha beta", "gamma"}));
    // A preferred width wins over the frame's.
    objc::send(l, SEL_("setPreferredMaxLayoutWidth:"), body().width("gamma") + 1);
    EXPECT_EQ(intrinsic(l.get()).height, pixels(3 * lineHeight17));
}

TEST_F(LabelTest, TextBeyondTheLinesEndsInAnEllipsis) {
    std::string e = kEllipsis;
    auto font = body();
    struct Case {
        long lines;
        std::vector<std::string> shown;
    } cases[] = {
        {1, {"one one" + e}},
        {2, {"one one", "one one" + e}},
        {0, {"one one", "one one", "one"}},
    };
    const std::string text = "one one one one one";
    // The extra 0.5 point lets two words and an ellipsis fit, but not a third word. With a line
    // limit, the last allowed line gets the ellipsis while text remains; limit 0 shows everything.
    double width = font.width("one one" + e) + 0.5;
    for (const auto& c : cases) {
        auto l = label(text, width);
        objc::send(l, SEL_("setNumberOfLines:"), c.lines);
        EXPECT_EQ(shownLines(*l), c.shown) << c.lines << " lines";
    }
    // One line never wraps: its intrinsic width is the whole text's.
    auto one = label(text, width);
    // A one-line label's intrinsic width ignores the frame width.
    EXPECT_EQ(intrinsic(one.get()).width, pixels(font.width(text)));
}

TEST_F(LabelTest, AlignmentPlacesEachLine) {
    // If "Hello" measured 40 points, center would place it at x = 80 and right at x = 160; natural
    // and left both start at 0.
    double width = 200;
    double lineWidth = body().width("Hello");
    struct Case {
        long alignment;
        double x;
    } cases[] = {{NSTextAlignmentNatural, 0}, {NSTextAlignmentLeft, 0},
                 {NSTextAlignmentCenter, (width - lineWidth) / 2}, {NSTextAlignmentRight, width - lineWidth}};
    for (const auto& c : cases) {
        auto l = label("Hello", width);
        objc::send(l, SEL_("setTextAlignment:"), c.alignment);
        EXPECT_DOUBLE_EQ(l->rendering().lines.at(0).x, c.x) << c.alignment;
    }
}

TEST_F(LabelTest, AdjustingTheFontSizeShrinksTextToFitDownToTheMinimumScale) {
    const std::string text = "Privacy and notifications";
    double full = body().width(text);
    struct Case {
        bool adjusts;
        double minimumScale;
        double width;
        double size;
        bool truncated;
    } cases[] = {
        {true, 0.25, full / 2, 8.5, false},    // shrinks as far as needed
        {true, 0.75, full / 2, 12.75, true},   // stops at the minimum, then truncates
        {true, 0, full / 2, 17, true},         // no minimum: never shrinks
        {false, 0.25, full / 2, 17, true},     // not asked to shrink
        {true, 0.25, full + 1, 17, false},     // fits already
    };
    for (const auto& c : cases) {
        auto l = label(text, c.width);
        objc::send(l, SEL_("setAdjustsFontSizeToFitWidth:"), c.adjusts);
        objc::send(l, SEL_("setMinimumScaleFactor:"), c.minimumScale);
        auto shown = l->rendering();
        EXPECT_NEAR(shown.pointSize, c.size, 1e-9) << c.minimumScale << " at " << c.width;
        ASSERT_EQ(shown.lines.size(), 1u);
        // A line counts as truncated if its text differs from the full text.
        EXPECT_EQ(shown.lines[0].text != text, c.truncated) << shown.lines[0].text;
    }
}

// The frame holds two lines at 17 points, but the text needs more at this width. Shrinking must
// pick a size, no lower than 0.5 × 17 = 8.5, at which every line fits the frame height without any
// ellipsis.
TEST_F(LabelTest, ShrinkingAMultiLineLabelKeepsItsTextInItsHeight) {
    const std::string text = "one two three four five six seven eight";
    double width = body().width("one two three") + 1;
    auto l = label(text, width, pixels(2 * lineHeight17));  // room for two lines at 17
    objc::send(l, SEL_("setNumberOfLines:"), 0);
    objc::send(l, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    objc::send(l, SEL_("setMinimumScaleFactor:"), 0.5);
    auto shown = l->rendering();
    EXPECT_LT(shown.pointSize, 17);
    EXPECT_GE(shown.pointSize, 8.5);
    std::string joined;
    // Rejoining the lines with single spaces must reproduce the text, so no word is dropped or
    // cut.
    for (const auto& line : shown.lines) joined += (joined.empty() ? "" : " ") + line.text;
    EXPECT_EQ(joined, text) << "all the text is shown";
    EXPECT_LE(shown.lines.size() * FontFace::regular().lineHeight(shown.pointSize), l->frame().size.height);
}

}  // namespace
