/*
 * Lays out a label's text for measuring and drawing, and registers UILabel's properties with the
 * runtime. fittingSize gives the size the whole text needs at a width, rounded up to device
 * pixels, and backs intrinsicContentSize and sizeThatFits:. rendering lays the text out in the
 * label's bounds, shrinks the font when that is allowed and the text is truncated, and places each
 * line by the alignment. Setters that change how much room the text needs send
 * invalidateIntrinsicContentSize.
 */
#include "UILabel.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;
using uikit::text::FontAtSize;
using uikit::text::layoutText;

Class UILabel::cls() { return objc::namedClass<"UILabel">(); }

objc::Ref<UILabel> UILabel::make(const std::string& text) {
    auto label = objc::make<UILabel>(cls());
    label->text = text;
    return label;
}

namespace {

constexpr double kDefaultFontSize = 17;

// Sizes on screen are whole device pixels, rounded up so no text is clipped.
double ceilToPixel(double points) {
    double scale = platform::Device::shared().screenScale();
    // The small bias keeps a size already on a pixel from rising by one: at scale 3, 20 points
    // stays 20, while 20.1 becomes 61 / 3 ≈ 20.33.
    return std::ceil(points * scale - 1e-6) / scale;
}

}  // namespace

// With no font set, the system font at 17 points is used, so the font getter never gives nil.
objc::Ref<UIFont> UILabel::effectiveFont() const { return font ? font : UIFont::system(kDefaultFontSize); }

objc::Ref<UIColor> UILabel::effectiveTextColor() const {
    if (textColor) return textColor;
    // This is asked of UIColor through the runtime each time, so it is whatever colour labelColor
    // gives at that moment.
    return objc::send<objc::Ref<UIColor>>(UIColor::cls(), SEL_("labelColor"));
}

CGSize UILabel::fittingSize(double width) const {
    // No text needs no room, whatever the font.
    if (text.empty()) return {0, 0};
    // A one-line label passes width 0 to layoutText instead of the width given.
    auto layout = layoutText(effectiveFont()->measure(), text, numberOfLines == 1 ? 0 : width, numberOfLines);
    return {ceilToPixel(layout.width), ceilToPixel(layout.height)};
}

UILabel::Rendering UILabel::rendering() const {
    Rendering shown;
    auto base = effectiveFont();
    CGRect area = bounds();
    // Lines beyond the label's height are not shown either.
    long maxLines = numberOfLines;
    auto linesFor = [&](double size) {
        // A label with no height yet is limited by numberOfLines alone.
        if (area.size.height <= 0) return maxLines;
        double lineHeight = base->face->lineHeight(size);
        // At least one line always shows. For example, a height of 50 with 20.3-point lines fits
        // floor(2.46) = 2, which a positive numberOfLines can lower further.
        long fit = std::max(1L, static_cast<long>(std::floor(area.size.height / lineHeight + 1e-6)));
        return maxLines > 0 ? std::min(maxLines, fit) : fit;
    };
    double width = area.size.width;
    FontAtSize font{base->face, base->pointSize};
    auto layout = layoutText(font, text, width, linesFor(font.size));
    // Shrinking runs only when it is asked for, with a positive scale factor, a positive width and
    // text that did not fit.
    if (adjustsFontSizeToFitWidth && minimumScaleFactor > 0 && width > 0 && layout.truncated) {
        double smallest = base->pointSize * std::min(minimumScaleFactor, 1.0);
        if (numberOfLines == 1) {
            // One line scales exactly: widths grow in proportion to the size.
            font.size = std::max(smallest, base->pointSize * width / font.width(text));
            // For example, a 17-point base, a 100-point width and text 120 wide give 17 × 100 /
            // 120 ≈ 14.17 points, unless that is below the smallest size; the text is then laid
            // out again on one line.
            layout = layoutText(font, text, width, 1);
        }
        // Several lines (or rounding on one) shrink step by step.
        while (layout.truncated && font.size > smallest) {
            // Each step is 2% of the base size (0.34 points for 17) and never goes below the
            // smallest size; the line count is worked out again, since a smaller size fits more
            // lines.
            font.size = std::max(smallest, font.size - base->pointSize * 0.02);
            layout = layoutText(font, text, width, linesFor(font.size));
        }
    }
    shown.pointSize = font.size;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        double spare = width - layout.lineWidths[i];
        // Center puts a line in the middle of the spare width, right puts it at the end, and
        // anything else puts it at 0; text wider than the label gets x 0, not a negative one.
        double x = textAlignment == NSTextAlignmentCenter ? spare / 2 : textAlignment == NSTextAlignmentRight ? spare : 0;
        shown.lines.push_back({layout.lines[i], std::max(0.0, x)});
    }
    // Resolved against this label, so a dynamic colour gives the colour for the label's traits
    // now.
    shown.color = UIColor::resolvedIn(effectiveTextColor().get(), const_cast<UILabel*>(this));
    return shown;
}

