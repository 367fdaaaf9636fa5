#pragma once

// What the user sees and touches. The windows on screen are drawn bottom
// first (by level, then in the order they came); in each, the root screen,
// the screens presented over it and progress HUDs in the order their views
// were added. A touch reaches only the top-most screen and what was drawn
// over it (a HUD added after it), as on a device; the system's
// authentication prompt, while it is up, takes every touch. Other kinds of
// things on screen add lines through a ScreenPart registered from their own
// file.

#include <functional>
#include <string>
#include <vector>

struct ProgressHUD;
struct UIViewController;
struct UIWindow;

namespace sim {

struct ScreenPart {
    // Appends lines describing what this part shows.
    virtual void describe(std::vector<std::string>& lines) = 0;
    // Parts describe in ascending order.
    virtual int layer() const = 0;
    virtual ~ScreenPart() = default;
};

// Registers a part for the life of the process (call from a static initialiser).
void registerScreenPart(ScreenPart* part);

// One thing drawn on screen: a screen (a window's root or a controller
// presented over it) or a progress HUD.
struct Drawn {
    UIWindow* window = nullptr;
    UIViewController* screen = nullptr;
    ProgressHUD* hud = nullptr;
};
// Everything drawn, bottom first.
std::vector<Drawn> drawn();
// The screens of drawn(), bottom first; empty without a window.
std::vector<UIViewController*> layers();
// The controller whose view the user sees at the top of `vc`: containers give
// their visible child.
UIViewController* topScreen(UIViewController* vc);

// What is on screen, one line each (without a prefix).
std::vector<std::string> describeScreen();
// The top screen's view tree, one line per view with its class, text and frame
// in window coordinates, subviews indented below their superview.
std::vector<std::string> describeViews();
// Taps the action, button, tab, bar item or HUD button titled `title` that a
// touch reaches; false with a reason when there is none, or when what has
// that title is covered.
bool tap(const std::string& title, std::string* error);

// The screen touches reach (the top-most); nullptr when nothing is shown.
UIViewController* touchableScreen();
// Whether the system's authentication prompt is up, taking every touch.
bool promptUp();
// "<what> is covered by <the top-most thing>", for a touch aimed beneath it.
std::string coveredMessage(const std::string& what);
// Runs `touch`, then the work it posted to the main queue. A touch that
// brings up a screen also lets the loads that screen started finish (within
// a bound, so a stalled one stays in flight), as `open tour` does.
void touchAndSettle(const std::function<void()>& touch);

// What a tap reaches, top first: the HUDs' buttons over the top screen, then that screen's titles.
std::vector<std::string> touchableTitles();
// The first text of each row in view on the top screen's tables.
std::vector<std::string> rowTextsOnTop();

// "on top is <the top-most thing>", for a touch that found nothing.
std::string onTopMessage();

}  // namespace sim
