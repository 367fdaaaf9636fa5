/*
 * Implements the button: titles and title colours are kept per control state, and every change to
 * them or to the enabled, selected or highlighted flag calls updateTitleLabel. That copies the
 * current state's text and colour into the title label and asks for new sizing and layout. Sizing
 * and layout read the label only if it already exists, while the titleLabel accessor creates it.
 */
#include "UIButton.h"

#include <algorithm>

#include "platform/foundation/NSString.h"

using objc::ObjectRef;

Class UIButton::cls() { return objc::namedClass<"UIButton">(); }

objc::Ref<UIButton> UIButton::make(long type) {
    auto button = objc::make<UIButton>(cls());
    button->buttonType = type;
    // This makes a new button own its title label from the start, empty and in its type's default
    // colour.
    button->updateTitleLabel();
    return button;
}

UILabel* UIButton::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = UILabel::make();
        titleLabel_->font = UIFont::system(kTitleFontSize);
        // The label is added as a subview as it is created, so it belongs to the button's view
        // tree from first use.
        addSubview(titleLabel_.get());
    }
    return titleLabel_.get();
}

const std::string* UIButton::titleFor(unsigned long state) const {
    auto it = titles.find(state);
    // A state with no entry falls back to the normal state, key 0; a disabled button with only a
    // normal title shows that title.
    if (it == titles.end()) it = titles.find(0);
    return it == titles.end() ? nullptr : &it->second;
}

objc::Ref<UIColor> UIButton::titleColorFor(unsigned long state) const {
    auto it = titleColors.find(state);
    if (it == titleColors.end()) it = titleColors.find(0);
    if (it != titleColors.end()) return it->second;
    // The platform's defaults: white on a custom button, the system blue on a system one.
    return buttonType == UIButtonTypeSystem ? UIColor::make(0, 122 / 255.0, 1) : UIColor::make(1, 1, 1);
}

void UIButton::updateTitleLabel() {
    UILabel* label = titleLabel();
    const std::string* title = titleFor(state());
    // With no title for the state or the normal state, the label is emptied rather than keeping
    // its old text.
    label->text = title ? *title : std::string();
    label->textColor = titleColorFor(state());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

void UIButton::userTap() {
    if (!enabled) return;
    sendActions(UIControlEventTouchDown);
    sendActions(UIControlEventTouchUpInside);
}

namespace {

ObjectRef buttonWithType(id, SEL, long type) { return UIButton::make(type); }
long buttonType(id obj, SEL) { return objc::self<UIButton>(obj).buttonType; }
ObjectRef titleLabel(id obj, SEL) { return objc::self<UIButton>(obj).titleLabel(); }
void setTitle(id obj, SEL, id title, unsigned long state) {
    auto& button = objc::self<UIButton>(obj);
    // Passing nil removes the state's entry, so that state falls back to the normal title again.
    if (title)
        button.titles[state] = objc::textOf(title);
    else
        button.titles.erase(state);
    button.updateTitleLabel();
}
ObjectRef titleForState(id obj, SEL, unsigned long state) {
    const std::string* title = objc::self<UIButton>(obj).titleFor(state);
    return title ? objc::str(*title) : nullptr;
}
// This reads through titleFor, so it gives the current state's title or else the normal one.
ObjectRef currentTitle(id obj, SEL) { return titleForState(obj, nullptr, objc::self<UIButton>(obj).state()); }
void setTitleColor(id obj, SEL, id color, unsigned long state) {
    auto& button = objc::self<UIButton>(obj);
    // Anything that is not a UIColor erases the state's entry, restoring the fallback and the
    // type's default.
    if (auto* c = objc::as<UIColor>(color))
        button.titleColors[state] = c;
    else
        button.titleColors.erase(state);
    button.updateTitleLabel();
}
ObjectRef titleColorForState(id obj, SEL, unsigned long state) { return objc::self<UIButton>(obj).titleColorFor(state); }

// A state change shows that state's title.
void setEnabled(id obj, SEL, bool on) {
    objc::self<UIButton>(obj).enabled = on;
    objc::self<UIButton>(obj).updateTitleLabel();
}
void setSelected(id obj, SEL, bool on) {
    objc::self<UIButton>(obj).selected = on;
    objc::self<UIButton>(obj).updateTitleLabel();
}
void setHighlighted(id obj, SEL, bool on) {
    objc::self<UIButton>(obj).highlighted = on;
    objc::self<UIButton>(obj).updateTitleLabel();
}

// Layout only reads the title label: making it while the engine solves would
// change the very tree being solved.
CGSize contentSize(UIButton& button) {
    UILabel* titleLabel = button.existingTitleLabel();
    CGSize label = titleLabel ? titleLabel->fittingSize(0) : CGSize{0, 0};
    // The width is the label's fitting width; the height adds 6 above and below, so an
    // 18-point-high label gives 30.
    return {label.width, label.height + 2 * UIButton::kVerticalPadding};
}
CGSize intrinsicContentSize(id obj, SEL) { return contentSize(objc::self<UIButton>(obj)); }
// The proposed size is ignored; the answer is always the intrinsic size.
CGSize sizeThatFits(id obj, SEL, CGSize) { return contentSize(objc::self<UIButton>(obj)); }

// The title is centred in the button, no wider than it.
void layoutSubviews(id obj, SEL) {
    auto& button = objc::self<UIButton>(obj);
    button.applySolvedFrames();
    UILabel* label = button.existingTitleLabel();
    if (!label) return;
    CGSize bounds = button.frame().size;
    CGSize text = label->fittingSize(0);
    text.width = std::min(text.width, bounds.width);
    // Centring: a 100 by 44 button with an 80 by 18 label puts it at 10, 13; a label wider than
    // the button is cut to its width and starts at 0.
    label->setFrame(CGRectMake((bounds.width - text.width) / 2, (bounds.height - text.height) / 2, text.width, text.height));
}

objc::ClassRegistration buttonClass("UIControl", [] {
    objc::ClassBuilder("UIButton", "UIControl")
        .instances<UIButton>()
        .classMethod("buttonWithType:", &buttonWithType)
        .method("buttonType", &buttonType)
        .method("titleLabel", &titleLabel)
        .method("setTitle:forState:", &setTitle)
        .method("titleForState:", &titleForState)
        .method("currentTitle", &currentTitle)
        .method("setTitleColor:forState:", &setTitleColor)
        .method("titleColorForState:", &titleColorForState)
        .method("setEnabled:", &setEnabled)
        .method("setSelected:", &setSelected)
        .method("setHighlighted:", &setHighlighted)
        .method("intrinsicContentSize", &intrinsicContentSize)
        .method("sizeThatFits:", &sizeThatFits)
        .method("layoutSubviews", &layoutSubviews)
        .build();
});

}  // namespace
