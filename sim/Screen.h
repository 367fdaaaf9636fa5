#pragma once

// What the user sees and taps. Each kind of thing on screen (the window's
// screens, alerts, the progress HUD, ...) contributes through a ScreenPart
// registered from its own file.

#include <string>
#include <vector>

struct UIViewController;

namespace sim {

struct ScreenPart {
    // Appends lines describing what this part shows (top-most last).
    virtual void describe(std::vector<std::string>& lines) = 0;
    // Taps the item titled `title` when this part shows one; true when it did.
    virtual bool tap(const std::string& title) = 0;
    // Parts are asked in descending order: what lies on top answers a tap first.
    virtual int layer() const = 0;
    virtual ~ScreenPart() = default;
};

// Registers a part for the life of the process (call from a static initialiser).
void registerScreenPart(ScreenPart* part);

// What is on screen, one line each (without a prefix).
std::vector<std::string> describeScreen();
// The top screen's view tree, one line per view with its class, text and frame
// in window coordinates, subviews indented below their superview.
std::vector<std::string> describeViews();
// Taps the action, button, row or bar item titled `title` on the top-most
// screen or alert; false with a reason when there is none.
bool tap(const std::string& title, std::string* error);

// The key window's root and each controller presented above it, bottom first;
// empty without a key window.
std::vector<UIViewController*> layers();
// The controller whose view the user sees at the top of `vc`: containers give
// their visible child.
UIViewController* topScreen(UIViewController* vc);

}  // namespace sim
