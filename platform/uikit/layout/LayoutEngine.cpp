/*
 * Keeps a constraint solver in step with a view tree. It turns each view's frame or autoresizing
 * mask, its margins and safe-area guides, its intrinsic size and the NSLayoutConstraints installed
 * in the tree into solver constraints. Callers report changes to subtrees, guides, frames,
 * constants, activation and intrinsic sizes; each report edits the solver in place and sets
 * needsSolve_. solve then refreshes stale intrinsic sizes, updates the variables and returns the
 * superviews of views whose solved frame differs. With a Fitting, the root's size is a preference
 * at the given priorities instead of its frame.
 */
#include "LayoutEngine.h"

#include <algorithm>
#include <cmath>

#include "NSLayoutConstraint.h"
#include "UILayoutGuide.h"
#include "platform/foundation/Transcript.h"

namespace uikit {

namespace {

using layout::Expression;
using SolverRelation = layout::Relation;

// A priority at or above required maps to the solver's required strength; a lower one is used
// directly as the strength, so 750 stays 750.
double strengthOf(double priority) {
    return priority >= kPriorityRequired ? layout::strength::required : priority;
}

layout::Constraint equal(Expression e, double priority = kPriorityRequired) {
    return layout::Constraint(std::move(e), SolverRelation::Equal, strengthOf(priority));
}

// Terms are compared in order, with small tolerances on the constant and the coefficients. The
// same terms in another order count as different, and the constraint is then replaced.
bool sameConstraint(const layout::Constraint& a, const layout::Constraint& b) {
    auto &x = a.expression(), &y = b.expression();
    if (x.terms.size() != y.terms.size() || std::fabs(x.constant - y.constant) > 1e-9) return false;
    for (std::size_t i = 0; i < x.terms.size(); ++i)
        if (!(x.terms[i].variable == y.terms[i].variable) ||
            std::fabs(x.terms[i].coefficient - y.terms[i].coefficient) > 1e-12)
            return false;
    return a.relation() == b.relation() && a.strength() == b.strength();
}

}  // namespace

// The frame a view's autoresizing mask (or, for the root, its frame) fixes.
static std::vector<layout::Constraint> fixedConstraintsFor(UIView* view, UIView* root,
                                                            const std::optional<LayoutEngine::Fitting>& fitting) {
    auto& v = view->layoutVars;
    std::vector<layout::Constraint> out;
    // The root is pinned at 0,0. Its size comes from its frame, or, when fitting, from the target
    // at the fitting priorities, so a lower priority lets other constraints override it.
    if (view == root) {
        out.push_back(equal({{{v.left, 1}}, 0}));
        out.push_back(equal({{{v.top, 1}}, 0}));
        if (fitting) {
            out.push_back(equal({{{v.width, 1}}, -fitting->target.width}, fitting->horizontalPriority));
            out.push_back(equal({{{v.height, 1}}, -fitting->target.height}, fitting->verticalPriority));
        } else {
            out.push_back(equal({{{v.width, 1}}, -view->frame().size.width}));
            out.push_back(equal({{{v.height, 1}}, -view->frame().size.height}));
        }
        return out;
    }
    // Every non-root view that reaches this point must have a superview already in the engine,
    // because its variables are read directly.
    auto parent = view->superview();
    auto& s = parent->layoutVars;
    // start = super.start + share * super.size + offset, size = share * super.size + offset.
    CGRect f = view->frame();
    CGSize superSize = parent->frame().size;
    auto [x, y] = autoresizing(view->autoresizingMask(), f, superSize);
    // Example: a superview 100 wide, frame x 10 and width 80, flexible width only. Start share 0
    // and size share 1 give a start offset of 10 and a size offset of -20. The constraints then
    // read left = super.left + 10 and width = super.width - 20.
    double xStartOffset = f.origin.x - superSize.width * x.startShare;
    double xSizeOffset = f.size.width - superSize.width * x.sizeShare;
    double yStartOffset = f.origin.y - superSize.height * y.startShare;
    double ySizeOffset = f.size.height - superSize.height * y.sizeShare;
    // Each expression is held equal to zero, so the offsets go in negated: left - super.left -
    // share * super.width - offset = 0.
    out.push_back(equal({{{v.left, 1}, {s.left, -1}, {s.width, -x.startShare}}, -xStartOffset}));
    out.push_back(equal({{{v.width, 1}, {s.width, -x.sizeShare}}, -xSizeOffset}));
    out.push_back(equal({{{v.top, 1}, {s.top, -1}, {s.height, -y.startShare}}, -yStartOffset}));
    out.push_back(equal({{{v.height, 1}, {s.height, -y.sizeShare}}, -ySizeOffset}));
    return out;
}

// The views of the subtree at `top`, top-down.
static std::vector<UIView*> subtreeOf(UIView* top) {
    // Uses an explicit stack instead of recursion. Children are pushed in reverse so they pop in
    // subview order, giving a pre-order list in which each parent comes before its subviews.
    std::vector<UIView*> out, stack{top};
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        out.push_back(view);
        for (auto it = view->subviews().rbegin(); it != view->subviews().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

LayoutEngine::LayoutEngine(UIView* root, std::optional<Fitting> fitting) : root_(root), fitting_(fitting) { addViews(root); }

void LayoutEngine::addViews(UIView* top) {
    // Only the views this call appends to order_ are treated below; views added earlier keep their
    // constraints.
    std::size_t first = order_.size();
    for (UIView* view : subtreeOf(top)) addView(view);
    std::vector<UIView*> added(order_.begin() + static_cast<std::ptrdiff_t>(first), order_.end());
    // Sizes first: a relation added after the sizes it reads keeps the tableau's rows short.
    std::vector<objc::Ref<NSLayoutConstraint>> installed;
    for (UIView* view : added) installed.insert(installed.end(), view->constraints().begin(), view->constraints().end());
    // Constraints without a second item move ahead of those relating two items, and
    // stable_partition keeps each group in installation order.
    std::stable_partition(installed.begin(), installed.end(), [](auto& c) { return !c->secondItem.lock(); });
    // A constraint whose items are not all in the engine is skipped by addReported. It stays out
    // until activate or a constant change tries it again.
    for (auto& c : installed) addReported(c.get());
    // Intrinsic sizes last: added before the required edges that settle a
    // view, each edge would have to be solved against them.
    for (UIView* view : added)
        if (usesIntrinsic(view)) updateIntrinsic(view, views_[view]);
    needsSolve_ = true;
}

void LayoutEngine::addSubtree(UIView* view) {
    // A view already in the engine is ignored as a whole, together with its subtree.
    if (views_.contains(view)) return;
    addViews(view);
}

void LayoutEngine::guideAdded(UIView* owner, UILayoutGuide* guide) {
    auto it = views_.find(owner);
    // A guide on a view the engine does not hold is ignored here; addView adds it when that view's
    // subtree comes in.
    if (it == views_.end()) return;
    addGuide(guide, owner, it->second);
    needsSolve_ = true;
}

void LayoutEngine::removeSubtree(UIView* view) {
    // The root is never removed, and a view the engine does not hold is ignored.
    if (!views_.contains(view) || view == root_) return;
    auto leaving = subtreeOf(view);
    auto drop = [&](const layout::Constraint& c) {
        // A stored fixed or guide constraint may have been rejected by require and never entered
        // the solver, so its presence is checked before removal.
        if (c && solver_.hasConstraint(c)) solver_.removeConstraint(c);
    };
    for (UIView* v : leaving) {
        // Only the constraints installed on the leaving views themselves are deactivated here.
        for (auto& c : v->constraints()) deactivate(c.get());
        auto it = views_.find(v);
        if (it == views_.end()) continue;
        auto& entry = it->second;
        for (auto& c : entry.fixed) drop(c);
        for (auto& c : entry.guides) drop(c);
        for (int axis = 0; axis < 2; ++axis) {
            if (entry.hug[axis]) drop(*entry.hug[axis]);
            if (entry.resist[axis]) drop(*entry.resist[axis]);
        }
        views_.erase(it);
    }
    // order_ is filtered once, after every leaving entry is erased.
    std::erase_if(order_, [&](UIView* v) { return !views_.contains(v); });
    needsSolve_ = true;
}

LayoutEngine::~LayoutEngine() = default;

// A view placed by its frame has no use for its intrinsic size; the root takes
// its own only when it is being fitted.
bool LayoutEngine::usesIntrinsic(UIView* view) const {
    return view == root_ ? fitting_.has_value() : !view->translatesAutoresizingMaskIntoConstraints();
}

void LayoutEngine::require(const layout::Constraint& c) {
    try {
        solver_.addConstraint(c);
    } catch (const layout::UnsatisfiableConstraint&) {
        // Only the tree's own constraints get here, which are added first; a
        // later change that cannot hold is dropped rather than stop layout.
    }
}

void LayoutEngine::addView(UIView* view) {
    order_.push_back(view);
    auto& entry = views_[view];
    // The root always gets fixed constraints, even when it does not translate its mask.
    if (view == root_ || view->translatesAutoresizingMaskIntoConstraints()) addFixedConstraints(view, entry);
    if (auto* margins = view->madeMarginsGuide()) addGuide(margins, view, entry);
    if (auto* safeArea = view->madeSafeAreaGuide()) addGuide(safeArea, view, entry);
    for (auto& guide : view->layoutGuides()) addGuide(guide.get(), view, entry);
}

void LayoutEngine::addFixedConstraints(UIView* view, ViewEntry& entry) {
    entry.fixed = fixedConstraintsFor(view, root_, fitting_);
    for (auto& c : entry.fixed) require(c);
}

void LayoutEngine::addGuide(UILayoutGuide* guide, UIView* owner, ViewEntry& entry) {
    // Custom guides get no constraints here. The safe-area guide is tied to its owner with zero
    // insets, and the margins guide with the owner's margins.
    if (guide->kind == UILayoutGuide::Kind::Custom) return;
    UIEdgeInsets m = guide->kind == UILayoutGuide::Kind::Margins ? owner->layoutMargins() : UIEdgeInsets{};
    auto &g = guide->layoutVars, &v = owner->layoutVars;
    // Example: with 8-point left and right margins, guide.left = view.left + 8 and guide.width =
    // view.width - 16. The insets are the ones in effect when the guide is added.
    for (auto c : {equal({{{g.left, 1}, {v.left, -1}}, -m.left}), equal({{{g.top, 1}, {v.top, -1}}, -m.top}),
                   equal({{{g.width, 1}, {v.width, -1}}, m.left + m.right}),
                   equal({{{g.height, 1}, {v.height, -1}}, m.top + m.bottom})}) {
        entry.guides.push_back(c);
        require(c);
    }
}

void LayoutEngine::updateIntrinsic(UIView* view, ViewEntry& entry) {
    entry.intrinsicStale = false;
    CGSize size = objc::send<CGSize>(view, SEL_("intrinsicContentSize"));
    CGFloat values[2] = {size.width, size.height};
    layout::Variable* dimension[2] = {&view->layoutVars.width, &view->layoutVars.height};
    for (int axis = 0; axis < 2; ++axis) {
        // A negative size on an axis becomes kNoIntrinsicMetric, which the code below treats as no
        // intrinsic size.
        CGFloat value = values[axis] < 0 ? kNoIntrinsicMetric : values[axis];
        // An axis is skipped when its value is unchanged and it already has a hug constraint, or
        // when it has no size. The first real size therefore always installs constraints, because
        // the hug slot starts empty.
        if (value == entry.intrinsic[axis] && (entry.hug[axis] || value < 0)) continue;
        entry.intrinsic[axis] = value;
        needsSolve_ = true;
        auto replace = [&](std::optional<layout::Constraint>& slot, SolverRelation r, double priority) {
            // An optional constraint that already exists only has its constant changed, and keeps
            // the priority it was built with. A required one, or a change to no size, is removed
            // and rebuilt.
            if (slot && value >= 0 && !slot->required()) {
                solver_.setConstant(*slot, -value);
                return;
            }
            if (slot && solver_.hasConstraint(*slot)) solver_.removeConstraint(*slot);
            slot.reset();
            if (value < 0) return;
            // Hugging keeps the dimension at most the intrinsic value and resistance keeps it at
            // least that value, each at the view's priority. Example: width 120 with hugging 250
            // gives width <= 120 at strength 250.
            slot = layout::Constraint({{{*dimension[axis], 1}}, -value}, r, strengthOf(priority));
            require(*slot);
        };
        replace(entry.hug[axis], SolverRelation::LessOrEqual, view->contentHuggingPriority(axis));
        replace(entry.resist[axis], SolverRelation::GreaterOrEqual, view->compressionResistancePriority(axis));
    }
}

bool LayoutEngine::covers(NSLayoutConstraint* c) const {
    // Every present item must belong to a view the engine holds, and there must be a first item; a
    // second item is optional.
    for (id item : {c->firstItem.lock().get(), c->secondItem.lock().get()}) {
        if (!item) continue;
        UIView* owner = owningView(item);
        if (!owner || !views_.contains(owner)) return false;
    }
    return static_cast<bool>(c->firstItem.lock());
}

void LayoutEngine::addReported(NSLayoutConstraint* c) {
    if (!covers(c)) return;
    layout::Constraint solverConstraint = c->toSolverConstraint();
    needsSolve_ = true;
    try {
        solver_.addConstraint(solverConstraint);
        // Only constraints the solver accepted go into constraints_. A broken one stays out, so
        // activate and constantChanged can try it again.
        constraints_[c] = solverConstraint;
        return;
    } catch (const layout::UnsatisfiableConstraint&) {
    }
    // As the platform reports it: the required constraints on the same items,
    // then the one it breaks to go on.
    std::vector<id> items{c->firstItem.lock().get(), c->secondItem.lock().get()};
    auto touches = [&](NSLayoutConstraint* other) {
        for (id item : {other->firstItem.lock().get(), other->secondItem.lock().get()})
            if (item && (item == items[0] || item == items[1])) return true;
        return false;
    };
    std::string list;
    // Lists the accepted required constraints that share an item with c, in the map's iteration
    // order, followed by c itself.
    for (auto& [other, _] : constraints_)
        if (other->priority >= kPriorityRequired && touches(other)) list += "    \"" + other->description() + "\",\n";
    list += "    \"" + c->description() + "\"\n";
    platform::NSLog("[LayoutConstraints] Unable to simultaneously satisfy constraints.\n"
          "\tProbably at least one of the constraints in the following list is one you don't want. \n"
          "\tTry this: \n"
          "\t\t(1) look at each constraint and try to figure out which you don't expect; \n"
          "\t\t(2) find the code that added the unwanted constraint or constraints and fix it. \n"
          "(\n" + list + ")\n\n"
          "Will attempt to recover by breaking constraint \n" + c->description() + "\n\n"
          "Make a symbolic breakpoint at UIViewAlertForUnsatisfiableConstraints to catch this in the debugger.");
}

void LayoutEngine::activate(NSLayoutConstraint* c) {
    // A constraint already in the solver is never added a second time.
    if (!constraints_.contains(c)) addReported(c);
}

void LayoutEngine::deactivate(NSLayoutConstraint* c) {
    auto it = constraints_.find(c);
    if (it == constraints_.end()) return;
    solver_.removeConstraint(it->second);
    constraints_.erase(it);
    needsSolve_ = true;
}

void LayoutEngine::constantChanged(NSLayoutConstraint* c) {
    needsSolve_ = true;
    auto it = constraints_.find(c);
    if (it == constraints_.end()) {
        addReported(c);  // a broken constraint may hold with its new constant
        return;
    }
    try {
        // The solver holds the constant negated, so a constant of 20 is set as -20. If the solver
        // refuses, the record is dropped and addReported tries the constraint again as a new one,
        // logging the conflict if it still fails.
        solver_.setConstant(it->second, -c->constant);
    } catch (const layout::UnsatisfiableConstraint&) {
        constraints_.erase(it);
        addReported(c);
    }
}

void LayoutEngine::frameChanged(UIView* view) {
    auto it = views_.find(view);
    // A view without fixed constraints, placed only by its constraints, ignores frame changes.
    if (it == views_.end() || it->second.fixed.empty()) return;
    auto& entry = it->second;
    auto wanted = fixedConstraintsFor(view, root_, fitting_);
    // The recomputed list matches the stored one position by position, and only the entries that
    // differ are swapped. Example: an unfitted root widened from 320 to 375 replaces only its
    // width constraint.
    for (std::size_t i = 0; i < wanted.size() && i < entry.fixed.size(); ++i) {
        if (sameConstraint(wanted[i], entry.fixed[i])) continue;
        if (solver_.hasConstraint(entry.fixed[i])) solver_.removeConstraint(entry.fixed[i]);
        entry.fixed[i] = wanted[i];
        require(wanted[i]);
        needsSolve_ = true;
    }
}

void LayoutEngine::intrinsicSizeChanged(UIView* view) {
    if (auto it = views_.find(view); it != views_.end()) {
        // Staleness is set to whether the view uses its intrinsic size at all, so a view that does
        // not use it stays unmarked.
        it->second.intrinsicStale = usesIntrinsic(view);
        needsSolve_ = needsSolve_ || it->second.intrinsicStale;
        // The flag lets solve skip the walk over every view when no view was marked.
        anyIntrinsicStale_ = anyIntrinsicStale_ || it->second.intrinsicStale;
    }
}

std::vector<UIView*> LayoutEngine::solve() {
    if (anyIntrinsicStale_) {
        anyIntrinsicStale_ = false;
        // Walked in order_, so parents are refreshed before their subviews.
        for (UIView* view : order_) {
            auto& entry = views_[view];
            if (entry.intrinsicStale) updateIntrinsic(view, entry);
        }
    }
    std::vector<UIView*> moved;
    // Checked after the refresh, because updateIntrinsic may have just set needsSolve_.
    if (!needsSolve_) return moved;
    needsSolve_ = false;
    solver_.updateVariables();
    for (UIView* view : order_) {
        // The root and views placed by their frame are skipped; their frames are inputs to the
        // solver, not results.
        if (view == root_ || view->translatesAutoresizingMaskIntoConstraints()) continue;
        // One parent is pushed for each of its moved children, so the same superview can appear
        // more than once.
        if (solvedFrame(view) != view->frame())
            if (auto parent = view->superview()) moved.push_back(parent.get());
    }
    return moved;
}

// Updates the variable values without clearing needsSolve_ and without reporting moved views.
void LayoutEngine::refreshValues() { solver_.updateVariables(); }

CGRect LayoutEngine::solvedFrame(UIView* view) const {
    CGRect own = view->layoutVars.rect();
    // Solved rectangles are in the root's coordinates. Subtracting the parent's solved origin
    // gives the frame in superview coordinates; the root's own frame is used as solved.
    if (auto parent = view->superview(); parent && view != root_) {
        CGRect outer = parent->layoutVars.rect();
        own.origin.x -= outer.origin.x;
        own.origin.y -= outer.origin.y;
    }
    return own;
}

}  // namespace uikit
