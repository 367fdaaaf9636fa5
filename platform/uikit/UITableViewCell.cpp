/*
 * Builds a table row's view tree on demand, lays out its content view and text label, and measures
 * the row's height for self-sizing rows. The content view and label are made on first access;
 * `layoutContent` then narrows the content view by the accessory's width and fits the label inside
 * its side margins. `fittingSize` solves the content view's constraints in a private fitting
 * engine, in a second pass if wrapping labels get new widths. When that pass changed nothing it
 * read, it keeps the height against the inputs it read, so a later identical request skips the
 * solve. The messages registered at the end forward to these members.
 */
#include "UITableViewCell.h"

#include <algorithm>
#include <utility>

#include "platform/uikit/layout/LayoutEngine.h"

#include "platform/device/Device.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;

namespace {
constexpr unsigned long kFlexibleWidthAndHeight = uikit::kFlexibleWidth | uikit::kFlexibleHeight;
constexpr CGRect kInitialFrame{{0, 0}, {320, 44}};  // before a table places it
}  // namespace

Class UITableViewCell::cls() { return objc::namedClass<"UITableViewCell">(); }

// Set here so a content view made later by `content()` starts at 320 by 44, not at zero size.
UITableViewCell::UITableViewCell() { setFrame(kInitialFrame); }

// Made once: the content view starts at the cell's current size and follows it by autoresizing,
// with 16-point side margins on the phone, 20 on the pad, and `kCellVerticalMargin` above and
// below.
UIView* UITableViewCell::content() {
    if (contentView) return contentView.get();
    contentView = UIView::make(CGRect{{0, 0}, frame().size});
    contentView->setAutoresizingMask(kFlexibleWidthAndHeight);
    CGFloat side = platform::Device::shared().idiom == platform::Device::Idiom::Pad ? 20 : 16;
    contentView->setLayoutMargins(UIEdgeInsets{uikit::kCellVerticalMargin, side, uikit::kCellVerticalMargin, side});
    addSubview(contentView.get());
    return contentView.get();
}

// Going through `content()` means asking for the label first also builds the content view; the
// layout request gives the new label a frame on the next pass.
UILabel* UITableViewCell::label() {
    if (!textLabel) {
        textLabel = UILabel::make();
        content()->addSubview(textLabel.get());
        setNeedsLayout();
    }
    return textLabel.get();
}

// Any accessory but none takes `kAccessoryWidth` from the content view, clamped at zero: a
// 375-wide cell with a checkmark gets a 341-wide content view. The label spans the content view's
// full height but only its side margins, so with 16-point sides it sits at x 16 and is 309 wide.
void UITableViewCell::layoutContent() {
    CGFloat accessory = accessoryType == uikit::kAccessoryNone ? 0 : uikit::kAccessoryWidth;
    CGSize size = frame().size;
    objc::send(content(), SEL_("setFrame:"), CGRectMake(0, 0, std::max<CGFloat>(0, size.width - accessory), size.height));
    if (textLabel) {
        UIEdgeInsets m = contentView->layoutMargins();
        CGSize inner = contentView->frame().size;
        objc::send(textLabel.get(), SEL_("setFrame:"),
                   CGRectMake(m.left, 0, std::max<CGFloat>(0, inner.width - m.left - m.right), inner.height));
    }
}

// Wrapping labels under `view` placed by constraints: their heights depend on their widths.
static void wrappingLabels(UIView* view, std::vector<UILabel*>& out) {
    for (auto& child : view->subviews()) {
        // A label that matches is still searched for wrapping labels of its own below it.
        if (auto* label = objc::as<UILabel>(child.get()); label && label->numberOfLines != 1 && !label->translatesAutoresizingMaskIntoConstraints())
            out.push_back(label);
        wrappingLabels(child.get(), out);
    }
}

