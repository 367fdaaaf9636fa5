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
    view->frame = frame;
    return view;
}

namespace {

// Windows with views waiting for layout; touched on the main thread only.
std::vector<objc::WeakRef<UIView>>& pendingWindows() {
    static auto* windows = new std::vector<objc::WeakRef<UIView>>;
    return *windows;
}

void scheduleLayout(UIView* window) {
    static std::once_flag observing;
    std::call_once(observing, [] { platform::MainQueue::shared().addIdleObserver(&uikit::layoutPendingWindows); });
    auto& windows = pendingWindows();
    for (auto& w : windows)
        if (w.lock().get() == window) return;
    windows.emplace_back(window);
}

UIView* hostWindow(UIView* view) {
    if (auto* own = dynamic_cast<UIWindow*>(view)) return own;
    return view->window.lock().get();
}

bool usesConstraints(const UIView* view) {
    if (!view->translatesAutoresizingMaskIntoConstraints || !view->constraints.empty()) return true;
    return std::any_of(view->subviews.begin(), view->subviews.end(), [](auto& v) { return usesConstraints(v.get()); });
}

// The tree's engine, built when the tree first needs one, with what changed solved.
uikit::LayoutEngine* solvedEngine(UIView* root) {
    if (!root->engine) {
        if (!usesConstraints(root)) return nullptr;
        root->engine = std::make_unique<uikit::LayoutEngine>(root);
    }
    root->engine->solve();
    return root->engine.get();
}

bool anyNeedsLayout(const UIView* view) {
    if (view->needsLayout) return true;
    return std::any_of(view->subviews.begin(), view->subviews.end(), [](auto& v) { return anyNeedsLayout(v.get()); });
}

void layoutBelow(UIView* view) {
    objc::Ref<UIView> keep(view);
    if (view->needsLayout) {
        view->needsLayout = false;
        objc::send(view, SEL_("layoutSubviews"));
    }
    auto children = view->subviews;  // layoutSubviews may change the list
    for (auto& child : children) layoutBelow(child.get());
}

}  // namespace

namespace uikit {
void layoutPendingWindows() {
    auto windows = std::move(pendingWindows());
    pendingWindows().clear();
    for (auto& weak : windows)
        if (auto window = weak.lock()) window->layoutIfNeeded();
}
}  // namespace uikit

UIView* UIView::root() {
    UIView* top = this;
    while (auto up = top->superview.lock()) top = up.get();
    return top;
}

bool UIView::contains(const UIView* view) const {
    for (auto v = objc::Ref<UIView>(const_cast<UIView*>(view)); v; v = v->superview.lock())
        if (v.get() == this) return true;
    return false;
}

CGRect UIView::frameInRoot() {
    CGRect out = frame;
    for (auto up = superview.lock(); up; up = up->superview.lock()) {
        out.origin.x -= up->boundsOrigin.x;
        out.origin.y -= up->boundsOrigin.y;
        if (up->superview.lock()) {  // the root's own origin is outside its coordinates
            out.origin.x += up->frame.origin.x;
            out.origin.y += up->frame.origin.y;
        }
    }
    return out;
}

void UIView::addSubview(UIView* view) {
    if (!view || view == this || view->contains(this)) return;
    objc::Ref<UIView> keep(view);
    view->removeFromSuperview();
    subviews.push_back(keep);
    view->superview = this;
    view->engine.reset();  // its tree joins this one
    invalidateLayoutEngine();
    view->needsLayout = true;
    setNeedsLayout();
    auto* ownWindow = dynamic_cast<UIWindow*>(this);
    view->moveToWindow(ownWindow ? ownWindow : window.lock().get());
}

