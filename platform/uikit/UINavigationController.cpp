/*
 * Keeps a stack of view controllers and makes only the top one's view a subview of the navigation
 * controller's view. push and pop change the stack and each child's parent link, then call showTop
 * and log to the transcript. Only while the navigation controller's view is in a window do they
 * also send the will-appear and will-disappear callbacks at once, and the did- callbacks later on
 * the main queue. removeChild drops a controller from anywhere in the stack and sends no
 * callbacks. The selectors registered at the end route into these methods, and tapBack goes
 * through the popViewControllerAnimated: message.
 */
#include "UINavigationController.h"

#include "Presentation.h"
#include "ScreenBounds.h"
#include "UIKitError.h"
#include "UIWindow.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;
using objc::Ref;

Class UINavigationController::cls() { return objc::namedClass<"UINavigationController">(); }

std::vector<Ref<UIViewController>> UINavigationController::visibleChildren() const {
    // Only the top controller counts as visible; the whole stack is still returned by
    // childControllers.
    if (stack.empty()) return {};
    return {stack.back()};
}

std::string UINavigationController::label() const {
    // With a title of its own or an empty stack it uses the base label; otherwise a top labelled
    // "Settings" gives "Settings in UINavigationController", or the subclass's name, since isa is
    // used.
    if (!title.empty() || stack.empty()) return UIViewController::label();
    return stack.back()->label() + " in " + class_getName(isa);
}

// Only the top controller's view lies in the navigation controller's view.
void UINavigationController::showTop() {
    // Before the view is loaded there is nothing to arrange; loadView adds the top's view later.
    if (!view) return;
    // Detaches the view of every other controller in the stack, so after a push the covered
    // controller's view leaves the hierarchy.
    for (auto& vc : stack)
        if (vc.get() != top() && vc->view) vc->view->removeFromSuperview();
    if (top()) view->addSubview(top()->loadedView());
}

void UINavigationController::push(UIViewController* vc, bool animated) {
    if (!vc) throw uikit::UIKitException("Application tried to push a nil view controller on " + label());
    if (objc::as<UINavigationController>(vc))
        throw uikit::UIKitException("Pushing a navigation controller is not supported");
    // These checks run before anything changes, so when one throws, the stack and the parent links
    // are left as they were.
    if (vc->parent.lock() || vc->presenting.lock() || (vc->view && vc->view->window()))
        throw uikit::UIKitException("Pushing a view controller that is already in use is not supported: " +
                                    vc->label());
    // Taken before the stack changes, so the callbacks depend on whether the navigation controller
    // was on screen when the push began.
    bool onScreen = view && view->window();
    // Strong references keep both controllers alive until the queued block has run, even if they
    // leave the stack in the meantime.
    Ref<UIViewController> previous = stack.empty() ? nullptr : stack.back();
    Ref<UIViewController> pushed(vc);
    stack.push_back(pushed);
    vc->parent = this;
    showTop();
    platform::Transcript::shared().add("screen: pushed " + vc->label());
    // Off screen, the push only changes the stack and the views, and no appearance callbacks are
    // sent.
    if (!onScreen) return;
    uikit::willDisappear(previous.get(), animated);
    uikit::willAppear(vc, animated);
    // The did- callbacks come on a later turn of the main queue, after the will- callbacks and the
    // view change.
    platform::MainQueue::shared().async([previous, pushed, animated] {
        uikit::didDisappear(previous.get(), animated);
        uikit::didAppear(pushed.get(), animated);
    });
}

Ref<UIViewController> UINavigationController::pop(bool animated) {
    // With the root alone, or an empty stack, nothing is popped, no callbacks are sent and nil is
    // answered.
    if (stack.size() < 2) return nullptr;
    bool onScreen = view && view->window();
    Ref<UIViewController> popped = stack.back();
    stack.pop_back();
    popped->parent = objc::WeakRef<UIViewController>();
    // Removed here because showTop only detaches the views of controllers that are still in the
    // stack.
    if (popped->view) popped->view->removeFromSuperview();
    showTop();
    platform::Transcript::shared().add("screen: popped " + popped->label());
    if (onScreen) {
        // Never nil here, because the stack held at least two controllers before the pop.
        Ref<UIViewController> uncovered = stack.back();
        uikit::willDisappear(popped.get(), animated);
        uikit::willAppear(uncovered.get(), animated);
        platform::MainQueue::shared().async([popped, uncovered, animated] {
            uikit::didDisappear(popped.get(), animated);
            uikit::didAppear(uncovered.get(), animated);
        });
    }
    return popped;
}

