/*
 * Turns a screen's view tree into readable lines and finds what a touch can reach on it, using
 * recursive walks in subview order. describeContents first gathers, through collectPages, the root
 * view of each page that a pager shows among the screen and its visible children. ContentWriter
 * then walks the tree, and when it meets one of those roots it writes a page line and indents that
 * page's views beneath it. Button lookups skip hidden and non-interactive subtrees, while text
 * lookups skip only hidden ones. Each entry point that walks views first checks that the view
 * exists.
 */
#include "ScreenContents.h"

#include <map>

#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UIPageViewController.h"
#include "platform/uikit/UITableView.h"

namespace sim {

namespace {

// The root view of each page a pager at or below `vc` shows, with its page.
void collectPages(UIViewController* vc, std::map<UIView*, UIViewController*>& pages) {
    // Only pages with a loaded view are recorded, keyed by that view's pointer, because that is
    // how visit recognises a page root.
    if (auto* pager = objc::as<UIPageViewController>(vc); pager && pager->page && pager->page->view)
        pages[pager->page->view.get()] = pager->page.get();
    for (auto& child : vc->visibleChildren()) collectPages(child.get(), pages);
}

std::string pageLine(UIViewController* page) {
    std::string cls = class_getName(object_getClass(page));
    // Uses the title or else the class, and unlike pageName never falls back to the page's first
    // text.
    return "page: " + (page->title.empty() ? cls : page->title) + " (" + cls + ")";
}

std::string buttonTitle(UIButton* button) {
    UILabel* label = button->existingTitleLabel();
    // A button whose title label was never created reads as an empty title, so it prints as
    // button: "" and never matches a non-empty tap title.
    return label ? label->text : std::string();
}

struct ContentWriter {
    std::map<UIView*, UIViewController*> pages;
    std::vector<std::string>& out;

    void visit(UIView* view, int depth) {
        // Tables, with their cells, are described row by row on their own.
        if (view->isHidden() || objc::as<UITableView>(view)) return;
        std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        if (auto page = pages.find(view); page != pages.end()) {
            out.push_back(indent + pageLine(page->second));
            // The page root is not described itself; its subviews go one level deeper under the
            // page line.
            ++depth;
        } else if (auto* label = objc::as<UILabel>(view)) {
            // A label with empty text gives no line, and its subviews are never visited.
            if (!label->text.empty()) out.push_back(indent + "label: \"" + oneLine(label->text) + "\"");
            return;
        } else if (auto* button = objc::as<UIButton>(view)) {
            // Its title label is the button's own, not a label of the screen.
            out.push_back(indent + "button: \"" + oneLine(buttonTitle(button)) + "\"" +
                          (button->enabled ? "" : " (disabled)"));
            return;
        } else if (auto* spinner = objc::as<UIActivityIndicatorView>(view)) {
            out.push_back(indent + (spinner->animating ? "spinner: turning" : "spinner: stopped"));
            return;
        }
        // Any other view only contributes what its subviews show, at the same depth.
        for (auto& child : view->subviews()) visit(child.get(), depth);
    }
};

// The first button titled `title` that a touch reaches in `view`, in subview order.
UIButton* reachableButton(UIView* view, const std::string& title) {
    // A hidden or non-interactive view hides every button beneath it, as a touch would not reach
    // them either.
    if (view->isHidden() || !view->isUserInteractionEnabled()) return nullptr;
    // A button's own subviews are not searched, and the first match wins, so of two buttons titled
    // "OK" the earlier one in subview order is returned.
    if (auto* button = objc::as<UIButton>(view)) return buttonTitle(button) == title ? button : nullptr;
    for (auto& child : view->subviews())
        if (UIButton* found = reachableButton(child.get(), title)) return found;
    return nullptr;
}

void collectButtonTitles(UIView* view, std::vector<std::string>& titles) {
    if (view->isHidden() || !view->isUserInteractionEnabled()) return;
    if (auto* button = objc::as<UIButton>(view)) {
        // Untitled buttons are left out, so the list never offers an empty title.
        if (std::string title = buttonTitle(button); !title.empty()) titles.push_back(title);
        return;
    }
    for (auto& child : view->subviews()) collectButtonTitles(child.get(), titles);
}

// The first label text shown in `view` and below it.
std::string firstText(UIView* view) {
    if (view->isHidden()) return {};
    // An empty label returns empty, which makes the caller's loop go on to the next sibling.
    if (auto* label = objc::as<UILabel>(view)) return label->text;
    for (auto& child : view->subviews())
        if (std::string text = firstText(child.get()); !text.empty()) return text;
    return {};
}

}  // namespace

std::string pageName(UIViewController* page) {
    std::string cls = class_getName(object_getClass(page));
    // The title wins when set; the first shown text is consulted only when the title is empty and
    // the view is already loaded.
    std::string name = page->title.empty() && page->view ? firstText(page->view.get()) : page->title;
    // With an empty title and a first label of "Save\nMedia", this gives "\"Save\\nMedia\" (Cls)",
    // where Cls is the page's class name.
    return (name.empty() ? cls : "\"" + oneLine(name) + "\"") + " (" + cls + ")";
}

std::vector<std::string> buttonTitles(UIViewController* screen) {
    std::vector<std::string> titles;
    if (screen->view) collectButtonTitles(screen->view.get(), titles);
    return titles;
}

std::string oneLine(std::string text) {
    // The search resumes two characters on, past the inserted backslash and n, so "a\nb\nc"
    // becomes "a\\nb\\nc" in two replacements.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

void describeContents(UIViewController* screen, std::vector<std::string>& out, int depth) {
    if (!screen->view) return;  // describing a screen must not load it
    // Pages are collected before the walk starts, because visit consults the map at every view.
    ContentWriter writer{{}, out};
    collectPages(screen, writer.pages);
    writer.visit(screen->view.get(), depth);
}

UIButton* buttonTitled(UIViewController* screen, const std::string& title) {
    return screen->view ? reachableButton(screen->view.get(), title) : nullptr;
}

UIPageViewController* pagerOn(UIViewController* screen) {
    // The screen itself is checked first, then its visible children depth-first; hidden children
    // are never searched.
    if (auto* pager = objc::as<UIPageViewController>(screen)) return pager;
    for (auto& child : screen->visibleChildren())
        if (auto* pager = pagerOn(child.get())) return pager;
    return nullptr;
}

}  // namespace sim
