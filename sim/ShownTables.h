#pragma once

// The tables on the key window and their rows as a person reads them.

#include <optional>
#include <string>
#include <vector>

#include "platform/uikit/UITableView.h"

namespace sim {

// Every table shown on the key window, bottom first.
std::vector<objc::Ref<UITableView>> shownTables();
// The texts of the labels shown in `view` and below it, in order.
std::vector<std::string> shownTexts(UIView* view);
// The row of a shown table with a label reading `text`, found as a person
// finds it: on screen, else by scrolling the table from its top down a screen
// at a time. The top-most table that has it wins.
struct FoundRow {
    objc::Ref<UITableView> table;
    UITableView::Path path;
};
std::optional<FoundRow> findRow(const std::string& text);

}  // namespace sim
