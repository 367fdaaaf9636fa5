// Commands that touch a table's rows the way a person does: the row is found
// on screen or by scrolling, brought wholly into view, then touched. Only
// the top screen's tables are in reach.

#include <algorithm>

#include "Commands.h"
#include "Errors.h"
#include "Screen.h"
#include "Session.h"
#include "ShownTables.h"
#include "platform/foundation/MainQueue.h"
#include "platform/uikit/UISwitch.h"

namespace sim {
namespace {

// Only the top screen's tables can be touched; a row found only beneath it is covered.
FoundRow rowInView(const std::string& text) {
    auto reachable = tablesOn(touchableScreen());
    auto found = findRow(text, reachable);
    if (found && !promptUp()) {
        found->table->scrollRowIntoView(found->path);
        return *found;
    }
    if (found) throw CommandError(coveredMessage("row \"" + text + "\""));
    std::vector<objc::Ref<UITableView>> covered;
    for (auto& table : shownTables())
        if (std::find(reachable.begin(), reachable.end(), table) == reachable.end()) covered.push_back(table);
    std::vector<CGPoint> offsets;
    for (auto& table : covered) offsets.push_back(table->contentOffset());
    bool underneath = findRow(text, covered).has_value();
    for (std::size_t i = 0; i < covered.size(); ++i) covered[i]->setContentOffset(offsets[i]);  // looked, not touched
    if (underneath) throw CommandError(coveredMessage("row \"" + text + "\""));
    throw CommandError("no row \"" + text + "\" in a table on screen");
}

UISwitch* switchIn(UIView* view) {
    if (auto* toggle = objc::as<UISwitch>(view)) return toggle;
    for (auto& child : view->subviews)
        if (auto* toggle = switchIn(child.get())) return toggle;
    return nullptr;
}

void tapRow(Session& session, const Args& args) {
    args.require(1);
    FoundRow row = rowInView(session.text(args[0]));
    row.table->userTapRow(row.path);
    platform::MainQueue::shared().drain();
}

void tapSwitch(Session& session, const Args& args) {
    args.require(1);
    std::string text = session.text(args[0]);
    FoundRow row = rowInView(text);
    UISwitch* toggle = switchIn(row.table->visibleCell(row.path));
    if (!toggle) throw CommandError("the row \"" + text + "\" has no switch");
    objc::Ref<UISwitch> keep(toggle);
    toggle->userFlip();
    platform::MainQueue::shared().drain();
}

CommandRegistration tapRowRegistration("tap row", "\"<text>\"",
                                       "scrolls the table row showing this text into view, then taps it", &tapRow);
CommandRegistration tapSwitchRegistration("tap switch", "\"<row text>\"",
                                          "scrolls the row showing this text into view, then flips its switch",
                                          &tapSwitch);

}  // namespace
}  // namespace sim
