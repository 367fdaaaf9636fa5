// Commands that touch a table's rows the way a person does: the row is found
// on screen or by scrolling, brought wholly into view, then touched. Only
// the top screen's tables are in reach.

#include <algorithm>

#include "Commands.h"
#include "Errors.h"
#include "NearMatch.h"
#include "Screen.h"
#include "Session.h"
#include "ShownTables.h"
#include "platform/foundation/MainQueue.h"
#include "platform/uikit/UISwitch.h"

namespace sim {
namespace {

// Looks through `tables` as findRow does, then scrolls them back: looked, not touched.
std::optional<FoundRow> lookWithoutTouching(const std::function<bool(const std::string&)>& matches,
                                            const std::vector<objc::Ref<UITableView>>& tables) {
    std::vector<CGPoint> offsets;
    for (auto& table : tables) offsets.push_back(table->contentOffset());
    auto found = findRow(matches, tables);
    for (std::size_t i = 0; i < tables.size(); ++i) tables[i]->setContentOffset(offsets[i]);
    return found;
}

// No row reads `text`: what is on top, its rows in view, and a row that reads nearly so.
std::string noRowMessage(const std::string& text, const std::vector<objc::Ref<UITableView>>& reachable) {
    std::string loose = looseText(text);
    auto near = lookWithoutTouching(
        [&](const std::string& shown) { return !loose.empty() && looseText(shown) == loose; }, reachable);
    std::string message = "no row \"" + text + "\" on top";
    if (near) message += " (did you mean \"" + near->text + "\"?)";
    message += "; " + onTopMessage();
    if (promptUp() || !touchableScreen()) return message;
    auto rows = rowTextsIn(reachable);
    return message + (rows.empty() ? ", with no rows in view" : ", with rows in view " + quotedList(rows));
}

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
    auto exactly = [&](const std::string& shown) { return shown == text; };
    if (lookWithoutTouching(exactly, covered)) throw CommandError(coveredMessage("row \"" + text + "\""));
    throw CommandError(noRowMessage(text, reachable));
}

UISwitch* switchIn(UIView* view) {
    if (auto* toggle = objc::as<UISwitch>(view)) return toggle;
    for (auto& child : view->subviews())
        if (auto* toggle = switchIn(child.get())) return toggle;
    return nullptr;
}

void tapRow(Session& session, const Args& args) {
    args.require(1);
    FoundRow row = rowInView(session.text(args[0]));
    touchAndSettle([&] { row.table->userTapRow(row.path); });
}

void tapSwitch(Session& session, const Args& args) {
    args.require(1);
    std::string text = session.text(args[0]);
    FoundRow row = rowInView(text);
    UISwitch* toggle = switchIn(row.table->visibleCell(row.path));
    if (!toggle) throw CommandError("the row \"" + text + "\" has no switch");
    objc::Ref<UISwitch> keep(toggle);
    touchAndSettle([&] { toggle->userFlip(); });
    session.show("switch: \"" + text + "\" " + (keep->on ? "on" : "off"));
}

CommandRegistration tapRowRegistration("tap row", "\"<text>\"",
                                       "scrolls the table row showing this text into view, then taps it", &tapRow);
CommandRegistration tapSwitchRegistration("tap switch", "\"<row text>\"",
                                          "scrolls the row showing this text into view, then flips its switch",
                                          &tapSwitch);

}  // namespace
}  // namespace sim
