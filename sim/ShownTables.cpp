/*
 * Finds the table views on screen and the rows they show, reading row text from the labels that
 * are visible. shownTables and tablesOn collect tables depth-first, skipping hidden subtrees, and
 * findRow searches them in reverse order of collection. findRow first looks at the rows already in
 * view, then scrolls each table a frame at a time from the top, and puts the offset back when the
 * row is not in that table.
 */
#include "ShownTables.h"

#include <algorithm>
#include <functional>

#include "platform/uikit/UIWindow.h"

namespace sim {

namespace {
void collectTables(UIView* view, std::vector<objc::Ref<UITableView>>& found) {
    if (view->isHidden()) return;
    // Recursion goes on into the table, so a table nested inside another is collected after it.
    if (auto* table = objc::as<UITableView>(view)) found.emplace_back(table);
    for (auto& child : view->subviews()) collectTables(child.get(), found);
}
}  // namespace

std::vector<objc::Ref<UITableView>> shownTables() {
    std::vector<objc::Ref<UITableView>> found;
    for (auto& window : UIApplication::shared().windows) collectTables(window.get(), found);
    return found;
}

std::vector<objc::Ref<UITableView>> tablesOn(UIViewController* screen) {
    std::vector<objc::Ref<UITableView>> found;
    if (screen && screen->view) collectTables(screen->view.get(), found);
    return found;
}

std::vector<std::string> rowTextsIn(const std::vector<objc::Ref<UITableView>>& tables) {
    // Pending window layout is applied first, so visibleRows reflects current frames.
    uikit::layoutPendingWindows();
    std::vector<std::string> rows;
    for (auto& table : tables) {
        table->layoutIfNeeded();
        for (auto& path : table->visibleRows())
            if (auto texts = shownTexts(table->visibleCell(path)); !texts.empty()) rows.push_back(texts.front());
    }
    return rows;
}

std::vector<std::string> shownTexts(UIView* view) {
    std::vector<std::string> texts;
    std::function<void(UIView*)> walk = [&](UIView* v) {
        if (v->isHidden()) return;
        // A label's own subviews are still walked.
        if (auto* label = objc::as<UILabel>(v); label && !label->text.empty()) texts.push_back(label->text);
        for (auto& child : v->subviews()) walk(child.get());
    };
    walk(view);
    return texts;
}

namespace {

using Matcher = std::function<bool(const std::string&)>;

std::optional<FoundRow> rowInView(const objc::Ref<UITableView>& table, const Matcher& matches) {
    for (auto& path : table->visibleRows())
        for (const std::string& text : shownTexts(table->visibleCell(path)))
            if (matches(text)) return FoundRow{table, path, text};
    return std::nullopt;
}

}  // namespace

std::optional<FoundRow> findRow(const std::string& text, const std::vector<objc::Ref<UITableView>>& tables) {
    return findRow([&](const std::string& shown) { return shown == text; }, tables);
}

std::optional<FoundRow> findRow(const Matcher& matches, const std::vector<objc::Ref<UITableView>>& tables) {
    uikit::layoutPendingWindows();
    // This pass does no scrolling, so a match already in view in any table wins over one that
    // needs scrolling.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        if (auto found = rowInView(*it, matches)) return found;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        UITableView& table = **it;
        CGPoint start = table.contentOffset();
        // Scrolling starts from the top while keeping the horizontal offset.
        table.setContentOffset({start.x, 0});
        for (;;) {
            table.layoutIfNeeded();
            if (auto found = rowInView(*it, matches)) return found;
            // Each step is one frame height, capped at the largest offset: with a height of 400
            // and a maximum of 1000 the offsets are 0, 400, 800 and 1000, and then next equals
            // 1000, which stops the loop.
            CGFloat next = std::min(table.contentOffset().y + table.frame().size.height, table.maximumOffsetY());
            if (next <= table.contentOffset().y) break;
            table.setContentOffset({start.x, next});
        }
        table.setContentOffset(start);  // not in this table: the person scrolls back
        table.layoutIfNeeded();
    }
    return std::nullopt;
}

}  // namespace sim