namespace {

// A change to what the label needs tells the layout, when the view can hear it.
void textChanged(id obj) { objc::sendIfAnswered<void>(obj, SEL_("invalidateIntrinsicContentSize")); }

// Empty text reads back as nil.
ObjectRef text(id obj, SEL) { return objc::self<UILabel>(obj).text.empty() ? nullptr : objc::str(objc::self<UILabel>(obj).text); }
void setText(id obj, SEL, id value) {
    objc::self<UILabel>(obj).text = objc::textOf(value);
    textChanged(obj);
}
ObjectRef font(id obj, SEL) { return objc::self<UILabel>(obj).effectiveFont(); }
void setFont(id obj, SEL, id value) {
    objc::self<UILabel>(obj).font = objc::as<UIFont>(value);
    textChanged(obj);
}
ObjectRef textColor(id obj, SEL) { return objc::self<UILabel>(obj).effectiveTextColor(); }
// Colour does not change the size, so the layout is not told.
void setTextColor(id obj, SEL, id value) { objc::self<UILabel>(obj).textColor = objc::as<UIColor>(value); }
long textAlignment(id obj, SEL) { return objc::self<UILabel>(obj).textAlignment; }
void setTextAlignment(id obj, SEL, long value) { objc::self<UILabel>(obj).textAlignment = value; }
long numberOfLines(id obj, SEL) { return objc::self<UILabel>(obj).numberOfLines; }
void setNumberOfLines(id obj, SEL, long value) {
    objc::self<UILabel>(obj).numberOfLines = std::max(0L, value);
    textChanged(obj);
}
bool adjustsFontSizeToFitWidth(id obj, SEL) { return objc::self<UILabel>(obj).adjustsFontSizeToFitWidth; }
void setAdjustsFontSizeToFitWidth(id obj, SEL, bool value) { objc::self<UILabel>(obj).adjustsFontSizeToFitWidth = value; }
double minimumScaleFactor(id obj, SEL) { return objc::self<UILabel>(obj).minimumScaleFactor; }
void setMinimumScaleFactor(id obj, SEL, double value) { objc::self<UILabel>(obj).minimumScaleFactor = std::clamp(value, 0.0, 1.0); }
double preferredMaxLayoutWidth(id obj, SEL) { return objc::self<UILabel>(obj).preferredMaxLayoutWidth; }
void setPreferredMaxLayoutWidth(id obj, SEL, double value) {
    objc::self<UILabel>(obj).preferredMaxLayoutWidth = std::max(0.0, value);
    textChanged(obj);
}

// Wraps at the preferred width, or else at the width layout last gave the
// label: the second pass of a label's layout reads its height at that width.
CGSize intrinsicContentSize(id obj, SEL) {
    UILabel& label = objc::self<UILabel>(obj);
    // A preferred width of 0 means none, and the label's current width is used instead.
    double width = label.preferredMaxLayoutWidth > 0 ? label.preferredMaxLayoutWidth : label.bounds().size.width;
    return label.fittingSize(width);
}
// A label that wraps at its own width needs its height read again once layout
// has changed that width: the second pass of its layout.
void setFrame(id obj, SEL, CGRect frame) {
    UILabel& label = objc::self<UILabel>(obj);
    double oldWidth = label.frame().size.width;
    label.setFrame(frame);
    // Only a wrapping label (numberOfLines not 1) with no preferred width depends on its width,
    // and only an actual change of width invalidates, so setting the same frame again causes no
    // further layout pass.
    if (label.numberOfLines != 1 && label.preferredMaxLayoutWidth == 0 && frame.size.width != oldWidth)
        textChanged(obj);
}
CGSize sizeThatFits(id obj, SEL, CGSize size) { return objc::self<UILabel>(obj).fittingSize(size.width); }

objc::ClassRegistration labelClass("UIView", [] {
    objc::ClassBuilder("UILabel", "UIView")
        .instances<UILabel>()
        .method("text", &text)
        .method("setText:", &setText)
        .method("font", &font)
        .method("setFont:", &setFont)
        .method("textColor", &textColor)
        .method("setTextColor:", &setTextColor)
        .method("textAlignment", &textAlignment)
        .method("setTextAlignment:", &setTextAlignment)
        .method("numberOfLines", &numberOfLines)
        .method("setNumberOfLines:", &setNumberOfLines)
        .method("adjustsFontSizeToFitWidth", &adjustsFontSizeToFitWidth)
        .method("setAdjustsFontSizeToFitWidth:", &setAdjustsFontSizeToFitWidth)
        .method("minimumScaleFactor", &minimumScaleFactor)
        .method("setMinimumScaleFactor:", &setMinimumScaleFactor)
        .method("preferredMaxLayoutWidth", &preferredMaxLayoutWidth)
        .method("setPreferredMaxLayoutWidth:", &setPreferredMaxLayoutWidth)
        .method("intrinsicContentSize", &intrinsicContentSize)
        .method("sizeThatFits:", &sizeThatFits)
        .method("setFrame:", &setFrame)
        .build();
});

}  // namespace
