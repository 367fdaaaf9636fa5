/*
 * Implements the ProgressHUD view class, which the runtime sees as a UIView subclass: its state
 * lives in C++ fields, and the free functions registered at the end adapt each selector to them.
 * Every visible change goes through changed(), which queues one describe() on the main queue and
 * writes a "screen:" line only while the HUD is in a window and the text differs from the last
 * one. hide() is final: after it, changed(), the button and hide itself do nothing.
 */
#include "ProgressHUD.h"

#include <cmath>

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/TargetAction.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIWindow.h"

using objc::ObjectRef;

Class ProgressHUD::cls() { return objc::namedClass<"ProgressHUD">(); }

objc::Ref<ProgressHUD> ProgressHUD::show(UIView* view) {
    // A nil view gives a nil HUD.
    if (!view) return nullptr;
    auto hud = objc::make<ProgressHUD>(cls());
    hud->setFrame(view->bounds());
    view->addSubview(hud.get());
    // Queues the first screen line; it is written only if the view is in a window by the time the
    // main queue runs it.
    hud->changed();
    return hud;
}

std::string ProgressHUD::describe(bool withProgress) const {
    std::string line = "HUD";
    if (!labelText.empty()) line += " \"" + labelText + "\"";
    switch (mode) {
        // Example: progress 0.456 shows as lround(45.6) = 46, giving "(progress 46%)".
        case hud::kModeDeterminate: {
            line += " (progress";
            // Appended piece by piece: building " " + text + "%" first trips GCC 12's
            // -Wrestrict false positive in optimised builds.
            if (withProgress) {
                line += ' ';
                line += std::to_string(static_cast<int>(std::lround(progress * 100)));
                line += '%';
            }
            line += ")";
            break;
        }
        // Names the image file when the custom view is an image view whose image has a source;
        // otherwise it is just "custom view".
        case hud::kModeCustomView: {
            std::string what = "custom view";
            if (auto* imageView = objc::as<UIImageView>(customView.get()))
                if (imageView->image && !imageView->image->source.empty())
                    what = std::filesystem::path(imageView->image->source).filename().string();
            line += " (" + what + ")";
            break;
        }
        // The spinner mode and any mode without its own case.
        default:
            line += " (spinner)";
    }
    if (buttonShown()) line += " [" + buttonTitle + "]";
    return line;
}

void ProgressHUD::changed() {
    // linePending_ coalesces changes: any number of them before the queued block runs yield one
    // describe, taken from the latest state.
    if (hiddenForGood || linePending_) return;
    linePending_ = true;
    // The strong reference keeps the HUD alive until the block runs, even if it was removed and
    // released meanwhile.
    platform::MainQueue::shared().async([self = objc::Ref<ProgressHUD>(this)] {
        self->linePending_ = false;
        if (self->hiddenForGood || !self->window()) return;
        // Without the percentage, so progress alone never adds lines; setProgress does not call
        // changed() either.
        std::string line = self->describe(false);
        if (line == self->lastLine_) return;
        self->lastLine_ = line;
        platform::Transcript::shared().add("screen: " + line);
    });
}

void ProgressHUD::setButtonAction(id target, SEL action) {
    if (hiddenForGood) return;
    buttonTarget_ = target;
    // A nil target also clears the action.
    buttonAction_ = target ? action : nullptr;
    changed();
}

void ProgressHUD::pressButton() {
    if (!buttonShown() || hiddenForGood) return;
    // Held in a local reference because the action may hide the HUD, which clears buttonTarget_
    // during the call.
    ObjectRef target = buttonTarget_;
    uikit::sendAction(target, buttonAction_, this);
}

void ProgressHUD::hide() {
    if (hiddenForGood) return;
    // removeFromSuperview can drop the last reference to this HUD; the local keeps it alive until
    // the end.
    objc::Ref<ProgressHUD> keep(this);
    // Read before removal, so a HUD never shown in a window hides without a line.
    bool wasShown = static_cast<bool>(window());
    hiddenForGood = true;
    buttonTarget_ = nullptr;
    removeFromSuperview();
    if (wasShown) platform::Transcript::shared().add("screen: HUD hidden");
}

