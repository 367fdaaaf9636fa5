#pragma once

// The tables on screen and their rows as a person reads them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

namespace sim {

// Every table shown in the windows on screen, bottom first.
std::vector<objc::Ref<UITableView>> shownTables();
// The tables shown on `screen` (in its view and below it), bottom first.
std::vector<objc::Ref<UITableView>> tablesOn(UIViewController* screen);
// The first text of each row in view on `tables`.
std::vector<std::string> rowTextsIn(const std::vector<objc::Ref<UITableView>>& tables);
// The texts of the labels shown in `view` and below it, in order.
std::vector<std::string> shownTexts(UIView* view);
// The row of one of `tables` with a label reading `text`, found as a person
// finds it: on screen, else by scrolling the table from its top down a screen
// at a time. The top-most table that has it wins.
struct FoundRow {
    objc::Ref<UITableView> table;
    UITableView::Path path;
    std::string text;  // the label's text that matched
};
std::optional<FoundRow> findRow(const std::string& text, const std::vector<objc::Ref<UITableView>>& tables);
// The same, for the first label whose text `matches`.
std::optional<FoundRow> findRow(const std::function<bool(const std::string&)>& matches,
                                const std::vector<objc::Ref<UITableView>>& tables);

}  // namespace sim
