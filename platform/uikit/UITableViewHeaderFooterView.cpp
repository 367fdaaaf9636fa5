/*
 * Implements section header and footer views: a content view built on demand that fills the view
 * and copies its margins, and a wrapping footnote label for section titles. `titleHeight` measures
 * a title's wrapped text inside those margins at a given width. `layoutSubviews` places the
 * content view and label, and fitting lays the view out at the target width before measuring the
 * content view's constraints.
 */
#include "UITableViewHeaderFooterView.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

namespace {
constexpr unsigned long kFlexibleWidthAndHeight = uikit::kFlexibleWidth | uikit::kFlexibleHeight;
}  // namespace

Class UITableViewHeaderFooterView::cls() { return objc::namedClass<"UITableViewHeaderFooterView">(); }

// The content view is built at once so its margins are in place before anything is added to it.
objc::Ref<UITableViewHeaderFooterView> UITableViewHeaderFooterView::make(const std::string& reuseIdentifier) {
    auto view = objc::make<UITableViewHeaderFooterView>(cls());
    view->reuseIdentifier = reuseIdentifier;
    view->content();
    return view;
}

UIView* UITableViewHeaderFooterView::content() {
    if (contentView) return contentView.get();
    contentView = UIView::make(CGRect{{0, 0}, frame().size});
    contentView->setAutoresizingMask(kFlexibleWidthAndHeight);
    // The section's side margins, as a cell's, on the view and its content view alike.
    CGFloat side = platform::Device::shared().idiom == platform::Device::Idiom::Pad ? 20 : 16;
    // Six points above and below; at the sides 16 on the phone and 20 on the pad.
    setLayoutMargins(UIEdgeInsets{6, side, 6, side});
    // Copied once here, so the view and its content view keep separate margins afterwards.
    contentView->setLayoutMargins(layoutMargins());
    addSubview(contentView.get());
    return contentView.get();
}

UILabel* UITableViewHeaderFooterView::label() {
    if (!textLabel) {
        textLabel = UILabel::make();
        // Zero lines makes the title wrap to as many lines as its width needs.
        textLabel->numberOfLines = 0;
        textLabel->font = UIFont::preferred(UIFontTextStyleFootnote);
        content()->addSubview(textLabel.get());
        setNeedsLayout();
    }
    return textLabel.get();
}

// A 375-wide table on the phone fits the label at 343 wide (375 less 16 each side), then adds 12
// for the top and bottom margins.
CGFloat UITableViewHeaderFooterView::titleHeight(CGFloat width) {
    UIEdgeInsets m = content()->layoutMargins();
    return label()->fittingSize(std::max<CGFloat>(0, width - m.left - m.right)).height + m.top + m.bottom;
}

namespace {

ObjectRef initWithReuseIdentifier(id obj, SEL, id identifier) {
    auto& view = objc::self<UITableViewHeaderFooterView>(obj);
    view.reuseIdentifier = objc::textOf(identifier);
    view.content();
    return obj;
}
ObjectRef reuseIdentifier(id obj, SEL) {
    auto& view = objc::self<UITableViewHeaderFooterView>(obj);
    return view.reuseIdentifier.empty() ? nullptr : objc::str(view.reuseIdentifier);
}
ObjectRef contentView(id obj, SEL) { return objc::self<UITableViewHeaderFooterView>(obj).content(); }
ObjectRef textLabel(id obj, SEL) { return objc::self<UITableViewHeaderFooterView>(obj).label(); }
// Nothing of the view's own state is reset when it is reused.
void prepareForReuse(id, SEL) {}
void layoutSubviews(id obj, SEL) {
    auto& view = objc::self<UITableViewHeaderFooterView>(obj);
    view.applySolvedFrames();
    // The content view is set to the bounds at each layout; the label is inset on all four sides
    // by the content view's margins, clamped at zero.
    objc::send(view.content(), SEL_("setFrame:"), view.bounds());
    if (view.textLabel) {
        UIEdgeInsets m = view.contentView->layoutMargins();
        CGSize size = view.contentView->frame().size;
        objc::send(view.textLabel.get(), SEL_("setFrame:"),
                   CGRectMake(m.left, m.top, std::max<CGFloat>(0, size.width - m.left - m.right),
                              std::max<CGFloat>(0, size.height - m.top - m.bottom)));
    }
}
// Fits the content view, as a cell does: a custom view's constraints decide.
CGSize fittingSize(id obj, SEL, CGSize target, double horizontal, double vertical) {
    auto& view = objc::self<UITableViewHeaderFooterView>(obj);
    // The width becomes the target, height kept, and the view is laid out so subviews have frames
    // at that width before the content view is measured; the width answered is the target's.
    objc::send(obj, SEL_("setFrame:"), CGRect{view.frame().origin, {target.width, view.frame().size.height}});
    view.layoutIfNeeded();
    return {target.width, view.content()->systemLayoutSizeFitting(target, horizontal, vertical).height};
}

objc::ClassRegistration headerFooterClass("UIView", [] {
    objc::ClassBuilder("UITableViewHeaderFooterView", "UIView")
        .instances<UITableViewHeaderFooterView>()
        .method("initWithReuseIdentifier:", &initWithReuseIdentifier)
        .method("reuseIdentifier", &reuseIdentifier)
        .method("contentView", &contentView)
        .method("textLabel", &textLabel)
        .method("prepareForReuse", &prepareForReuse)
        .method("layoutSubviews", &layoutSubviews)
        .method("systemLayoutSizeFittingSize:withHorizontalFittingPriority:verticalFittingPriority:", &fittingSize)
        .build();
});

}  // namespace