// Without transition callbacks, as UIKit's removeFromParentViewController does.
void UINavigationController::removeChild(UIViewController* child) {
    UIViewController::removeChild(child);
    // Must be checked before the erase, because top() changes afterwards.
    bool wasTop = child == top();
    // Removes every entry that holds the child; a controller that is not in the stack leaves the
    // stack unchanged.
    std::erase_if(stack, [&](auto& vc) { return vc.get() == child; });
    // Views of controllers below the top are already detached, since only the top's view is a
    // subview; showTop then adds the new top's view.
    if (wasTop && child->view) child->view->removeFromSuperview();
    showTop();
}

namespace uikit {

bool tapBack(UINavigationController* nav) {
    // The same guard as pop, so a stack holding only the root answers false without the message
    // being sent.
    if (!nav || nav->stack.size() < 2) return false;
    // The popped controller, or nil, is turned into the answer.
    return static_cast<bool>(objc::send<ObjectRef>(nav, SEL_("popViewControllerAnimated:"), true));
}

}  // namespace uikit

namespace {

ObjectRef initWithRootViewController(id obj, SEL, id root) {
    auto& nav = objc::self<UINavigationController>(obj);
    // The bar is made before the root is checked, so it exists even when the root is rejected.
    nav.navigationBar = objc::make<UINavigationBar>(UINavigationBar::cls());
    // A nil root, or an object that is not a view controller, leaves the stack empty.
    if (auto* vc = objc::as<UIViewController>(root)) {
        if (vc->parent.lock() || vc->presenting.lock())
            throw uikit::UIKitException("the root of a navigation controller cannot be in use elsewhere: " +
                                        vc->label());
        nav.stack.emplace_back(vc);
        vc->parent = &nav;
    }
    return obj;
}

ObjectRef init(id obj, SEL cmd) { return initWithRootViewController(obj, cmd, nullptr); }

void loadView(id obj, SEL) {
    auto& nav = objc::self<UINavigationController>(obj);
    nav.view = UIView::make(uikit::screenBounds());
    // Only the top controller's view is loaded here; the views of the others are not touched.
    if (nav.top()) nav.view->addSubview(nav.top()->loadedView());
}

void pushViewController(id obj, SEL, id vc, bool animated) {
    auto* pushed = objc::as<UIViewController>(vc);
    // nil is passed on to push, which raises its own exception; an object that is not a view
    // controller raises here.
    if (vc && !pushed) throw uikit::UIKitException("only a view controller can be pushed");
    objc::self<UINavigationController>(obj).push(pushed, animated);
}
ObjectRef popViewController(id obj, SEL, bool animated) {
    return objc::self<UINavigationController>(obj).pop(animated);
}

ObjectRef viewControllers(id obj, SEL) {
    // Copies the stack into an NSArray from bottom to top, with the root first.
    return NSArray::make(std::vector<ObjectRef>(objc::self<UINavigationController>(obj).stack.begin(),
                                                objc::self<UINavigationController>(obj).stack.end()));
}
ObjectRef topViewController(id obj, SEL) { return objc::self<UINavigationController>(obj).top(); }
// What shows: a controller presented over the navigation controller, else its top.
ObjectRef visibleViewController(id obj, SEL) {
    if (UIViewController* presented = uikit::presentedViewController(&objc::self<UINavigationController>(obj)))
        return presented;
    return objc::self<UINavigationController>(obj).top();
}
ObjectRef navigationBar(id obj, SEL) { return objc::self<UINavigationController>(obj).navigationBar; }

objc::ClassRegistration navigationControllerClass("UIViewController", [] {
    objc::ClassBuilder("UINavigationController", "UIViewController")
        .instances<UINavigationController>()
        .method("init", &init)
        .method("initWithRootViewController:", &initWithRootViewController)
        .method("loadView", &loadView)
        .method("pushViewController:animated:", &pushViewController)
        .method("popViewControllerAnimated:", &popViewController)
        .method("viewControllers", &viewControllers)
        .method("topViewController", &topViewController)
        .method("visibleViewController", &visibleViewController)
        .method("navigationBar", &navigationBar)
        .build();
});

}  // namespace
