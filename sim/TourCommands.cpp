// The feature tour: `open tour` shows it as the settings page will, pushed on
// a navigation controller presented over the host; `screen` then adds its
// spinner (also when stopped), its page label (also when not shown yet) and
// the picture address of the page on screen.

#include "AppScreens.h"
#include "Commands.h"
#include "Screen.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UIWindow.h"

namespace sim {
namespace {

using objc::ObjectRef;

void openTour(Session& session, const Args& args) {
    openOverStandInSettings(session, args, "BoardViewController", "tour", &objc::makeObject);
}

std::string quoted(id label) {
    auto* l = objc::as<UILabel>(label);
    return l && !l->text.empty() ? "\"" + l->text + "\"" : "none";
}

// The tour on the top screen, when it is there.
UIViewController* shownTour() {
    UIViewController* top = touchableScreen();
    if (!top) return nullptr;
    auto* navigation = objc::as<UINavigationController>(top);
    UIViewController* shown = navigation ? navigation->top() : top;
    Class board = objc_getClass("BoardViewController");
    return board && shown && object_getClass(shown) == board ? shown : nullptr;
}

struct TourScreenPart : ScreenPart {
    TourScreenPart() { registerScreenPart(this); }
    // Inside the screens it belongs to, below what is presented over the window.
    int layer() const override { return 10; }

    // The screen's own lines show the labels; these add what they leave out.
    void describe(std::vector<std::string>& lines) override {
        UIViewController* tour = shownTour();
        if (!tour) return;
        ObjectRef pager = objc::send<ObjectRef>(tour, SEL_("pageViewController"));
        ObjectRef spinner = objc::send<ObjectRef>(pager, SEL_("indicator"));
        ObjectRef label = objc::send<ObjectRef>(pager, SEL_("pageTextLabel"));
        bool labelShown = objc::as<UIView>(label.get())->superview() != nullptr;
        lines.push_back(std::string("tour: spinner ") +
                        (objc::as<UIActivityIndicatorView>(spinner.get())->animating ? "turning" : "stopped") +
                        ", page label " + (labelShown ? quoted(label) : std::string("not shown")));
        ObjectRef shown = objc::send<ObjectRef>(pager, SEL_("viewControllers"));
        auto* list = objc::as<NSArray>(shown.get());
        if (!list || list->items.empty()) return;
        ObjectRef address = objc::send<ObjectRef>(objc::send<ObjectRef>(list->items.front(), SEL_("displayImageView")),
                                                  SEL_("lastURLUsedToLoadImage"));
        std::string text = objc::textOf(address);
        lines.push_back("  page picture: " + (text.empty() ? std::string("none") : "\"" + text + "\""));
    }
} tourScreenPart;

CommandRegistration openTourCommand("open tour", "",
                                    "shows the feature tour, pushed on a navigation controller presented over the app",
                                    &openTour);

}  // namespace
}  // namespace sim
