/*
 * Drives gesture recognisers through their states and registers UIGestureRecognizer and its
 * long-press subclass with the runtime. recognize stores the new state and, for began, changed,
 * ended or cancelled, sends each live target its action with the recogniser as sender. longPress
 * plays a whole press on a view by moving its first enabled long-press recogniser to began and
 * then to ended.
 */
#include "UIGestureRecognizer.h"

#include "TargetAction.h"

using objc::ObjectRef;

Class UIGestureRecognizer::cls() { return objc::namedClass<"UIGestureRecognizer">(); }
Class UILongPressGestureRecognizer::cls() { return objc::namedClass<"UILongPressGestureRecognizer">(); }

namespace uikit {

void recognize(UIGestureRecognizer* recognizer, GestureRecognizerState state) {
    if (!recognizer || !recognizer->enabled) return;
    recognizer->state = state;
    // Possible and failed are stored but tell no target.
    if (state == kGesturePossible || state == kGestureFailed) return;
    // Keeps the recogniser alive while actions run, even if one of them detaches it.
    objc::Ref<UIGestureRecognizer> keep(recognizer);
    auto targets = recognizer->targets;  // an action may change the list
    for (auto& [weakTarget, action] : targets) {
        ObjectRef target = weakTarget.lock();
        // A target that has gone away is skipped, but its pair stays in the list.
        if (!target) continue;
        sendAction(target, action, recognizer);
    }
    // A finished gesture is ready for the next one.
    if (state == kGestureEnded || state == kGestureCancelled) recognizer->state = kGesturePossible;
}

bool longPress(UIView* view) {
    if (!view) return false;
    // Iterates a copy of the view's list, so an action that adds or removes recognisers does not
    // disturb the loop.
    for (auto& item : std::vector<objc::ObjectRef>(view->gestureRecognizers())) {
        auto* recognizer = objc::as<UILongPressGestureRecognizer>(item.get());
        // Disabled recognisers and other kinds are passed over, so a later enabled long-press
        // recogniser can still take the press.
        if (!recognizer || !recognizer->enabled) continue;
        recognize(recognizer, kGestureBegan);
        recognize(recognizer, kGestureEnded);
        return true;
    }
    return false;
}

}  // namespace uikit

namespace {

ObjectRef initWithTargetAction(id obj, SEL, id target, SEL action) {
    // A nil target or a null action adds nothing; the initialiser still returns the receiver.
    if (target && action) objc::self<UIGestureRecognizer>(obj).targets.emplace_back(target, action);
    return obj;
}
void addTargetAction(id obj, SEL, id target, SEL action) {
    if (target && action) objc::self<UIGestureRecognizer>(obj).targets.emplace_back(target, action);
}
long state(id obj, SEL) { return objc::self<UIGestureRecognizer>(obj).state; }
ObjectRef view(id obj, SEL) { return objc::self<UIGestureRecognizer>(obj).view.lock(); }
void setView(id obj, SEL, id view) { objc::self<UIGestureRecognizer>(obj).view = objc::WeakRef<UIView>(objc::as<UIView>(view)); }
bool isEnabled(id obj, SEL) { return objc::self<UIGestureRecognizer>(obj).enabled; }
void setEnabled(id obj, SEL, bool enabled) { objc::self<UIGestureRecognizer>(obj).enabled = enabled; }
double minimumPressDuration(id obj, SEL) {
    return objc::self<UILongPressGestureRecognizer>(obj).minimumPressDuration;
}
void setMinimumPressDuration(id obj, SEL, double seconds) {
    objc::self<UILongPressGestureRecognizer>(obj).minimumPressDuration = seconds;
}

objc::ClassRegistration recognizerClass("NSObject", [] {
    objc::ClassBuilder("UIGestureRecognizer", "NSObject")
        .instances<UIGestureRecognizer>()
        .method("initWithTarget:action:", &initWithTargetAction)
        .method("addTarget:action:", &addTargetAction)
        .method("state", &state)
        .method("view", &view)
        .method("setView:", &setView)
        .method("isEnabled", &isEnabled)
        .method("setEnabled:", &setEnabled)
        .build();
});

objc::ClassRegistration longPressClass("UIGestureRecognizer", [] {
    objc::ClassBuilder("UILongPressGestureRecognizer", "UIGestureRecognizer")
        .instances<UILongPressGestureRecognizer>()
        .method("minimumPressDuration", &minimumPressDuration)
        .method("setMinimumPressDuration:", &setMinimumPressDuration)
        .build();
});

}  // namespace
