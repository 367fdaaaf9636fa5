#pragma once

// What a screen's own views show, as a person reads them: walked in subview
// order, leaving out hidden views and everything under them.

#include <string>
#include <vector>

struct UIButton;
struct UIPageViewController;
struct UIViewController;

namespace sim {

// Appends a line for each label, button and spinner on `screen`, and for the
// page each pager shows, with the page's own views indented beneath it.
void describeContents(UIViewController* screen, std::vector<std::string>& out, int depth);
// The button on `screen` a touch can reach whose title is `title`; nullptr when none.
UIButton* buttonTitled(UIViewController* screen, const std::string& title);
// The titles of the buttons on `screen` a touch can reach, in subview order.
std::vector<std::string> buttonTitles(UIViewController* screen);
// The first pager on `screen` (the screen itself, or one of its children); nullptr when none.
UIPageViewController* pagerOn(UIViewController* screen);
// A page as a person names it: its title, else the first text it shows, else
// its class; then its class in brackets ("\"Save Media\" (PageViewController)").
std::string pageName(UIViewController* page);
// Text on one line: line breaks shown as "\n".
std::string oneLine(std::string text);

}  // namespace sim