CGSize UITableViewCell::fittingSize(CGSize target, double horizontalPriority, double verticalPriority) {
    // Held so the cell outlives any message sent while solving.
    objc::Ref<UITableViewCell> keep(this);
    UIView* inner = content();
    CGFloat accessory = accessoryType == uikit::kAccessoryNone ? 0 : uikit::kAccessoryWidth;
    // The constraints are solved at the width left beside the accessory, but the size returned
    // keeps `target.width`: a 375 target with an accessory solves at 341 and answers 375.
    CGFloat width = std::max<CGFloat>(0, target.width - accessory);
    auto record = [&](uikit::FittingInputs& into) { into.record(inner, {width, target.height, horizontalPriority, verticalPriority}); };
    // Non-empty measured inputs mean an earlier pass left a height that may be answered again.
    bool asked = !measuredInputs_.empty();
    if (asked) {
        record(askedInputs_);
        // On a match the views the earlier pass moved are marked again, so they still get
        // `layoutSubviews` although nothing is solved.
        if (askedInputs_ == measuredInputs_) {
            markMovedSubviews(measuredMoves_);
            return {target.width, measuredHeight_};
        }
    }
    // A fresh solve follows; `solve` collects the moves of both passes so a later cached answer
    // can mark them all.
    measuredMoves_.clear();
    auto solve = [&](uikit::LayoutEngine& engine) {
        auto moved = engine.solve();
        measuredMoves_.insert(measuredMoves_.end(), moved.begin(), moved.end());
        markMovedSubviews(moved);
    };
    CGFloat height;
    bool widthsChanged = false;
    {
        // Scoped so the fitting engine is gone before the tree's own engine refreshes its values
        // below.
        uikit::LayoutEngine fitting(inner, uikit::LayoutEngine::Fitting{{width, target.height}, horizontalPriority, verticalPriority});
        solve(fitting);
        // The second pass: each wrapping label takes the width the first gave it, and so its height.
        std::vector<UILabel*> labels;
        wrappingLabels(inner, labels);
        for (UILabel* label : labels) {
            // The width the first solve gave the label; a label whose frame already has it needs
            // no second pass.
            CGFloat given = label->layoutVars.width.value();
            CGRect frame = label->frame();
            if (given == frame.size.width) continue;
            objc::send(label, SEL_("setFrame:"), CGRect{frame.origin, {given, frame.size.height}});
            // The label now has that width, and the engine hears its intrinsic size changed, so
            // the second solve uses the label's height at that width.
            fitting.intrinsicSizeChanged(label);
            widthsChanged = true;
        }
        if (widthsChanged) solve(fitting);
        height = inner->layoutVars.height.value();
    }
    // The fitting engine wrote into unknowns this tree's own engine also holds.
    if (auto* engine = layoutEngine()) engine->refreshValues();
    // Only a pass that left its inputs as it found them (it gave no label a new
    // width; the engine only reads) may be answered again: asked from the same
    // inputs, it would solve the same system.
    if (widthsChanged) {
        // Cleared so the next call solves again. Traced: a first call gives a label a new width
        // and caches nothing; a second call at the same width finds the label's frame already that
        // wide, changes nothing, and is cached.
        measuredInputs_.clear();
    } else {
        // When asked, `askedInputs_` already holds this call's inputs, so a swap makes them the
        // measured ones without recording again.
        if (asked) std::swap(measuredInputs_, askedInputs_);
        else record(measuredInputs_);
        measuredHeight_ = height;
    }
    return {target.width, height};
}

