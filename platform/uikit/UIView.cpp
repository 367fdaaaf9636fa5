/*
 * Implements the view tree: parent and child links, frames and bounds, autoresizing, margins and
 * layout guides, and the link to a constraint layout engine kept by each tree's root. A change
 * that affects layout either edits the root's engine in place or drops it to be rebuilt at the
 * next solve, and puts the hosting window on a pending list. An idle observer on the main queue
 * drains that list and runs `layoutIfNeeded` on each window. Layout solves the root's engine,
 * marks the views whose frames it moved, then calls `layoutSubviews` top-down on marked views, for
 * a few rounds until none is left. The functions at the end expose all this as messages on the
 * UIView class.
 */
#include "UIView.h"

#include <algorithm>
#include <mutex>

#include "platform/uikit/layout/LayoutEngine.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/layout/UILayoutGuide.h"
#include "UIWindow.h"
#include "platform/device/Device.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"

using objc::ObjectRef;

UIView::UIView() = default;
UIView::~UIView() = default;

Class UIView::cls() { return objc::namedClass<"UIView">(); }

objc::Ref<UIView> UIView::make(CGRect frame) {
    auto view = objc::make<UIView>(cls());
    view->frame_ = frame;
    return view;
}

namespace {

// Windows with views waiting for layout; touched on the main thread only.
std::vector<objc::WeakRef<UIView>>& pendingWindows() {
    // Allocated once and never destroyed; weak references let a window that goes away fall out of
    // the list.
    static auto* windows = new std::vector<objc::WeakRef<UIView>>;
    return *windows;
}

void scheduleLayout(UIView* window) {
    static std::once_flag observing;
    // The idle observer is registered only once, on the first layout ever scheduled.
    std::call_once(observing, [] { platform::MainQueue::shared().addIdleObserver(&uikit::layoutPendingWindows); });
    auto& windows = pendingWindows();
    // A window already pending is not added twice.
    for (auto& w : windows)
        if (w.lock().get() == window) return;
    windows.emplace_back(window);
}

UIView* hostWindow(UIView* view) {
    // A window is its own host; any other view's host is its window, null when it is in none.
    if (auto* own = dynamic_cast<UIWindow*>(view)) return own;
    return view->window().get();
}

bool usesConstraints(const UIView* view) {
    // A tree needs an engine only when some view opts out of translating its mask or has
    // constraints installed; otherwise `solvedEngine` answers null.
    if (!view->translatesAutoresizingMaskIntoConstraints() || !view->constraints().empty()) return true;
    auto& children = view->subviews();
    return std::any_of(children.begin(), children.end(), [](auto& v) { return usesConstraints(v.get()); });
}

bool anyNeedsLayout(const UIView* view) {
    if (view->needsLayout()) return true;
    auto& children = view->subviews();
    return std::any_of(children.begin(), children.end(), [](auto& v) { return anyNeedsLayout(v.get()); });
}

}  // namespace

uikit::LayoutEngine* UIView::solvedEngine() {
    UIView* top = root();
    // The engine lives on the root and is built only when first needed.
    if (!top->engine_) {
        if (!usesConstraints(top)) return nullptr;
        top->engine_ = std::make_unique<uikit::LayoutEngine>(top);
    }
    // Each call solves again and marks every moved view, so `layoutBelow` will run
    // `layoutSubviews` on it.
    markMovedSubviews(top->engine_->solve());
    return top->engine_.get();
}

void UIView::markMovedSubviews(const std::vector<UIView*>& views) {
    for (UIView* view : views) view->needsLayout_ = true;
}

void UIView::layoutBelow() {
    objc::Ref<UIView> keep(this);
    if (needsLayout_) {
        // Cleared before the call, so a `layoutSubviews` that asks for layout again leaves the
        // flag for another round of `layoutIfNeeded`.
        needsLayout_ = false;
        objc::send(this, SEL_("layoutSubviews"));
    }
    auto children = subviews_;  // layoutSubviews may change the list
    for (auto& child : children) child->layoutBelow();
}

