// The windows' screens: each window's root (tab bar, navigation stacks, plain
// screens), then each presented screen, alert and action sheet, in the order
// they are drawn; a window above another is headed by its level. A touch finds
// an alert's actions, a navigation bar's items and back button, a tab bar's
// tabs, and the buttons on the screen itself.

#include "CoverScreen.h"
#include "Screen.h"
#include "ScreenContents.h"
#include "UIKitScreen.h"
#include "platform/foundation/NSString.h"
#include "platform/hud/ProgressHUD.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace sim {

namespace {

// Falls back to the runtime class name when the title is empty. Tab labels, back titles, screen
// lines and touchIn's tab matching all go through this, so an untitled tab is touched by its class
// name.
std::string titleOf(UIViewController* vc) {
    return vc->title.empty() ? std::string(class_getName(object_getClass(vc))) : vc->title;
}

// Asks the screen for navigationItem by message. Callers dereference the result without a check,
// so every screen on top of a navigation stack must answer with a UINavigationItem.
UINavigationItem* itemOf(UIViewController* vc) {
    objc::ObjectRef item = objc::send<objc::ObjectRef>(vc, SEL_("navigationItem"));
    return objc::as<UINavigationItem>(item.get());
}

// 195, 0.5: no trailing zeros.
std::string number(double v) {
    // std::to_string always gives six decimals. So 195 becomes "195.000000", then "195." after the
    // zeros go, then "195" after the point goes; 0.5 gives "0.5". Anything finer than a millionth
    // is rounded away: 0.1234567 prints as "0.123457".
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Only called when the alert has a popover. An anchored popover with no source view is read as
// anchored to a bar button item. The arrow directions print as the raw integer mask.
std::string describePopover(UIAlertController* alert) {
    UIPopoverPresentationController* popover = alert->popover();
    if (!popover->hasAnchor()) return "popover: no anchor";
    const CGRect& r = popover->sourceRect;
    std::string from = !popover->sourceView ? "a bar button item"
                       : popover->sourceView.get() == alert->view.get()
                           ? "its own view"
                           : std::string("a ") + class_getName(object_getClass(popover->sourceView.get()));
    return "popover: from " + from + " at {" + number(r.origin.x) + ", " + number(r.origin.y) + ", " +
           number(r.size.width) + ", " + number(r.size.height) + "}, arrows " +
           std::to_string(popover->permittedArrowDirections);
}

// Checks in a fixed order: tab bar, navigation controller, alert, and otherwise a plain screen.
// Each depth indents two spaces, and each container recurses only into the one child that shows.
void describe(UIViewController* vc, std::vector<std::string>& out, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (auto* tabs = objc::as<UITabBarController>(vc)) {
        std::string items;
        for (auto& item : tabs->viewControllers) {
            if (!items.empty()) items += " | ";
            // The selected tab is marked with " *", and only that tab's screen is described below
            // the tab bar line.
            items += titleOf(item.get()) + (item == tabs->selected ? " *" : "");
        }
        out.push_back(indent + "tab bar: " + (items.empty() ? "no tabs" : items));
        if (tabs->selected) describe(tabs->selected.get(), out, depth + 1);
        return;
    }
    if (auto* nav = objc::as<UINavigationController>(vc)) {
        UIViewController* top = nav->top();
        if (!top) {
            out.push_back(indent + "navigation bar: empty");
            return;
        }
        std::string bar = indent + "navigation bar: " + itemOf(top)->shownTitle();
        std::vector<std::string> extras;
        // The back label is the title of the screen just under the top one: for a stack [A, B, C]
        // it reads "back: " plus titleOf(B).
        if (nav->stack.size() > 1) extras.push_back("back: " + titleOf(nav->stack[nav->stack.size() - 2].get()));
        if (auto& left = itemOf(top)->leftBarButtonItem) extras.push_back("left: " + left->shownTitle());
        if (auto& right = itemOf(top)->rightBarButtonItem) extras.push_back("right: " + right->shownTitle());
        // The first extra opens with " (" and each later one follows ", ". The closing parenthesis
        // is added only when there is at least one extra, giving for example "navigation bar:
        // Inbox (back: Home, right: Edit)".
        for (std::size_t i = 0; i < extras.size(); ++i) bar += (i ? ", " : " (") + extras[i];
        out.push_back(bar + (extras.empty() ? "" : ")"));
        if (nav->navigationBar && nav->navigationBar->tintColor) {
            // A dynamic colour shows as the current appearance draws it.
            objc::Ref<UIColor> resolved =
                UIColor::resolvedIn(nav->navigationBar->tintColor.get(), nav->navigationBar.get());
            const UIColor& c = *resolved;
            out.push_back(indent + "  tint: red " + number(c.red) + ", green " + number(c.green) + ", blue " +
                          number(c.blue) + ", alpha " + number(c.alpha));
        }
        // Screens lower in the stack are not described; only the top one is.
        describe(top, out, depth + 1);
        return;
    }
    if (auto* alert = objc::as<UIAlertController>(vc)) {
        std::string kind = alert->preferredStyle == uikit::kAlertStyleActionSheet ? "action sheet" : "alert";
        out.push_back(indent + kind + ": " +
                      (alert->alertTitle ? "\"" + oneLine(*alert->alertTitle) + "\"" : "no title"));
        if (alert->message) out.push_back(indent + "  message: \"" + oneLine(*alert->message) + "\"");
        std::string actions;
        for (auto& action : alert->actions) {
            if (!actions.empty()) actions += " | ";
            // An action with no title adds an empty entry between the separators, so the count of
            // entries still matches the count of actions.
            actions += action->title.value_or("");
            if (action->style == uikit::kAlertActionCancel) actions += " (cancel)";
            if (action->style == uikit::kAlertActionDestructive) actions += " (destructive)";
            if (!action->enabled) actions += " (disabled)";
        }
        out.push_back(indent + "  actions: " + (actions.empty() ? "none" : actions));
        if (alert->popover()) out.push_back(indent + "  " + describePopover(alert));
        return;
    }
    // A screen without a title shows its class name twice, once from titleOf and once in
    // parentheses.
    out.push_back(indent + "screen: " + titleOf(vc) + " (" + class_getName(object_getClass(vc)) + ")");
    describeCover(vc, indent, out);
    describeContents(vc, out, depth + 1);
}

}  // namespace

void describeScreenOf(UIViewController* vc, std::vector<std::string>& out, int depth) { describe(vc, out, depth); }

// Looks in the same order as describe and hands back a closure instead of touching at once. Each
// closure holds strong references, so the alert, tabs, bar item or button stay alive until the
// touch runs. An empty function means nothing titled that way can be touched.
std::function<void()> touchIn(UIViewController* vc, const std::string& title) {
    if (auto* alert = objc::as<UIAlertController>(vc)) {
        for (auto& action : alert->actions) {
            // The action's title is optional, so an untitled action never matches. A disabled
            // action that matches is skipped, and an alert never falls through to the buttons in
            // its view.
            if (action->title == title && action->enabled) {
                objc::Ref<UIAlertController> heldAlert(alert);
                objc::Ref<UIAlertAction> heldAction(action);
                return [heldAlert, heldAction] { uikit::tapAlertAction(heldAlert.get(), heldAction.get()); };
            }
        }
        return {};
    }
    if (auto* tabs = objc::as<UITabBarController>(vc)) {
        for (auto& item : tabs->viewControllers) {
            if (titleOf(item.get()) == title) {
                objc::Ref<UITabBarController> heldTabs(tabs);
                objc::Ref<UIViewController> heldItem(item);
                return [heldTabs, heldItem] { heldTabs->select(heldItem.get()); };
            }
        }
        // Tab titles win over anything with the same title inside the selected tab.
        return tabs->selected ? touchIn(tabs->selected.get(), title) : std::function<void()>();
    }
    if (auto* nav = objc::as<UINavigationController>(vc)) {
        UIViewController* top = nav->top();
        if (!top) return {};
        // The left item is tried before the right. Next comes the literal "Back", which touches
        // the back button whatever title it shows, and only then does the search move into the top
        // screen.
        for (auto* item : {itemOf(top)->leftBarButtonItem.get(), itemOf(top)->rightBarButtonItem.get()}) {
            if (item && item->shownTitle() == title) {
                objc::Ref<UIBarButtonItem> held(item);
                return [held] { uikit::tapBarButtonItem(held.get()); };
            }
        }
        if (title == "Back" && nav->stack.size() > 1) {
            objc::Ref<UINavigationController> held(nav);
            return [held] { uikit::tapBack(held.get()); };
        }
        return touchIn(top, title);
    }
    if (UIButton* button = buttonTitled(vc, title)) {
        objc::Ref<UIButton> held(button);
        return [held] { held->userTap(); };
    }
    return {};
}

// Lists titles in the same order touchIn tries them, so when two things share a title, touchIn
// takes the first one listed. For alerts, only enabled, titled actions are listed, the ones
// touchIn can hit.
std::vector<std::string> touchableTitlesIn(UIViewController* vc) {
    std::vector<std::string> titles;
    if (auto* alert = objc::as<UIAlertController>(vc)) {
        for (auto& action : alert->actions)
            if (action->enabled && action->title) titles.push_back(*action->title);
        return titles;
    }
    if (auto* tabs = objc::as<UITabBarController>(vc)) {
        for (auto& item : tabs->viewControllers) titles.push_back(titleOf(item.get()));
        if (tabs->selected)
            for (std::string& title : touchableTitlesIn(tabs->selected.get())) titles.push_back(std::move(title));
        return titles;
    }
    if (auto* nav = objc::as<UINavigationController>(vc)) {
        UIViewController* top = nav->top();
        if (!top) return titles;
        for (auto* item : {itemOf(top)->leftBarButtonItem.get(), itemOf(top)->rightBarButtonItem.get()})
            if (item) titles.push_back(item->shownTitle());
        for (std::string& title : touchableTitlesIn(top)) titles.push_back(std::move(title));
        return titles;
    }
    return buttonTitles(vc);
}

namespace {

// "UIView; frame = (0 0; 390 844)", as recursiveDescription gives it (without addresses).
void describeView(UIView* view, std::vector<std::string>& out, int depth) {
    std::string line;
    for (int i = 0; i < depth; ++i) line += "   | ";
    line += class_getName(object_getClass(view));
    if (auto text = objc::sendIfAnswered<objc::ObjectRef>(view, SEL_("text")); text && *text)
        line += "; text = \"" + oneLine(objc::textOf(text->get())) + "\"";
    CGRect f = view->frameInRoot();
    line += "; frame = (" + number(f.origin.x) + " " + number(f.origin.y) + "; " + number(f.size.width) + " " +
            number(f.size.height) + ")";
    if (view->isHidden()) line += "; hidden = YES";
    out.push_back(line);
    auto children = view->subviews();
    for (auto& child : children) describeView(child.get(), out, depth + 1);
}

// The lowest layer, beneath the tables at layer 1 and the tour at layer 10. The static instance
// registers itself during static initialisation.
struct UIKitScreenPart : ScreenPart {
    UIKitScreenPart() { registerScreenPart(this); }
    int layer() const override { return 0; }