namespace {

// The content view is built at init so its margins exist before any subclass adds subviews.
ObjectRef initWithStyle(id obj, SEL, long style, id identifier) {
    auto& cell = objc::self<UITableViewCell>(obj);
    cell.style = style;
    cell.reuseIdentifier = objc::textOf(identifier);
    cell.content();
    return obj;
}
ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    // Sent as a message, so a subclass's `setFrame:` runs.
    objc::send(obj, SEL_("setFrame:"), frame);
    return obj;
}
ObjectRef reuseIdentifier(id obj, SEL) {
    auto& cell = objc::self<UITableViewCell>(obj);
    // An empty identifier answers nil.
    return cell.reuseIdentifier.empty() ? nullptr : objc::str(cell.reuseIdentifier);
}
ObjectRef contentView(id obj, SEL) { return objc::self<UITableViewCell>(obj).content(); }
ObjectRef textLabel(id obj, SEL) { return objc::self<UITableViewCell>(obj).label(); }
long accessoryType(id obj, SEL) { return objc::self<UITableViewCell>(obj).accessoryType; }
void setAccessoryType(id obj, SEL, long type) {
    objc::self<UITableViewCell>(obj).accessoryType = type;
    // The content view's width depends on the accessory, so the cell is laid out again.
    objc::self<UITableViewCell>(obj).setNeedsLayout();
}
long selectionStyle(id obj, SEL) { return objc::self<UITableViewCell>(obj).selectionStyle; }
void setSelectionStyle(id obj, SEL, long style) { objc::self<UITableViewCell>(obj).selectionStyle = style; }
bool isSelected(id obj, SEL) { return objc::self<UITableViewCell>(obj).selected; }
// The animated flag is ignored; only the state is kept.
void setSelectedAnimated(id obj, SEL, bool on, bool) { objc::self<UITableViewCell>(obj).selected = on; }
// Both plain setters go through the animated message, so a subclass overriding only that variant
// sees every change.
void setSelected(id obj, SEL, bool on) { objc::send(obj, SEL_("setSelected:animated:"), on, false); }
bool isHighlighted(id obj, SEL) { return objc::self<UITableViewCell>(obj).highlighted; }
void setHighlightedAnimated(id obj, SEL, bool on, bool) { objc::self<UITableViewCell>(obj).highlighted = on; }
void setHighlighted(id obj, SEL, bool on) { objc::send(obj, SEL_("setHighlighted:animated:"), on, false); }
// A reused cell starts unselected; a subclass resets its own content.
void prepareForReuse(id obj, SEL) {
    objc::send(obj, SEL_("setSelected:animated:"), false, false);
    objc::send(obj, SEL_("setHighlighted:animated:"), false, false);
}
void layoutSubviews(id obj, SEL) {
    auto& cell = objc::self<UITableViewCell>(obj);
    // Constraint-solved frames come first; `layoutContent` runs last, so its frames for the
    // content view and label win.
    cell.applySolvedFrames();
    cell.layoutContent();
}
CGSize fittingSize(id obj, SEL, CGSize target, double horizontal, double vertical) {
    return objc::self<UITableViewCell>(obj).fittingSize(target, horizontal, vertical);
}

// Registered once UIView's class exists, since it is the superclass.
objc::ClassRegistration cellClass("UIView", [] {
    objc::ClassBuilder("UITableViewCell", "UIView")
        .instances<UITableViewCell>()
        .method("initWithStyle:reuseIdentifier:", &initWithStyle)
        .method("initWithFrame:", &initWithFrame)
        .method("reuseIdentifier", &reuseIdentifier)
        .method("contentView", &contentView)
        .method("textLabel", &textLabel)
        .method("accessoryType", &accessoryType)
        .method("setAccessoryType:", &setAccessoryType)
        .method("selectionStyle", &selectionStyle)
        .method("setSelectionStyle:", &setSelectionStyle)
        .method("isSelected", &isSelected)
        .method("setSelected:", &setSelected)
        .method("setSelected:animated:", &setSelectedAnimated)
        .method("isHighlighted", &isHighlighted)
        .method("setHighlighted:", &setHighlighted)
        .method("setHighlighted:animated:", &setHighlightedAnimated)
        .method("prepareForReuse", &prepareForReuse)
        .method("layoutSubviews", &layoutSubviews)
        .method("systemLayoutSizeFittingSize:withHorizontalFittingPriority:verticalFittingPriority:", &fittingSize)
        .build();
});

}  // namespace