namespace {

ObjectRef showHUDAddedTo(id, SEL, id view, bool) { return ProgressHUD::show(objc::as<UIView>(view)); }

void setMode(id obj, SEL, long mode) {
    // Out-of-range modes are ignored, leaving the current mode and adding no line.
    if (mode < hud::kModeSpinner || mode > hud::kModeCustomView) return;
    objc::self<ProgressHUD>(obj).mode = mode;
    objc::self<ProgressHUD>(obj).changed();
}
long mode(id obj, SEL) { return objc::self<ProgressHUD>(obj).mode; }

// A fraction outside 0 to 1, or not a number at all, shows as the nearest end.
void setProgress(id obj, SEL, double fraction) {
    // NaN and both infinities become 0; finite values are clamped, so 1.7 shows as 1 and -0.2 as
    // 0.
    float value = std::isfinite(fraction) ? static_cast<float>(fraction) : 0.0f;
    objc::self<ProgressHUD>(obj).progress = value < 0 ? 0 : value > 1 ? 1 : value;
}
double progress(id obj, SEL) { return objc::self<ProgressHUD>(obj).progress; }

void setLabelText(id obj, SEL, id text) {
    objc::self<ProgressHUD>(obj).labelText = objc::textOf(text);
    objc::self<ProgressHUD>(obj).changed();
}
ObjectRef labelText(id obj, SEL) { return objc::str(objc::self<ProgressHUD>(obj).labelText); }

void setButtonTitle(id obj, SEL, id title) {
    objc::self<ProgressHUD>(obj).buttonTitle = objc::textOf(title);
    objc::self<ProgressHUD>(obj).changed();
}
ObjectRef buttonTitle(id obj, SEL) { return objc::str(objc::self<ProgressHUD>(obj).buttonTitle); }
void addButtonTargetAction(id obj, SEL, id target, SEL action) { objc::self<ProgressHUD>(obj).setButtonAction(target, action); }
bool isButtonShown(id obj, SEL) { return objc::self<ProgressHUD>(obj).buttonShown(); }

void setCustomView(id obj, SEL, id view) {
    objc::self<ProgressHUD>(obj).customView = objc::as<UIView>(view);
    objc::self<ProgressHUD>(obj).changed();
}
ObjectRef customView(id obj, SEL) { return objc::self<ProgressHUD>(obj).customView; }

void setMinSize(id obj, SEL, CGSize size) { objc::self<ProgressHUD>(obj).minSize = size; }
CGSize minSize(id obj, SEL) { return objc::self<ProgressHUD>(obj).minSize; }
void setPanelColor(id obj, SEL, id color) { objc::self<ProgressHUD>(obj).panelColor = objc::as<UIColor>(color); }
ObjectRef panelColor(id obj, SEL) { return objc::self<ProgressHUD>(obj).panelColor; }
void setContentColor(id obj, SEL, id color) { objc::self<ProgressHUD>(obj).contentColor = objc::as<UIColor>(color); }
ObjectRef contentColor(id obj, SEL) { return objc::self<ProgressHUD>(obj).contentColor; }

void hideAnimated(id obj, SEL, bool) { objc::self<ProgressHUD>(obj).hide(); }
void hideAnimatedAfterDelay(id obj, SEL, bool, double delay) {
    // The reference keeps the HUD alive through the delay; if it was hidden before then, hide()
    // returns at once.
    platform::MainQueue::shared().after(delay, [indicator = objc::Ref<ProgressHUD>(&objc::self<ProgressHUD>(obj))] { indicator->hide(); });
}

objc::ClassRegistration hudClass("UIView", [] {
    objc::ClassBuilder("ProgressHUD", "UIView")
        .instances<ProgressHUD>()
        .classMethod("showHUDAddedTo:animated:", &showHUDAddedTo)
        .method("setMode:", &setMode)
        .method("mode", &mode)
        .method("setProgress:", &setProgress)
        .method("progress", &progress)
        .method("setLabelText:", &setLabelText)
        .method("labelText", &labelText)
        .method("setButtonTitle:", &setButtonTitle)
        .method("buttonTitle", &buttonTitle)
        .method("addButtonTarget:action:", &addButtonTargetAction)
        .method("isButtonShown", &isButtonShown)
        .method("setCustomView:", &setCustomView)
        .method("customView", &customView)
        .method("setMinSize:", &setMinSize)
        .method("minSize", &minSize)
        .method("setPanelColor:", &setPanelColor)
        .method("panelColor", &panelColor)
        .method("setContentColor:", &setContentColor)
        .method("contentColor", &contentColor)
        .method("hideAnimated:", &hideAnimated)
        .method("hideAnimated:afterDelay:", &hideAnimatedAfterDelay)
        .build();
});

}  // namespace
