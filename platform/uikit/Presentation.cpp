/*
 * Presents and dismisses modal view controllers. present links the context and the new controller
 * through the context's presented and the new one's presenting, then adds its view to the
 * context's window. It sends the will-callbacks at once and the did-callbacks later on the main
 * queue. dismiss unlinks the whole chain above its target, top first, and schedules did-disappear
 * and view removal the same way. Both work on the receiver's presentationContext, so the links
 * live on the context, which need not be the receiver.
 */
#include "Presentation.h"

#include "UIKitError.h"
#include "UIWindow.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Transcript.h"

using objc::ObjectRef;
using objc::Ref;

namespace uikit {

namespace {

// Only a full-screen style takes the presenter off screen; the others leave it beneath.
bool coversPresenter(UIViewController* vc) {
    long style = objc::send<long>(vc, SEL_("modalPresentationStyle"));
    return style == kModalFullScreen || style == kModalCurrentContext;
}

bool isActive(UIViewController* vc) {
    // A controller is active when something presents it, it has a parent, or its view is in a
    // window; such a controller cannot be presented again.
    return vc->presenting.lock() || vc->parent.lock() || (vc->view && vc->view->window());
}

}  // namespace

void present(UIViewController* receiver, UIViewController* vc, bool animated, id completion) {
    if (!vc) throw UIKitException("Application tried to present a nil modal view controller on " + receiver->label());
    if (vc == receiver || isActive(vc))
        throw UIKitException("Application tried to present modally an active controller " + vc->label());
    UIViewController* context = receiver->presentationContext();
    // A context that is already presenting only logs a warning and returns, so the completion
    // never runs.
    if (context->presented) {
        platform::NSLog("Warning: Attempt to present " + vc->label() + " on " + receiver->label() +
                        " which is already presenting " + context->presented->label());
        return;
    }
    if (std::string problem = vc->presentationProblem(); !problem.empty()) throw UIKitException(problem);

    // These references keep both controllers alive until the queued did-callbacks have run.
    Ref<UIViewController> shown(vc);
    Ref<UIViewController> beneath(context);
    context->presented = shown;
    vc->presenting = context;
    platform::Transcript::shared().add("screen: presented " + vc->label() + " on " + receiver->label());
    vc->loadedView();
    if (context->view)
        if (auto window = context->view->window()) window->addSubview(vc->view.get());

    bool covers = coversPresenter(vc);
    willAppear(vc, animated);
    if (covers) willDisappear(context, animated);
    ObjectRef done(completion);
    platform::MainQueue::shared().async([shown, beneath, covers, animated, done] {
        didAppear(shown.get(), animated);
        if (covers) didDisappear(beneath.get(), animated);
        objc::callBlock<void>(done.get());
    });
}

void dismiss(UIViewController* receiver, bool animated, id completion) {
    UIViewController* context = receiver->presentationContext();
    Ref<UIViewController> target = context->presented;
    // When called on the presented controller itself, with nothing above it, the target is that
    // controller.
    if (!target && context->presenting.lock()) target = context;
    ObjectRef done(completion);
    Ref<UIViewController> presenter = target ? target->presenting.lock() : nullptr;
    // With nothing to dismiss, only the completion runs, later on the main queue.
    if (!presenter) {
        platform::MainQueue::shared().async([done] { objc::callBlock<void>(done.get()); });
        return;
    }

    // Top first: the last presented leaves first.
    std::vector<Ref<UIViewController>> chain;
    // Example: if A presents B and B presents C, dismissing through A's context targets B and
    // builds the chain [C, B].
    for (Ref<UIViewController> vc = target; vc; vc = vc->presented) chain.insert(chain.begin(), vc);
    presenter->presented = nullptr;
    for (auto& vc : chain) {
        vc->presented = nullptr;
        vc->presenting = objc::WeakRef<UIViewController>();
        platform::Transcript::shared().add("screen: dismissed " + vc->label());
    }

    // Whether the presenter reappears depends only on the target's style, not on the controllers
    // above it.
    bool covers = coversPresenter(target.get());
    for (auto& vc : chain) willDisappear(vc.get(), animated);
    if (covers) willAppear(presenter.get(), animated);
    platform::MainQueue::shared().async([chain, presenter, covers, animated, done] {
        for (auto& vc : chain) {
            didDisappear(vc.get(), animated);
            if (vc->view) vc->view->removeFromSuperview();
        }
        if (covers) didAppear(presenter.get(), animated);
        objc::callBlock<void>(done.get());
    });
}

UIViewController* presentedViewController(UIViewController* vc) { return vc->presentationContext()->presented.get(); }

Ref<UIViewController> presentingViewController(UIViewController* vc) {
    return vc->presentationContext()->presenting.lock();
}

}  // namespace uikit