    // In the order drawn: each window's root, what is presented over it and HUDs where they lie.
    void describe(std::vector<std::string>& lines) override {
        auto items = drawn();
        if (items.empty()) {
            lines.push_back("no window");
            return;
        }
        UIWindow* window = nullptr;
        for (const Drawn& item : items) {
            // A window header is printed only when the window changes after the first item, so the
            // first window drawn never gets one. The header carries the level of the new window.
            bool newWindow = item.window != window;
            if (newWindow && window) lines.push_back("window: level " + number(item.window->windowLevel));
            window = item.window;
            if (item.hud) {
                lines.push_back(item.hud->describe(true));
            } else if (item.screen == window->rootViewController.get()) {
                // Qualified because the member describe(lines) would otherwise hide the free
                // describe inside this struct.
                sim::describe(item.screen, lines, 0);
            } else {
                lines.push_back("presented:");
                sim::describe(item.screen, lines, 1);
            }
        }
    }
} uikitScreenPart;

}  // namespace

std::vector<std::string> describeViews() {
    // Lays out pending windows first, so frames and hidden flags are what is drawn. Returns "no
    // window" when nothing can be touched; otherwise it dumps the whole view tree under topScreen
    // of the touchable screen.
    uikit::layoutPendingWindows();  // what the user sees is laid out
    UIViewController* touched = touchableScreen();
    if (!touched) return {"no window"};
    UIViewController* top = topScreen(touched);
    std::vector<std::string> lines;
    describeView(top->loadedView(), lines, 0);
    return lines;
}

}  // namespace sim