objc::Ref<UIWindow> UIView::window() const { return window_.lock(); }

// The root's engine as it is, without solving; null when none has been built.
uikit::LayoutEngine* UIView::layoutEngine() { return root()->engine_.get(); }

namespace uikit {
void layoutPendingWindows() {
    // Taken out and emptied before laying out, so windows scheduled during this pass go on a fresh
    // list for the next idle turn instead of being iterated now.
    auto windows = std::move(pendingWindows());
    pendingWindows().clear();
    for (auto& weak : windows)
        if (auto window = weak.lock()) window->layoutIfNeeded();
}
}  // namespace uikit

UIView* UIView::root() {
    UIView* top = this;
    while (auto up = top->superview_.lock()) top = up.get();
    return top;
}

bool UIView::contains(const UIView* view) const {
    // True also when `view` is this view itself.
    for (auto v = objc::Ref<UIView>(const_cast<UIView*>(view)); v; v = v->superview_.lock())
        if (v.get() == this) return true;
    return false;
}

// Traced: a view at (10, 20) in a parent at (100, 50) whose bounds origin is (0, 30), the parent
// being a child of the root, gives (110, 40): 30 comes off for the parent's bounds origin, the
// parent's frame origin goes on, and the root's own frame origin is never added.
CGRect UIView::frameInRoot() {
    CGRect out = frame_;
    for (auto up = superview_.lock(); up; up = up->superview_.lock()) {
        out.origin.x -= up->boundsOrigin_.x;
        out.origin.y -= up->boundsOrigin_.y;
        if (up->superview_.lock()) {  // the root's own origin is outside its coordinates
            out.origin.x += up->frame_.origin.x;
            out.origin.y += up->frame_.origin.y;
        }
    }
    return out;
}

void UIView::addSubview(UIView* view) {
    // A null view, the view itself, or any ancestor of this view is refused, since adding one
    // would make a cycle.
    if (!view || view == this || view->contains(this)) return;
    // Held so the view survives leaving its old parent, which may hold its last reference.
    objc::Ref<UIView> keep(view);
    view->removeFromSuperview();
    subviews_.push_back(keep);
    view->superview_ = this;
    view->engine_.reset();  // its tree joins this one
    // The subtree joins this root's engine in place when that engine includes this view; otherwise
    // the root's engine is dropped for a rebuild.
    changeLayoutEngine([&](uikit::LayoutEngine& engine) { engine.addSubtree(view); });
    view->needsLayout_ = true;
    setNeedsLayout();
    auto* ownWindow = dynamic_cast<UIWindow*>(this);
    // A child of a window moves to that window; any other child moves to this view's window, which
    // may be none.
    view->moveToWindow(ownWindow ? ownWindow : window_.lock().get());
}

void UIView::insertSubview(UIView* view, long index) {
    if (!view) return;
    addSubview(view);
    // Stops when `addSubview` refused the view.
    if (view->superview_.lock().get() != this) return;
    auto at = std::clamp<long>(index, 0, static_cast<long>(subviews_.size()) - 1);
    // The view appended last is rotated to its index: in [a, b, c], inserting d at 1 gives [a, b,
    // c, d], then [a, d, b, c]. A negative index puts it first, one past the end leaves it last.
    std::rotate(subviews_.begin() + at, subviews_.end() - 1, subviews_.end());
}

void UIView::removeFromSuperview() {
    // Kept so the view survives being erased from its parent's list.
    objc::Ref<UIView> keep(this);  // the superview may hold the last reference
    if (auto parent = superview_.lock()) {
        // Constraints between the leaving tree and the rest leave with it.
        for (auto a = parent; a; a = a->superview_.lock()) {
            auto installed = a->constraints_;
            for (auto& c : installed) {
                for (id item : {c->firstItem.lock().get(), c->secondItem.lock().get()}) {
                    UIView* owner = uikit::owningView(item);
                    if (owner && contains(owner)) {
                        c->setActive(false);
                        break;
                    }
                }
            }
        }
        // The engine of the tree it leaves drops what it knew of it.
        changeLayoutEngine([&](uikit::LayoutEngine& engine) { engine.removeSubtree(this); });
        std::erase_if(parent->subviews_, [&](auto& v) { return v.get() == this; });
        parent->setNeedsLayout();
    }
    superview_ = objc::WeakRef<UIView>();
    // Runs also when there was no parent; it does nothing when the view had no window.
    moveToWindow(nullptr);
}

