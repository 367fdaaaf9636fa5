#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/uikit/layout/Autoresizing.h"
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
// `sizeThatFits:` are sent through the runtime. Its state is its own: others
// read it and change it through the setters, which do the work a change needs
// (resizing subviews, telling the layout engine, scheduling a pass).
struct UIView : objc_object {
    // The unknowns the layout engine solves for this view; its constraints name them.
    uikit::LayoutVariables layoutVars;

    UIView();
    ~UIView() override;

    static Class cls();
    static objc::Ref<UIView> make(CGRect frame = {});

    // Geometry.
    CGRect frame() const { return frame_; }
    // Moves and resizes, resizing subviews by their autoresizing masks; a new
    // size marks the view as needing layout.
    void setFrame(CGRect newFrame);
    CGRect bounds() const { return {boundsOrigin_, frame_.size}; }
    // A new size keeps the centre, as on a device.
    void setBounds(CGRect newBounds);
    CGPoint center() const { return {CGRectGetMidX(frame_), CGRectGetMidY(frame_)}; }
    void setCenter(CGPoint center);

    // Appearance.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips) { clipsToBounds_ = clips; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    const objc::ObjectRef& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(id color) { backgroundColor_ = color; }
    // Kept in the order added.
    const std::vector<objc::ObjectRef>& gestureRecognizers() const { return gestureRecognizers_; }
    void addGestureRecognizer(id recognizer);

    // The tree.
    const std::vector<objc::Ref<UIView>>& subviews() const { return subviews_; }
    objc::Ref<UIView> superview() const { return superview_.lock(); }
    objc::Ref<UIWindow> window() const;
    void addSubview(UIView* view);
    void insertSubview(UIView* view, long index);
    void removeFromSuperview();
    // The topmost view of this view's tree.
    UIView* root();
    // This view's frame in its window's (or its root's) coordinates.
    CGRect frameInRoot();
    // Whether `view` is this view or below it.
    bool contains(const UIView* view) const;

    // Layout.
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool on);
    unsigned long autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned long mask);
    bool needsLayout() const { return needsLayout_; }
    // The root view of a view controller takes the system's side margins.
    void becomeViewControllerRoot() { isViewControllerRoot_ = true; }
    UIEdgeInsets layoutMargins() const;
    void setLayoutMargins(UIEdgeInsets margins);
    UILayoutGuide* layoutMarginsGuide();
    UILayoutGuide* safeAreaLayoutGuide();
    // Guides made on first access (margins, safe area), or none.
    UILayoutGuide* madeMarginsGuide() const { return marginsGuide_.get(); }
    UILayoutGuide* madeSafeAreaGuide() const { return safeAreaGuide_.get(); }
    const std::vector<objc::Ref<UILayoutGuide>>& layoutGuides() const { return layoutGuides_; }
    void addLayoutGuide(UILayoutGuide* guide);
    // By axis: 0 horizontal, 1 vertical.
    double contentHuggingPriority(long axis) const { return huggingPriority_[axisIndex(axis)]; }
    void setContentHuggingPriority(double priority, long axis);
    double compressionResistancePriority(long axis) const { return compressionPriority_[axisIndex(axis)]; }
    void setCompressionResistancePriority(double priority, long axis);
    // Active constraints kept on this view, the nearest common ancestor of
    // their items; a constraint installs and uninstalls itself as it is
    // activated and deactivated.
    const std::vector<objc::Ref<NSLayoutConstraint>>& constraints() const { return constraints_; }
    void installConstraint(NSLayoutConstraint* constraint);
    void uninstallConstraint(const NSLayoutConstraint* constraint);
    // The engine of this view's tree, when the tree has built one.
    uikit::LayoutEngine* layoutEngine();

    void setNeedsLayout();
    // Asks for a layout pass of this view's window without marking a view
    // (the engine finds which frames move).
    void scheduleLayoutPass();
    void layoutIfNeeded();
    // The default `layoutSubviews`: subviews under constraints take their solved frames.
    void applySolvedFrames();
    // Anything that changes what the constraint engine of this tree must solve.
    void invalidateLayoutEngine();
    void invalidateIntrinsicContentSize();
    // The smallest (or closest) size the view's constraints allow, solved for
    // this view's subtree alone, each axis held to `target` at its priority.
    CGSize systemLayoutSizeFitting(CGSize target, double horizontalPriority, double verticalPriority);

protected:
    // Scrolling moves what the bounds show without moving the frame.
    void setBoundsOrigin(CGPoint origin) { boundsOrigin_ = origin; }
    // Marks the views a solve reported (their subviews moved) as needing
    // layout, without asking for another pass: one is under way.
    static void markMovedSubviews(const std::vector<UIView*>& views);

private:
    static int axisIndex(long axis) { return axis == 1 ? 1 : 0; }
    void moveToWindow(UIWindow* newWindow);
    // A change at this view that the tree's engine can take in place when it
    // knows this view; otherwise the engine is built anew. Either way the
    // window is asked for a layout pass.
    void changeLayoutEngine(const std::function<void(uikit::LayoutEngine&)>& change);
    void resizeSubviews(CGSize oldSize);
    // The tree's engine, built when the tree first needs one, with what changed solved.
    uikit::LayoutEngine* solvedEngine();
    // Sends `layoutSubviews` to each view of this subtree that needs it, top-down.
    void layoutBelow();

    CGRect frame_{};
    CGPoint boundsOrigin_{};
    bool hidden_ = false;
    bool opaque_ = true;
    bool clipsToBounds_ = false;
    bool userInteractionEnabled_ = true;
    objc::ObjectRef backgroundColor_;
    std::vector<objc::Ref<UIView>> subviews_;
    std::vector<objc::ObjectRef> gestureRecognizers_;
    objc::WeakRef<UIView> superview_;
    objc::WeakRef<UIWindow> window_;

    bool translatesAutoresizingMask_ = true;
    unsigned long autoresizingMask_ = 0;
    bool needsLayout_ = true;
    bool isViewControllerRoot_ = false;
    std::optional<UIEdgeInsets> explicitLayoutMargins_;
    double huggingPriority_[2] = {uikit::kPriorityDefaultLow, uikit::kPriorityDefaultLow};
    double compressionPriority_[2] = {uikit::kPriorityDefaultHigh, uikit::kPriorityDefaultHigh};
    std::vector<objc::Ref<NSLayoutConstraint>> constraints_;
    std::vector<objc::Ref<UILayoutGuide>> layoutGuides_;
    objc::Ref<UILayoutGuide> marginsGuide_, safeAreaGuide_;  // made on first access
    std::unique_ptr<uikit::LayoutEngine> engine_;  // on the root of a tree that uses constraints
};

namespace uikit {
// Lays out every window with views waiting for layout (what the main queue
// does before it goes idle).
void layoutPendingWindows();
}  // namespace uikit
