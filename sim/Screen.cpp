/*
 * Works out what the app shows, from the windows' root and presented controllers and the HUDs
 * among their subviews. drawn lists screens and HUDs bottom first. layers, touchableScreen and
 * touchableTitles are read from that list. tap walks it top first, refuses touches that lie under
 * a screen or under the authentication prompt, and words failures with a near match and the tap
 * targets. Registered screen parts describe the screen in order of their layer.
 */
#include "Screen.h"

#include <algorithm>
#include <set>

#include "HudOnScreen.h"
#include "NearMatch.h"
#include "ScreenContents.h"
#include "ShownTables.h"
#include "UIKitScreen.h"
#include "platform/foundation/MainQueue.h"
#include "platform/localauth/LAContext.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UIAlertController.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace sim {

namespace {
// Built on first use, so parts registered from other files' static objects find it ready; it keeps
// plain pointers and nothing is removed.
std::vector<ScreenPart*>& parts() {
    static std::vector<ScreenPart*> list;
    return list;
}

// The window's root and each controller presented above it, bottom first.
std::vector<UIViewController*> chainOf(UIWindow* window) {
    // A window without a root adds no screens, though drawn still collects HUDs from its subviews.
    if (!window->rootViewController) return {};
    std::vector<UIViewController*> chain{window->rootViewController.get()};
    while (UIViewController* next = uikit::presentedViewController(chain.back())) chain.push_back(next);
    return chain;
}

std::string nameOf(UIViewController* vc) {
    if (auto* alert = objc::as<UIAlertController>(vc)) {
        std::string kind = alert->preferredStyle == uikit::kAlertStyleActionSheet ? "the action sheet" : "the alert";
        return alert->alertTitle ? kind + " \"" + oneLine(*alert->alertTitle) + "\"" : kind;
    }
    return vc->label();
}
}  // namespace

void registerScreenPart(ScreenPart* part) { parts().push_back(part); }

// Example: chain root, A, B, where A's view never reached the window, and subviews root's view, a
// HUD, B's view. Root's view draws root, then A because it is outside the window; the HUD follows;
// B's view draws B. That gives root, A, HUD, B.
std::vector<Drawn> drawn() {
    std::vector<Drawn> out;
    for (auto& window : UIApplication::shared().windows) {
        auto chain = chainOf(window.get());
        auto inWindow = [&](UIViewController* vc) {
            return vc->view && vc->view->superview().get() == window.get();
        };
        std::size_t next = 0;  // the first of the chain not yet drawn
        // Screens presented before their presenter was in a window were never
        // added to it: they lie just above the screen that presented them.
        auto drawUpTo = [&](std::size_t end) {
            for (; next < end; ++next) out.push_back({window.get(), chain[next], nullptr});
            while (next < chain.size() && !inWindow(chain[next])) out.push_back({window.get(), chain[next++], nullptr});
        };
        // A window draws its subviews in order: screens' views and HUDs alike.
        for (auto& sub : window->subviews()) {
            // The search starts at next, so a screen already drawn cannot be matched a second
            // time.
            auto shown = std::find_if(chain.begin() + static_cast<long>(next), chain.end(),
                                      [&](UIViewController* vc) { return vc->view == sub; });
            if (shown != chain.end()) drawUpTo(static_cast<std::size_t>(shown - chain.begin()) + 1);
            for (ProgressHUD* hud : hudsIn(sub.get())) out.push_back({window.get(), nullptr, hud});
        }
        // Screens whose views never reached the window are drawn over all of its subviews.
        drawUpTo(chain.size());
    }
    return out;
}

std::vector<UIViewController*> layers() {
    std::vector<UIViewController*> list;
    for (const Drawn& item : drawn())
        if (item.screen) list.push_back(item.screen);
    return list;
}

