#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/layout/LayoutItem.h"
#include "platform/runtime/Runtime.h"

struct UIWindow;
struct UILayoutGuide;
struct NSLayoutConstraint;
namespace uikit {
class LayoutEngine;
}

struct UIEdgeInsets {
    CGFloat top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

namespace uikit {
// Autoresizing mask bits, with the platform's values.
enum AutoresizingMask : unsigned long {
    kFlexibleLeftMargin = 1,
    kFlexibleWidth = 2,
    kFlexibleRightMargin = 4,
    kFlexibleTopMargin = 8,
    kFlexibleHeight = 16,
    kFlexibleBottomMargin = 32,
};
inline constexpr CGFloat kNoIntrinsicMetric = -1;  // UIViewNoIntrinsicMetric
inline constexpr double kPriorityRequired = 1000;
inline constexpr double kPriorityDefaultHigh = 750;
inline constexpr double kPriorityDefaultLow = 250;
inline constexpr double kPriorityFittingSizeLevel = 50;
inline constexpr CGSize kLayoutFittingCompressedSize{0, 0};  // UILayoutFittingCompressedSize
inline constexpr CGSize kLayoutFittingExpandedSize{10000, 10000};  // UILayoutFittingExpandedSize
// Default layout margins: 8 on every side for a plain view; a view controller's
// root view has the system's minimum side margins, 16 on the phone (compact
// width) and 20 on the pad (regular width), and none above and below.
inline constexpr UIEdgeInsets kDefaultLayoutMargins{8, 8, 8, 8};
}  // namespace uikit

// A rectangle on screen with subviews, laid out in passes as on a device: a
// change marks the view as needing layout, and before the main queue goes idle
// each window solves its constraints and sends `layoutSubviews` top-down.
// `didMoveToWindow`, `layoutSubviews`, `intrinsicContentSize` and
// `sizeThatFits:` are sent through the runtime.
struct UIView : objc_object {
    CGRect frame{};
    CGPoint boundsOrigin{};
    bool hidden = false;
    bool opaque = true;
    bool clipsToBounds = false;
    bool userInteractionEnabled = true;
    objc::ObjectRef backgroundColor;
    std::vector<objc::Ref<UIView>> subviews;
    std::vector<objc::ObjectRef> gestureRecognizers;  // kept in the order added
    objc::WeakRef<UIView> superview;
    objc::WeakRef<UIWindow> window;

    // Layout.
    bool translatesAutoresizingMaskIntoConstraints = true;
    unsigned long autoresizingMask = 0;
    bool needsLayout = true;
    bool isViewControllerRoot = false;  // takes the system's side margins
    std::optional<UIEdgeInsets> explicitLayoutMargins;
    double huggingPriority[2] = {uikit::kPriorityDefaultLow, uikit::kPriorityDefaultLow};  // by axis: 0 x, 1 y
    double compressionPriority[2] = {uikit::kPriorityDefaultHigh, uikit::kPriorityDefaultHigh};
    // Active constraints kept on this view, the nearest common ancestor of their items.
    std::vector<objc::Ref<NSLayoutConstraint>> constraints;
    std::vector<objc::Ref<UILayoutGuide>> layoutGuides;
    objc::Ref<UILayoutGuide> marginsGuide, safeAreaGuide;  // made on first access
    uikit::LayoutVariables layoutVars;
    std::unique_ptr<uikit::LayoutEngine> engine;  // on the root of a tree that uses constraints

    UIView();
    ~UIView() override;

    static Class cls();
    static objc::Ref<UIView> make(CGRect frame = {});
    CGRect bounds() const { return {boundsOrigin, frame.size}; }
    void addSubview(UIView* view);
    void removeFromSuperview();

    // Moves and resizes, resizing subviews by their autoresizing masks; a new
    // size marks the view as needing layout.
    void setFrame(CGRect newFrame);
    UIEdgeInsets layoutMargins() const;
    void setLayoutMargins(UIEdgeInsets margins);
    UILayoutGuide* layoutMarginsGuide();
    UILayoutGuide* safeAreaLayoutGuide();

    void setNeedsLayout();
    // Asks for a layout pass of this view's window without marking a view
    // (the engine finds which frames move).
    void scheduleLayoutPass();
    void layoutIfNeeded();
    // The default `layoutSubviews`: subviews under constraints take their solved frames.
    void applySolvedFrames();
    // The topmost view of this view's tree.
    UIView* root();
    // This view's frame in its window's (or its root's) coordinates.
    CGRect frameInRoot();
    // Whether `view` is this view or below it.
    bool contains(const UIView* view) const;
    // Anything that changes what the constraint engine of this tree must solve.
    void invalidateLayoutEngine();
    void invalidateIntrinsicContentSize();
    // The smallest (or closest) size the view's constraints allow, solved for
    // this view's subtree alone, each axis held to `target` at its priority.
    CGSize systemLayoutSizeFitting(CGSize target, double horizontalPriority, double verticalPriority);

private:
    void moveToWindow(UIWindow* newWindow);
    void resizeSubviews(CGSize oldSize);
};

namespace uikit {
// Lays out every window with views waiting for layout (what the main queue
// does before it goes idle).
void layoutPendingWindows();
}  // namespace uikit
