#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/uikit/UIView.h"
#include "platform/uikit/layout/Solver.h"

namespace uikit {

// The constraint engine of one view tree. It holds, in one solver, the root's
// frame (or, when fitting, the target size at its priorities), the autoresizing
// masks of views that translate them, each view's margins and safe-area guides,
// the intrinsic sizes of the others as hugging and compression resistance, and
// the active constraints. Later changes are applied incrementally.
class LayoutEngine {
public:
    struct Fitting {
        CGSize target;
        double horizontalPriority, verticalPriority;
    };
    explicit LayoutEngine(UIView* root, std::optional<Fitting> fitting = std::nullopt);
    ~LayoutEngine();

    void activate(NSLayoutConstraint* c);
    void deactivate(NSLayoutConstraint* c);
    void constantChanged(NSLayoutConstraint* c);
    // The root's size or a translating view's frame was set from outside.
    void frameChanged(UIView* view);
    void intrinsicSizeChanged(UIView* view);
    // A subtree joined a view of this tree (`view`'s superview is included):
    // its views, guides and constraints are added to the solver as they are.
    void addSubtree(UIView* view);
    // A subtree is about to leave the tree: its views and the constraints kept
    // on them leave the solver (those linking it to the rest were deactivated).
    void removeSubtree(UIView* view);
    // An included view made a guide (its margins, safe area, or one of its own).
    void guideAdded(UIView* owner, UILayoutGuide* guide);

    // Solves what changed and writes the values into the items' unknowns;
    // returns the views whose subviews moved (which need a layout pass).
    std::vector<UIView*> solve();
    // A view's solved frame in its superview's coordinates.
    CGRect solvedFrame(UIView* view) const;
    bool includes(UIView* view) const { return views_.contains(view); }
    // Writes the solved values again (after a fitting engine wrote its own into shared unknowns).
    void refreshValues();

private:
    struct ViewEntry {
        std::vector<layout::Constraint> fixed;  // root frame or translated autoresizing mask
        std::vector<layout::Constraint> guides;  // margins and safe area against the view
        std::optional<layout::Constraint> hug[2], resist[2];
        CGFloat intrinsic[2] = {kNoIntrinsicMetric, kNoIntrinsicMetric};
        bool intrinsicStale = false;
    };

    void addView(UIView* view);
    void addFixedConstraints(UIView* view, ViewEntry& entry);
    void addGuide(UILayoutGuide* guide, UIView* owner, ViewEntry& entry);
    // Adds the views of the subtree at `top` with their intrinsic sizes and constraints.
    void addViews(UIView* top);
    void updateIntrinsic(UIView* view, ViewEntry& entry);
    bool usesIntrinsic(UIView* view) const;
    bool covers(NSLayoutConstraint* c) const;
    // Adds a constraint of the tree; when it cannot hold with the others it is
    // reported as the platform does and left out.
    void addReported(NSLayoutConstraint* c);
    void require(const layout::Constraint& c);

    UIView* root_;
    std::optional<Fitting> fitting_;
    layout::Solver solver_;
    std::unordered_map<UIView*, ViewEntry> views_;
    std::vector<UIView*> order_;  // the views top-down
    std::unordered_map<NSLayoutConstraint*, layout::Constraint> constraints_;
    bool needsSolve_ = true;
    bool anyIntrinsicStale_ = false;  // a solve need not look at every view for one
};

}  // namespace uikit
