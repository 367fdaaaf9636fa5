/*
 * Flattens a view subtree into two vectors: numbers, and object identities. It walks depth-first
 * from the top view, parents before their subviews. The defaulted == then holds only when every
 * value and identity a fitting pass reads is the same. Counts of guides, constraints and subviews
 * are recorded, so a change in their number also changes the record.
 */
#include "FittingInputs.h"

#include "NSLayoutConstraint.h"
#include "UILayoutGuide.h"

namespace uikit {

void FittingInputs::clear() {
    numbers_.clear();
    objects_.clear();
}

void FittingInputs::record(UIView* top, std::initializer_list<double> extra) {
    // clear keeps the vectors' capacity, so repeated records reuse their storage; the extra values
    // always lead the numbers.
    clear();
    numbers_.insert(numbers_.end(), extra.begin(), extra.end());
    recordView(top, true);
}

void FittingInputs::recordView(UIView* view, bool isTop) {
    auto number = [&](double v) { numbers_.push_back(v); };
    auto rect = [&](CGRect r) {
        for (double v : {r.origin.x, r.origin.y, r.size.width, r.size.height}) number(v);
    };
    objects_.push_back(view);
    bool translates = view->translatesAutoresizingMaskIntoConstraints();
    number(translates);
    number(static_cast<double>(view->autoresizingMask()));
    rect(view->frame());
    UIEdgeInsets m = view->layoutMargins();
    for (double v : {m.top, m.left, m.bottom, m.right}) number(v);
    // Either guide pointer may be null when the guide was never made. The null is recorded too, so
    // making the guide later changes the record.
    objects_.push_back(view->madeMarginsGuide());
    objects_.push_back(view->madeSafeAreaGuide());
    for (auto& guide : view->layoutGuides()) objects_.push_back(guide.get());
    number(static_cast<double>(view->layoutGuides().size()));
    for (long axis = 0; axis < 2; ++axis) {
        number(view->contentHuggingPriority(axis));
        number(view->compressionResistancePriority(axis));
    }
    // Read as the engine reads it, whatever the view's class computes it from.
    if (isTop || !translates) {
        CGSize intrinsic = objc::send<CGSize>(view, SEL_("intrinsicContentSize"));
        number(intrinsic.width);
        number(intrinsic.height);
    }
    number(static_cast<double>(view->constraints().size()));
    for (auto& c : view->constraints()) {
        objects_.push_back(c.get());
        // An item that no longer exists locks to null, and that null is what gets recorded.
        objects_.push_back(c->firstItem.lock().get());
        objects_.push_back(c->secondItem.lock().get());
        for (double v : {static_cast<double>(c->firstAttribute), static_cast<double>(c->secondAttribute),
                         static_cast<double>(c->relation), c->multiplier, c->constant, c->priority,
                         static_cast<double>(c->active)})
            number(v);
    }
    number(static_cast<double>(view->subviews().size()));
    // Subviews are visited in subview order, so reordering siblings also changes the record.
    for (auto& child : view->subviews()) recordView(child.get(), false);
}

}  // namespace uikit