void UIView::moveToWindow(UIWindow* newWindow) {
    // `didMoveToWindow` is sent only on a real change, then the whole subtree follows, each child
    // over a copy of the list.
    if (window_.lock().get() == newWindow) return;
    window_ = newWindow;
    objc::send(this, SEL_("didMoveToWindow"));
    auto children = subviews_;  // a callback may change the list
    for (auto& child : children) child->moveToWindow(newWindow);
}

void UIView::setFrame(CGRect newFrame) {
    // An equal frame changes nothing and schedules nothing.
    if (newFrame == frame_) return;
    CGRect old = frame_;
    frame_ = newFrame;
    if (!(old.size == newFrame.size)) {
        // Only a change of size moves autoresizing children and asks for layout; a move alone does
        // neither.
        resizeSubviews(old.size);
        setNeedsLayout();
    }
    // Only a view that translates its mask, or a root, feeds its frame to the engine: a
    // constraint-driven subview's frame comes from the engine and is not fed back.
    if (translatesAutoresizingMask_ || !superview_.lock()) {
        if (auto* engine = layoutEngine()) {
            engine->frameChanged(this);
            if (auto* w = hostWindow(this)) scheduleLayout(w);
        }
    }
}

// Each subview that translates its autoresizing mask follows the new size.
void UIView::resizeSubviews(CGSize oldSize) {
    // Each axis's change is split by the child's mask into a share that moves its origin and a
    // share that grows its size; with a start share of 0.5 and a size share of 0, a width growing
    // by 100 moves the child 50 right.
    double dw = frame_.size.width - oldSize.width, dh = frame_.size.height - oldSize.height;
    auto children = subviews_;
    for (auto& child : children) {
        unsigned long mask = child->autoresizingMask_;
        if (!child->translatesAutoresizingMask_ || mask == 0) continue;
        CGRect f = child->frame_;
        auto [x, y] = uikit::autoresizing(mask, f, oldSize);
        // Sent as a message, so a child's own `setFrame:` runs and its children follow in turn.
        objc::send(child.get(), SEL_("setFrame:"),
                   CGRectMake(f.origin.x + dw * x.startShare, f.origin.y + dh * y.startShare,
                              f.size.width + dw * x.sizeShare, f.size.height + dh * y.sizeShare));
    }
}

UIEdgeInsets UIView::layoutMargins() const {
    // Explicit margins win; a view controller's root view gets zero above and below and 16 or 20
    // at the sides; any other view gets the default margins.
    if (explicitLayoutMargins_) return *explicitLayoutMargins_;
    if (isViewControllerRoot_) {
        CGFloat side = platform::Device::shared().idiom == platform::Device::Idiom::Pad ? 20 : 16;
        return {0, side, 0, side};
    }
    return uikit::kDefaultLayoutMargins;
}

void UIView::setLayoutMargins(UIEdgeInsets margins) {
    explicitLayoutMargins_ = margins;
    // Without a margins guide the engine is kept.
    if (marginsGuide_) invalidateLayoutEngine();
}

UILayoutGuide* UIView::layoutMarginsGuide() {
    if (!marginsGuide_) {
        marginsGuide_ = UILayoutGuide::make(this, UILayoutGuide::Kind::Margins);
        // Made on first access and added to the root's engine in place when it includes this view.
        changeLayoutEngine([&](uikit::LayoutEngine& engine) { engine.guideAdded(this, marginsGuide_.get()); });
    }
    return marginsGuide_.get();
}