// Recursive, so tabs inside navigation, and navigation inside tabs, reach the innermost screen
// shown.
UIViewController* topScreen(UIViewController* vc) {
    if (auto* tabs = objc::as<UITabBarController>(vc); tabs && tabs->selected) return topScreen(tabs->selected.get());
    if (auto* nav = objc::as<UINavigationController>(vc); nav && nav->top()) return topScreen(nav->top());
    return vc;
}

std::vector<std::string> describeScreen() {
    auto list = parts();
    // Stable, so parts on the same layer keep the order in which they were registered.
    std::stable_sort(list.begin(), list.end(), [](ScreenPart* a, ScreenPart* b) { return a->layer() < b->layer(); });
    std::vector<std::string> lines;
    for (ScreenPart* part : list) part->describe(lines);
    return lines;
}

UIViewController* touchableScreen() {
    auto list = layers();
    // HUDs do not count: this is the last screen drawn, whatever lies above it.
    return list.empty() ? nullptr : list.back();
}

bool promptUp() { return !localauth::promptsShown().empty(); }

std::string coveredMessage(const std::string& what) {
    if (promptUp()) return what + " is covered by the authentication prompt";
    UIViewController* top = touchableScreen();
    return what + " is covered by " + (top ? nameOf(top) : std::string("nothing"));
}

namespace {
// The screens the user sees: the top of each drawn screen's navigation and tabs.
std::set<UIViewController*> seenScreens() {
    std::set<UIViewController*> seen;
    for (UIViewController* layer : layers()) seen.insert(topScreen(layer));
    return seen;
}
}  // namespace

std::vector<std::string> rowTextsOnTop() { return rowTextsIn(tablesOn(touchableScreen())); }

// Always drains the main queue, and settles it as well when a screen is seen that was not seen
// before the touch, such as a pushed or presented one.
void touchAndSettle(const std::function<void()>& touch) {
    std::set<UIViewController*> before = seenScreens();
    touch();
    auto& queue = platform::MainQueue::shared();
    queue.drain();
    for (UIViewController* screen : seenScreens()) {
        if (!before.contains(screen)) {
            queue.settle();
            return;
        }
    }
}

std::string onTopMessage() {
    if (promptUp()) return "on top is the authentication prompt, which takes every touch";
    UIViewController* top = touchableScreen();
    if (!top) return "nothing is on screen";
    return "on top is " + nameOf(top);
}

std::vector<std::string> touchableTitles() {
    std::vector<std::string> titles;
    auto items = drawn();
    // From the top down, HUD titles are gathered until the first screen, whose titles end the
    // list.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->hud) {
            if (auto title = touchableTitleInHud(*it->hud)) titles.push_back(*title);
            continue;
        }
        for (std::string& title : touchableTitlesIn(it->screen)) titles.push_back(std::move(title));
        break;
    }
    return titles;
}

bool tap(const std::string& title, std::string* error) {
    auto items = drawn();
    // Top first: the top-most screen and the HUDs drawn over it are reachable, nothing under it is.
    bool reachable = true;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        std::function<void()> touch = it->hud ? touchInHud(*it->hud, title) : touchIn(it->screen, title);
        if (touch) {
            // A touch found after passing a screen, or any touch while the authentication prompt
            // is up, is refused as covered.
            if (!reachable || promptUp()) {
                if (error) *error = coveredMessage("\"" + title + "\"");
                return false;
            }
            touchAndSettle(touch);
            return true;
        }
        if (it->screen) reachable = false;
    }
    if (error) {
        auto titles = touchableTitles();
        *error = "nothing titled \"" + title + "\" on top";
        // nearMatch ignores emoji, spacing and case, so a tap on "vorl" suggests "🦊 Vorl".
        if (auto near = nearMatch(title, titles)) *error += " (did you mean \"" + *near + "\"?)";
        *error += "; " + onTopMessage();
        // Tap targets are listed only when a screen, and not the prompt, takes the touches.
        if (!promptUp() && touchableScreen())
            *error += titles.empty() ? ", with nothing to tap" : ", where a tap reaches " + quotedList(titles);
    }
    return false;
}

}  // namespace sim
