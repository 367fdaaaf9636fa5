/*
 * Implements the spinner class: the struct's C++ methods hold its state, and free functions in the
 * anonymous namespace are bound as its Objective-C methods by a class registration under UIView.
 * Starting and stopping only flip the animating flag and, when hidesWhenStopped is set, the hidden
 * state; nothing here draws or turns. The style decides both size and default colour, so a style
 * given at init sets the frame, while a later style change only invalidates the intrinsic size.
 */
#include "UIActivityIndicatorView.h"

#include "platform/device/Device.h"

using objc::ObjectRef;

Class UIActivityIndicatorView::cls() { return objc::namedClass<"UIActivityIndicatorView">(); }

long UIActivityIndicatorView::defaultStyle() {
    // On system 13 or later this is medium, otherwise white; either way sizeFor makes the spinner
    // 20 points square.
    return platform::systemVersionAtLeast(13) ? UIActivityIndicatorViewStyleMedium : UIActivityIndicatorViewStyleWhite;
}

CGSize UIActivityIndicatorView::sizeFor(long style) {
    // Only WhiteLarge (0) and Large (101) count as large; Gray, White, Medium and any unknown
    // value get 20 by 20.
    bool large = style == UIActivityIndicatorViewStyleWhiteLarge || style == UIActivityIndicatorViewStyleLarge;
    return large ? CGSize{37, 37} : CGSize{20, 20};
}

objc::Ref<UIColor> UIActivityIndicatorView::effectiveColor() const {
    if (color) return color;
    // With no colour set, the two white styles draw white, and Gray, Medium, Large and any other
    // value draw mid grey (0.5).
    bool white = style == UIActivityIndicatorViewStyleWhite || style == UIActivityIndicatorViewStyleWhiteLarge;
    return white ? UIColor::make(1, 1, 1) : UIColor::make(0.5, 0.5, 0.5);
}

void UIActivityIndicatorView::startAnimating() {
    animating = true;
    if (hidesWhenStopped) setHidden(false);
}

void UIActivityIndicatorView::stopAnimating() {
    animating = false;
    if (hidesWhenStopped) setHidden(true);
}

namespace {

ObjectRef initWithStyle(id obj, SEL, long style) {
    auto& spinner = objc::self<UIActivityIndicatorView>(obj);
    spinner.style = style;
    // The frame goes at the origin with the style's size, for example 37 by 37 for WhiteLarge.
    spinner.setFrame({{0, 0}, UIActivityIndicatorView::sizeFor(style)});
    return obj;
}
ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    objc::self<UIActivityIndicatorView>(obj).style = UIActivityIndicatorView::defaultStyle();
    objc::self<UIActivityIndicatorView>(obj).setFrame(frame);
    return obj;
}
// Plain init is initWithFrame with a zero rect, so it takes the default style.
ObjectRef init(id obj, SEL) { return initWithFrame(obj, nullptr, {}); }
long style(id obj, SEL) { return objc::self<UIActivityIndicatorView>(obj).style; }
void setStyle(id obj, SEL, long style) {
    objc::self<UIActivityIndicatorView>(obj).style = style;
    // The frame stays as it was; only layout that asks for the intrinsic size sees the new style.
    objc::self<UIActivityIndicatorView>(obj).invalidateIntrinsicContentSize();
}
void startAnimating(id obj, SEL) { objc::self<UIActivityIndicatorView>(obj).startAnimating(); }
void stopAnimating(id obj, SEL) { objc::self<UIActivityIndicatorView>(obj).stopAnimating(); }
bool isAnimating(id obj, SEL) { return objc::self<UIActivityIndicatorView>(obj).animating; }
bool hidesWhenStopped(id obj, SEL) { return objc::self<UIActivityIndicatorView>(obj).hidesWhenStopped; }
// While stopped, the spinner shows or hides at once, as on a device.
void setHidesWhenStopped(id obj, SEL, bool on) {
    auto& spinner = objc::self<UIActivityIndicatorView>(obj);
    spinner.hidesWhenStopped = on;
    if (!spinner.animating) spinner.setHidden(on);
}
ObjectRef color(id obj, SEL) { return objc::self<UIActivityIndicatorView>(obj).effectiveColor(); }
void setColor(id obj, SEL, id color) { objc::self<UIActivityIndicatorView>(obj).color = objc::as<UIColor>(color); }
CGSize intrinsicContentSize(id obj, SEL) { return UIActivityIndicatorView::sizeFor(objc::self<UIActivityIndicatorView>(obj).style); }

objc::ClassRegistration activityIndicatorClass("UIView", [] {
    objc::ClassBuilder("UIActivityIndicatorView", "UIView")
        .instances<UIActivityIndicatorView>()
        .method("init", &init)
        .method("initWithFrame:", &initWithFrame)
        .method("initWithActivityIndicatorStyle:", &initWithStyle)
        .method("activityIndicatorViewStyle", &style)
        .method("setActivityIndicatorViewStyle:", &setStyle)
        .method("startAnimating", &startAnimating)
        .method("stopAnimating", &stopAnimating)
        .method("isAnimating", &isAnimating)
        .method("hidesWhenStopped", &hidesWhenStopped)
        .method("setHidesWhenStopped:", &setHidesWhenStopped)
        .method("color", &color)
        .method("setColor:", &setColor)
        .method("intrinsicContentSize", &intrinsicContentSize)
        .build();
});

}  // namespace