UILayoutGuide* UIView::safeAreaLayoutGuide() {
    if (!safeAreaGuide_) {
        safeAreaGuide_ = UILayoutGuide::make(this, UILayoutGuide::Kind::SafeArea);
        changeLayoutEngine([&](uikit::LayoutEngine& engine) { engine.guideAdded(this, safeAreaGuide_.get()); });
    }
    return safeAreaGuide_.get();
}

void UIView::addLayoutGuide(UILayoutGuide* guide) {
    if (!guide) return;
    // The guide takes this view as its owner before the engine learns of it.
    guide->owningView = this;
    layoutGuides_.emplace_back(guide);
    changeLayoutEngine([&](uikit::LayoutEngine& engine) { engine.guideAdded(this, guide); });
}

void UIView::setBounds(CGRect newBounds) {
    // Only the bounds origin is stored; the size goes to the frame around the current centre:
    // centre (100, 100) and a 50 by 40 size give the frame (75, 80, 50, 40).
    boundsOrigin_ = newBounds.origin;
    CGPoint c = center();
    setFrame(CGRectMake(c.x - newBounds.size.width / 2, c.y - newBounds.size.height / 2, newBounds.size.width,
                        newBounds.size.height));
}

void UIView::setCenter(CGPoint c) {
    CGSize s = frame_.size;
    setFrame(CGRectMake(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
}

void UIView::addGestureRecognizer(id recognizer) {
    if (!recognizer) return;
    gestureRecognizers_.emplace_back(recognizer);
    // Stored first, then the recognizer is told its view by message.
    objc::send(recognizer, SEL_("setView:"), static_cast<id>(this));
}

void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool on) {
    // An unchanged flag leaves the engine in place.
    if (translatesAutoresizingMask_ == on) return;
    translatesAutoresizingMask_ = on;
    invalidateLayoutEngine();
}

void UIView::setAutoresizingMask(unsigned long mask) {
    autoresizingMask_ = mask;
    // The mask reaches the engine only while the view translates it, so only then is the engine
    // dropped.
    if (translatesAutoresizingMask_) invalidateLayoutEngine();
}

void UIView::setContentHuggingPriority(double priority, long axis) {
    double& slot = huggingPriority_[axisIndex(axis)];
    // An unchanged priority keeps the engine; a new one drops it for a rebuild.
    if (slot == priority) return;
    slot = priority;
    invalidateLayoutEngine();
}

void UIView::setCompressionResistancePriority(double priority, long axis) {
    double& slot = compressionPriority_[axisIndex(axis)];
    if (slot == priority) return;
    slot = priority;
    invalidateLayoutEngine();
}

// These only keep the list of installed constraints; activation is left to the constraint.
void UIView::installConstraint(NSLayoutConstraint* constraint) { constraints_.emplace_back(constraint); }

void UIView::uninstallConstraint(const NSLayoutConstraint* constraint) {
    std::erase_if(constraints_, [&](auto& c) { return c.get() == constraint; });
}

void UIView::setNeedsLayout() {
    // A view in no window keeps the flag until some later pass over its tree reaches it.
    needsLayout_ = true;
    if (auto* w = hostWindow(this)) scheduleLayout(w);
}

void UIView::scheduleLayoutPass() {
    // Schedules the window hosting this view's root.
    if (auto* w = hostWindow(root())) scheduleLayout(w);
}

void UIView::layoutIfNeeded() {
    objc::Ref<UIView> keep(this);
    // A layoutSubviews may change what the engine solves (a label learning its
    // width); a few rounds settle it, as on a device.
    for (int round = 0; round < 4; ++round) {
        solvedEngine();
        if (!anyNeedsLayout(this)) return;
        layoutBelow();
    }
}

void UIView::applySolvedFrames() {
    // Also solves, so moved views are marked; a tree without constraints gets no solved frames.
    if (!solvedEngine()) return;
    auto children = subviews_;
    for (auto& child : children) {
        // Fetched for each child, since a child's `setFrame:` may drop the root's engine; the
        // remaining children are then skipped.
        auto* engine = layoutEngine();
        if (!engine || child->translatesAutoresizingMask_ || !engine->includes(child.get())) continue;
        CGRect solved = engine->solvedFrame(child.get());
        // Only a frame that differs is sent, as a message so a subclass's `setFrame:` runs.
        if (solved != child->frame_) objc::send(child.get(), SEL_("setFrame:"), solved);
    }
}

void UIView::invalidateLayoutEngine() {
    UIView* top = root();
    // Dropped whole; the next `solvedEngine` builds it again from the tree.
    top->engine_.reset();
    if (auto* w = hostWindow(top)) scheduleLayout(w);
}

void UIView::changeLayoutEngine(const std::function<void(uikit::LayoutEngine&)>& change) {
    UIView* top = root();
    // Edited in place only when the root's engine includes this view; otherwise it is dropped and
    // rebuilt later.
    if (top->engine_ && top->engine_->includes(this)) change(*top->engine_);
    else top->engine_.reset();
    if (auto* w = hostWindow(top)) scheduleLayout(w);
}

void UIView::invalidateIntrinsicContentSize() {
    UIView* top = root();
    // Without an engine there is nothing to tell; a rebuilt one reads the new size.
    if (top->engine_) top->engine_->intrinsicSizeChanged(this);
    if (auto* w = hostWindow(top)) scheduleLayout(w);
}

CGSize UIView::systemLayoutSizeFitting(CGSize target, double horizontalPriority, double verticalPriority) {
    // Held so the view survives messages sent while the fitting engine solves.
    objc::Ref<UIView> keep(this);
    {
        // Scoped so the fitting engine is gone before the size is read and the tree's own engine
        // refreshes its values.
        uikit::LayoutEngine fitting(this, uikit::LayoutEngine::Fitting{target, horizontalPriority, verticalPriority});
        markMovedSubviews(fitting.solve());
    }
    CGSize size{layoutVars.width.value(), layoutVars.height.value()};
    // The fitting engine wrote into unknowns this tree's own engine also holds.
    if (auto* engine = layoutEngine()) engine->refreshValues();
    return size;
}

namespace {

ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    objc::self<UIView>(obj).setFrame(frame);
    return obj;
}
CGRect frame(id obj, SEL) { return objc::self<UIView>(obj).frame(); }
void setFrame(id obj, SEL, CGRect f) { objc::self<UIView>(obj).setFrame(f); }
CGRect bounds(id obj, SEL) { return objc::self<UIView>(obj).bounds(); }
void setBounds(id obj, SEL, CGRect b) { objc::self<UIView>(obj).setBounds(b); }
CGPoint center(id obj, SEL) { return objc::self<UIView>(obj).center(); }
void setCenter(id obj, SEL, CGPoint c) { objc::self<UIView>(obj).setCenter(c); }
bool isHidden(id obj, SEL) { return objc::self<UIView>(obj).isHidden(); }
void setHidden(id obj, SEL, bool h) { objc::self<UIView>(obj).setHidden(h); }
bool isOpaque(id obj, SEL) { return objc::self<UIView>(obj).isOpaque(); }
void setOpaque(id obj, SEL, bool on) { objc::self<UIView>(obj).setOpaque(on); }
bool clipsToBounds(id obj, SEL) { return objc::self<UIView>(obj).clipsToBounds(); }
void setClipsToBounds(id obj, SEL, bool on) { objc::self<UIView>(obj).setClipsToBounds(on); }
bool isUserInteractionEnabled(id obj, SEL) { return objc::self<UIView>(obj).isUserInteractionEnabled(); }
void setUserInteractionEnabled(id obj, SEL, bool on) { objc::self<UIView>(obj).setUserInteractionEnabled(on); }
ObjectRef backgroundColor(id obj, SEL) { return objc::self<UIView>(obj).backgroundColor(); }
void setBackgroundColor(id obj, SEL, id color) { objc::self<UIView>(obj).setBackgroundColor(color); }
void addSubview(id obj, SEL, id view) {
    // Anything that is not a view is ignored.
    if (auto* v = objc::as<UIView>(view)) objc::self<UIView>(obj).addSubview(v);
}
void insertSubviewAtIndex(id obj, SEL, id view, long index) {
    // A non-view arrives as null and is refused.
    objc::self<UIView>(obj).insertSubview(objc::as<UIView>(view), index);
}
void removeFromSuperview(id obj, SEL) { objc::self<UIView>(obj).removeFromSuperview(); }
ObjectRef subviews(id obj, SEL) {
    auto& children = objc::self<UIView>(obj).subviews();
    // A snapshot: later changes to the tree do not show in the array.
    return NSArray::make(std::vector<ObjectRef>(children.begin(), children.end()));
}
ObjectRef superview(id obj, SEL) { return objc::self<UIView>(obj).superview(); }
ObjectRef window(id obj, SEL) { return objc::self<UIView>(obj).window(); }
// A hook that does nothing until a subclass overrides it.
void didMoveToWindow(id, SEL) {}
void addGestureRecognizer(id obj, SEL, id recognizer) { objc::self<UIView>(obj).addGestureRecognizer(recognizer); }

bool translates(id obj, SEL) { return objc::self<UIView>(obj).translatesAutoresizingMaskIntoConstraints(); }
void setTranslates(id obj, SEL, bool on) { objc::self<UIView>(obj).setTranslatesAutoresizingMaskIntoConstraints(on); }
unsigned long autoresizingMask(id obj, SEL) { return objc::self<UIView>(obj).autoresizingMask(); }
void setAutoresizingMask(id obj, SEL, unsigned long mask) { objc::self<UIView>(obj).setAutoresizingMask(mask); }
ObjectRef layoutMarginsGuide(id obj, SEL) { return objc::self<UIView>(obj).layoutMarginsGuide(); }
ObjectRef safeAreaLayoutGuide(id obj, SEL) { return objc::self<UIView>(obj).safeAreaLayoutGuide(); }
void addLayoutGuide(id obj, SEL, id g) { objc::self<UIView>(obj).addLayoutGuide(objc::as<UILayoutGuide>(g)); }
ObjectRef constraintsOf(id obj, SEL) {
    auto& installed = objc::self<UIView>(obj).constraints();
    return NSArray::make(std::vector<ObjectRef>(installed.begin(), installed.end()));
}
void addConstraint(id, SEL, id c) {
    // The receiver is not used; the constraint's own activation decides where it is installed.
    if (auto* constraint = objc::as<NSLayoutConstraint>(c)) constraint->setActive(true);
}
void removeConstraint(id, SEL, id c) {
    if (auto* constraint = objc::as<NSLayoutConstraint>(c)) constraint->setActive(false);
}

void setNeedsLayout(id obj, SEL) { objc::self<UIView>(obj).setNeedsLayout(); }
void layoutIfNeeded(id obj, SEL) { objc::self<UIView>(obj).layoutIfNeeded(); }
void layoutSubviews(id obj, SEL) { objc::self<UIView>(obj).applySolvedFrames(); }
// No intrinsic size on either axis.
CGSize intrinsicContentSize(id, SEL) { return {uikit::kNoIntrinsicMetric, uikit::kNoIntrinsicMetric}; }
void invalidateIntrinsicContentSize(id obj, SEL) { objc::self<UIView>(obj).invalidateIntrinsicContentSize(); }
// A plain view fits its current size, so `sizeToFit` leaves it as it is.
CGSize sizeThatFits(id obj, SEL, CGSize) { return objc::self<UIView>(obj).frame().size; }
void sizeToFit(id obj, SEL) {
    CGRect f = objc::self<UIView>(obj).frame();
    // Sent as a message, so a subclass's `sizeThatFits:` decides the size; the origin is kept.
    CGSize size = objc::send<CGSize>(obj, SEL_("sizeThatFits:"), f.size);
    objc::send(obj, SEL_("setFrame:"), CGRect{f.origin, size});
}

double hugging(id obj, SEL, long axis) { return objc::self<UIView>(obj).contentHuggingPriority(axis); }
double compression(id obj, SEL, long axis) { return objc::self<UIView>(obj).compressionResistancePriority(axis); }
void setHugging(id obj, SEL, double p, long axis) { objc::self<UIView>(obj).setContentHuggingPriority(p, axis); }
void setCompression(id obj, SEL, double p, long axis) {
    objc::self<UIView>(obj).setCompressionResistancePriority(p, axis);
}

CGSize fittingSize(id obj, SEL, CGSize target) {
    // Both axes use the fitting-size priority.
    return objc::self<UIView>(obj).systemLayoutSizeFitting(target, uikit::kPriorityFittingSizeLevel, uikit::kPriorityFittingSizeLevel);
}
CGSize fittingSizeWithPriorities(id obj, SEL, CGSize target, double horizontal, double vertical) {
    return objc::self<UIView>(obj).systemLayoutSizeFitting(target, horizontal, vertical);
}

objc::ClassRegistration viewClass("NSObject", [] {
    // The anchor methods are added to the same builder before the class is built.
    uikit::withAnchorMethods(objc::ClassBuilder("UIView", "NSObject")
        .instances<UIView>()
        .method("initWithFrame:", &initWithFrame)
        .method("frame", &frame)
        .method("setFrame:", &setFrame)
        .method("bounds", &bounds)
        .method("setBounds:", &setBounds)
        .method("center", &center)
        .method("setCenter:", &setCenter)
        .method("isHidden", &isHidden)
        .method("setHidden:", &setHidden)
        .method("isOpaque", &isOpaque)
        .method("setOpaque:", &setOpaque)
        .method("clipsToBounds", &clipsToBounds)
        .method("setClipsToBounds:", &setClipsToBounds)
        .method("isUserInteractionEnabled", &isUserInteractionEnabled)
        .method("setUserInteractionEnabled:", &setUserInteractionEnabled)
        .method("backgroundColor", &backgroundColor)
        .method("setBackgroundColor:", &setBackgroundColor)
        .method("addSubview:", &addSubview)
        .method("insertSubview:atIndex:", &insertSubviewAtIndex)
        .method("removeFromSuperview", &removeFromSuperview)
        .method("subviews", &subviews)
        .method("superview", &superview)
        .method("window", &window)
        .method("didMoveToWindow", &didMoveToWindow)
        .method("addGestureRecognizer:", &addGestureRecognizer)
        .method("translatesAutoresizingMaskIntoConstraints", &translates)
        .method("setTranslatesAutoresizingMaskIntoConstraints:", &setTranslates)
        .method("autoresizingMask", &autoresizingMask)
        .method("setAutoresizingMask:", &setAutoresizingMask)
        .method("layoutMarginsGuide", &layoutMarginsGuide)
        .method("safeAreaLayoutGuide", &safeAreaLayoutGuide)
        .method("addLayoutGuide:", &addLayoutGuide)
        .method("constraints", &constraintsOf)
        .method("addConstraint:", &addConstraint)
        .method("removeConstraint:", &removeConstraint)
        .method("setNeedsLayout", &setNeedsLayout)
        .method("layoutIfNeeded", &layoutIfNeeded)
        .method("layoutSubviews", &layoutSubviews)
        .method("intrinsicContentSize", &intrinsicContentSize)
        .method("invalidateIntrinsicContentSize", &invalidateIntrinsicContentSize)
        .method("sizeThatFits:", &sizeThatFits)
        .method("sizeToFit", &sizeToFit)
        .method("contentHuggingPriorityForAxis:", &hugging)
        .method("setContentHuggingPriority:forAxis:", &setHugging)
        .method("contentCompressionResistancePriorityForAxis:", &compression)
        .method("setContentCompressionResistancePriority:forAxis:", &setCompression)
        .method("systemLayoutSizeFittingSize:", &fittingSize)
        .method("systemLayoutSizeFittingSize:withHorizontalFittingPriority:verticalFittingPriority:",
                &fittingSizeWithPriorities)
    ).build();
});

}  // namespace
