// The key window's screens: the tab bar and the screen it shows.

#include "Screen.h"
#include "platform/uikit/UITabBarController.h"
#include "platform/uikit/UIWindow.h"

namespace sim {

namespace {

// Falls back to the runtime class name when the controller has no title, so untitled screens still
// get a label that tests can match.
std::string titleOf(UIViewController* vc) {
    return vc->title.empty() ? std::string(class_getName(object_getClass(vc))) : vc->title;
}

// Emits one line per level, indented two spaces per depth; a tab bar lists its items joined by " |
// " with " *" after the selected one, then descends into the selected child only. E.g. a root tab
// bar with "Feed" and a selected "Chat" gives "tab bar: Feed | Chat *" and then "  screen: Chat
// (ClassName)".
void describe(UIViewController* vc, std::vector<std::string>& out, int depth) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (auto* tabs = objc::as<UITabBarController>(vc)) {
        std::string items;
        for (auto& item : tabs->viewControllers) {
            if (!items.empty()) items += " | ";
            items += titleOf(item.get()) + (item == tabs->selected ? " *" : "");
        }
        out.push_back(indent + "tab bar: " + items);
        if (tabs->selected) describe(tabs->selected.get(), out, depth + 1);
        return;
    }
    out.push_back(indent + "screen: " + titleOf(vc) + " (" + class_getName(object_getClass(vc)) + ")");
}

struct WindowScreenPart : ScreenPart {
    // The single static instance below registers itself during static initialisation, before main
    // runs.
    WindowScreenPart() { registerScreenPart(this); }
    int layer() const override { return 0; }

    void describe(std::vector<std::string>& lines) override {
        auto& app = UIApplication::shared();
        // A missing key window and a window without a root both print the same single line.
        if (!app.keyWindow || !app.keyWindow->rootViewController) {
            lines.push_back("no window");
            return;
        }
        sim::describe(app.keyWindow->rootViewController.get(), lines, 0);
    }

    // Only switches tabs of a tab bar that is the key window's root; with any other root, or no
    // item of that title, nothing changes and false is returned. With two items of the same title
    // the first one wins.
    bool tap(const std::string& title) override {
        auto& app = UIApplication::shared();
        UIViewController* root = app.keyWindow ? app.keyWindow->rootViewController.get() : nullptr;
        if (auto* tabs = objc::as<UITabBarController>(root)) {
            for (auto& item : tabs->viewControllers) {
                if (titleOf(item.get()) == title) {
                    tabs->select(item.get());
                    return true;
                }
            }
        }
        return false;
    }
} windowScreenPart;

}  // namespace

}  // namespace sim