void UIView::removeFromSuperview() {
    objc::Ref<UIView> keep(this);  // the superview may hold the last reference
    if (auto parent = superview.lock()) {
        parent->invalidateLayoutEngine();
        // Constraints between the leaving tree and the rest leave with it.
        for (auto a = parent; a; a = a->superview.lock()) {
            auto installed = a->constraints;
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
        std::erase_if(parent->subviews, [&](auto& v) { return v.get() == this; });
        parent->setNeedsLayout();
    }
    superview = objc::WeakRef<UIView>();
    moveToWindow(nullptr);
}

void UIView::moveToWindow(UIWindow* newWindow) {
    if (window.lock().get() == newWindow) return;
    window = newWindow;
    objc::send(this, SEL_("didMoveToWindow"));
    auto children = subviews;  // a callback may change the list
    for (auto& child : children) child->moveToWindow(newWindow);
}

void UIView::setFrame(CGRect newFrame) {
    if (newFrame == frame) return;
    CGRect old = frame;
    frame = newFrame;
    if (!(old.size == newFrame.size)) {
        resizeSubviews(old.size);
        setNeedsLayout();
    }
    if (translatesAutoresizingMaskIntoConstraints || !superview.lock()) {
        if (auto* engine = root()->engine.get()) {
            engine->frameChanged(this);
            if (auto* w = hostWindow(this)) scheduleLayout(w);
        }
    }
}

// Each subview that translates its autoresizing mask follows the new size, its
// flexible parts sharing the change in proportion to their sizes.
void UIView::resizeSubviews(CGSize oldSize) {
    auto children = subviews;
    for (auto& child : children) {
        unsigned long mask = child->autoresizingMask;
        if (!child->translatesAutoresizingMaskIntoConstraints || mask == 0) continue;
        auto follow = [](double start, double size, double oldSuper, double newSuper, bool a, bool b, bool c) {
            double end = oldSuper - start - size;
            double parts[3] = {a ? start : 0, b ? size : 0, c ? end : 0};
            int flexible = int(a) + int(b) + int(c);
            double total = parts[0] + parts[1] + parts[2];
            double delta = newSuper - oldSuper;
            auto share = [&](bool flex, double part) {
                if (!flex) return 0.0;
                return delta * (std::abs(total) > 1e-9 ? part / total : 1.0 / flexible);
            };
            return std::pair(start + share(a, parts[0]), size + share(b, parts[1]));
        };
        CGRect f = child->frame;
        auto [x, w] = follow(f.origin.x, f.size.width, oldSize.width, frame.size.width, mask & uikit::kFlexibleLeftMargin,
                             mask & uikit::kFlexibleWidth, mask & uikit::kFlexibleRightMargin);
        auto [y, h] = follow(f.origin.y, f.size.height, oldSize.height, frame.size.height,
                             mask & uikit::kFlexibleTopMargin, mask & uikit::kFlexibleHeight,
                             mask & uikit::kFlexibleBottomMargin);
        objc::send(child.get(), SEL_("setFrame:"), CGRectMake(x, y, w, h));
    }
}

UIEdgeInsets UIView::layoutMargins() const {
    if (explicitLayoutMargins) return *explicitLayoutMargins;
    if (isViewControllerRoot) {
        CGFloat side = platform::Device::shared().idiom == platform::Device::Idiom::Pad ? 20 : 16;
        return {0, side, 0, side};
    }
    return uikit::kDefaultLayoutMargins;
}

void UIView::setLayoutMargins(UIEdgeInsets margins) {
    explicitLayoutMargins = margins;
    if (marginsGuide) invalidateLayoutEngine();
}

UILayoutGuide* UIView::layoutMarginsGuide() {
    if (!marginsGuide) {
        marginsGuide = UILayoutGuide::make(this, UILayoutGuide::Kind::Margins);
        invalidateLayoutEngine();
    }
    return marginsGuide.get();
}

UILayoutGuide* UIView::safeAreaLayoutGuide() {
    if (!safeAreaGuide) {
        safeAreaGuide = UILayoutGuide::make(this, UILayoutGuide::Kind::SafeArea);
        invalidateLayoutEngine();
    }
    return safeAreaGuide.get();
}

void UIView::setNeedsLayout() {
    needsLayout = true;
    if (auto* w = hostWindow(this)) scheduleLayout(w);
}

void UIView::scheduleLayoutPass() {
    if (auto* w = hostWindow(root())) scheduleLayout(w);
}

void UIView::layoutIfNeeded() {
    objc::Ref<UIView> keep(this);
    // A layoutSubviews may change what the engine solves (a label learning its
    // width); a few rounds settle it, as on a device.
    for (int round = 0; round < 4; ++round) {
        solvedEngine(root());
        if (!anyNeedsLayout(this)) return;
        layoutBelow(this);
    }
}

void UIView::applySolvedFrames() {
    if (!solvedEngine(root())) return;
    auto children = subviews;
    for (auto& child : children) {
        auto* engine = root()->engine.get();
        if (!engine || child->translatesAutoresizingMaskIntoConstraints || !engine->includes(child.get())) continue;
        CGRect solved = engine->solvedFrame(child.get());
        if (solved != child->frame) objc::send(child.get(), SEL_("setFrame:"), solved);
    }
}

void UIView::invalidateLayoutEngine() {
    UIView* top = root();
    top->engine.reset();
    if (auto* w = hostWindow(top)) scheduleLayout(w);
}

void UIView::invalidateIntrinsicContentSize() {
    UIView* top = root();
    if (top->engine) top->engine->intrinsicSizeChanged(this);
    if (auto* w = hostWindow(top)) scheduleLayout(w);
}

CGSize UIView::systemLayoutSizeFitting(CGSize target, double horizontalPriority, double verticalPriority) {
    objc::Ref<UIView> keep(this);
    {
        uikit::LayoutEngine fitting(this, uikit::LayoutEngine::Fitting{target, horizontalPriority, verticalPriority});
        fitting.solve();
    }
    CGSize size{layoutVars.width.value(), layoutVars.height.value()};
    // The fitting engine wrote into unknowns this tree's own engine also holds.
    if (auto* engine = root()->engine.get()) engine->refreshValues();
    return size;
}

namespace {

ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    objc::self<UIView>(obj).frame = frame;
    return obj;
}
CGRect frame(id obj, SEL) { return objc::self<UIView>(obj).frame; }
void setFrame(id obj, SEL, CGRect f) { objc::self<UIView>(obj).setFrame(f); }
CGRect bounds(id obj, SEL) { return objc::self<UIView>(obj).bounds(); }
// A new size keeps the centre, as on a device.
void setBounds(id obj, SEL, CGRect b) {
    auto& v = objc::self<UIView>(obj);
    v.boundsOrigin = b.origin;
    CGPoint c{CGRectGetMidX(v.frame), CGRectGetMidY(v.frame)};
    v.setFrame(CGRectMake(c.x - b.size.width / 2, c.y - b.size.height / 2, b.size.width, b.size.height));
}
CGPoint center(id obj, SEL) { return {CGRectGetMidX(objc::self<UIView>(obj).frame), CGRectGetMidY(objc::self<UIView>(obj).frame)}; }
void setCenter(id obj, SEL, CGPoint c) {
    CGSize s = objc::self<UIView>(obj).frame.size;
    objc::self<UIView>(obj).setFrame(CGRectMake(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height));
}
bool isHidden(id obj, SEL) { return objc::self<UIView>(obj).hidden; }
void setHidden(id obj, SEL, bool h) { objc::self<UIView>(obj).hidden = h; }
bool isOpaque(id obj, SEL) { return objc::self<UIView>(obj).opaque; }
void setOpaque(id obj, SEL, bool on) { objc::self<UIView>(obj).opaque = on; }
bool clipsToBounds(id obj, SEL) { return objc::self<UIView>(obj).clipsToBounds; }
void setClipsToBounds(id obj, SEL, bool on) { objc::self<UIView>(obj).clipsToBounds = on; }
bool isUserInteractionEnabled(id obj, SEL) { return objc::self<UIView>(obj).userInteractionEnabled; }
void setUserInteractionEnabled(id obj, SEL, bool on) { objc::self<UIView>(obj).userInteractionEnabled = on; }
ObjectRef backgroundColor(id obj, SEL) { return objc::self<UIView>(obj).backgroundColor; }
void setBackgroundColor(id obj, SEL, id color) { objc::self<UIView>(obj).backgroundColor = color; }
void addSubview(id obj, SEL, id view) {
    if (auto* v = objc::as<UIView>(view)) objc::self<UIView>(obj).addSubview(v);
}
void insertSubviewAtIndex(id obj, SEL, id view, long index) {
    auto* v = objc::as<UIView>(view);
    auto& parent = objc::self<UIView>(obj);
    if (!v) return;
    parent.addSubview(v);
    if (v->superview.lock().get() != &parent) return;
    auto& list = parent.subviews;
    auto at = std::clamp<long>(index, 0, static_cast<long>(list.size()) - 1);
    std::rotate(list.begin() + at, list.end() - 1, list.end());
}
void removeFromSuperview(id obj, SEL) { objc::self<UIView>(obj).removeFromSuperview(); }
ObjectRef subviews(id obj, SEL) {
    std::vector<ObjectRef> items(objc::self<UIView>(obj).subviews.begin(), objc::self<UIView>(obj).subviews.end());
    return NSArray::make(std::move(items));
}
ObjectRef superview(id obj, SEL) { return objc::self<UIView>(obj).superview.lock(); }
ObjectRef window(id obj, SEL) { return objc::self<UIView>(obj).window.lock(); }
void didMoveToWindow(id, SEL) {}
void addGestureRecognizer(id obj, SEL, id recognizer) {
    if (!recognizer) return;
    objc::self<UIView>(obj).gestureRecognizers.emplace_back(recognizer);
    objc::send(recognizer, SEL_("setView:"), obj);
}

bool translates(id obj, SEL) { return objc::self<UIView>(obj).translatesAutoresizingMaskIntoConstraints; }
void setTranslates(id obj, SEL, bool on) {
    if (objc::self<UIView>(obj).translatesAutoresizingMaskIntoConstraints == on) return;
    objc::self<UIView>(obj).translatesAutoresizingMaskIntoConstraints = on;
    objc::self<UIView>(obj).invalidateLayoutEngine();
}
unsigned long autoresizingMask(id obj, SEL) { return objc::self<UIView>(obj).autoresizingMask; }
void setAutoresizingMask(id obj, SEL, unsigned long mask) {
    objc::self<UIView>(obj).autoresizingMask = mask;
    if (objc::self<UIView>(obj).translatesAutoresizingMaskIntoConstraints) objc::self<UIView>(obj).invalidateLayoutEngine();
}
ObjectRef layoutMarginsGuide(id obj, SEL) { return objc::self<UIView>(obj).layoutMarginsGuide(); }
ObjectRef safeAreaLayoutGuide(id obj, SEL) { return objc::self<UIView>(obj).safeAreaLayoutGuide(); }
void addLayoutGuide(id obj, SEL, id g) {
    auto* guide = objc::as<UILayoutGuide>(g);
    if (!guide) return;
    guide->owningView = &objc::self<UIView>(obj);
    objc::self<UIView>(obj).layoutGuides.emplace_back(guide);
    objc::self<UIView>(obj).invalidateLayoutEngine();
}
ObjectRef constraintsOf(id obj, SEL) {
    std::vector<ObjectRef> items(objc::self<UIView>(obj).constraints.begin(), objc::self<UIView>(obj).constraints.end());
    return NSArray::make(std::move(items));
}
void addConstraint(id, SEL, id c) {
    if (auto* constraint = objc::as<NSLayoutConstraint>(c)) constraint->setActive(true);
}
void removeConstraint(id, SEL, id c) {
    if (auto* constraint = objc::as<NSLayoutConstraint>(c)) constraint->setActive(false);
}

void setNeedsLayout(id obj, SEL) { objc::self<UIView>(obj).setNeedsLayout(); }
void layoutIfNeeded(id obj, SEL) { objc::self<UIView>(obj).layoutIfNeeded(); }
void layoutSubviews(id obj, SEL) { objc::self<UIView>(obj).applySolvedFrames(); }
CGSize intrinsicContentSize(id, SEL) { return {uikit::kNoIntrinsicMetric, uikit::kNoIntrinsicMetric}; }
void invalidateIntrinsicContentSize(id obj, SEL) { objc::self<UIView>(obj).invalidateIntrinsicContentSize(); }
CGSize sizeThatFits(id obj, SEL, CGSize) { return objc::self<UIView>(obj).frame.size; }
void sizeToFit(id obj, SEL) {
    auto& v = objc::self<UIView>(obj);
    CGSize size = objc::send<CGSize>(obj, SEL_("sizeThatFits:"), v.frame.size);
    objc::send(obj, SEL_("setFrame:"), CGRect{v.frame.origin, size});
}

double priorityFor(const double (&byAxis)[2], long axis) { return byAxis[axis == 1 ? 1 : 0]; }
double hugging(id obj, SEL, long axis) { return priorityFor(objc::self<UIView>(obj).huggingPriority, axis); }
double compression(id obj, SEL, long axis) { return priorityFor(objc::self<UIView>(obj).compressionPriority, axis); }
void setPriority(id obj, double (&byAxis)[2], double p, long axis) {
    double& slot = byAxis[axis == 1 ? 1 : 0];
    if (slot == p) return;
    slot = p;
    objc::self<UIView>(obj).invalidateLayoutEngine();
}
void setHugging(id obj, SEL, double p, long axis) { setPriority(obj, objc::self<UIView>(obj).huggingPriority, p, axis); }
void setCompression(id obj, SEL, double p, long axis) { setPriority(obj, objc::self<UIView>(obj).compressionPriority, p, axis); }

CGSize fittingSize(id obj, SEL, CGSize target) {
    return objc::self<UIView>(obj).systemLayoutSizeFitting(target, uikit::kPriorityFittingSizeLevel, uikit::kPriorityFittingSizeLevel);
}
CGSize fittingSizeWithPriorities(id obj, SEL, CGSize target, double horizontal, double vertical) {
    return objc::self<UIView>(obj).systemLayoutSizeFitting(target, horizontal, vertical);
}

objc::ClassRegistration viewClass("NSObject", [] {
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
