#include "ShownTables.h"

#include <algorithm>
#include <functional>

#include "platform/uikit/UIWindow.h"

namespace sim {

std::vector<objc::Ref<UITableView>> shownTables() {
    std::vector<objc::Ref<UITableView>> found;
    std::function<void(UIView*)> walk = [&](UIView* view) {
        if (view->hidden) return;
        if (auto* table = objc::as<UITableView>(view)) found.emplace_back(table);
        for (auto& child : view->subviews) walk(child.get());
    };
    if (auto& window = UIApplication::shared().keyWindow) walk(window.get());
    return found;
}

std::vector<std::string> shownTexts(UIView* view) {
    std::vector<std::string> texts;
    std::function<void(UIView*)> walk = [&](UIView* v) {
        if (v->hidden) return;
        if (auto* label = objc::as<UILabel>(v); label && !label->text.empty()) texts.push_back(label->text);
        for (auto& child : v->subviews) walk(child.get());
    };
    walk(view);
    return texts;
}

namespace {

std::optional<UITableView::Path> rowInView(UITableView& table, const std::string& text) {
    for (auto& path : table.visibleRows()) {
        auto texts = shownTexts(table.visibleCell(path));
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<FoundRow> findRow(const std::string& text) {
    uikit::layoutPendingWindows();
    auto tables = shownTables();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        UITableView& table = **it;
        if (auto path = rowInView(table, text)) return FoundRow{*it, *path};
    }
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        UITableView& table = **it;
        CGPoint start = table.contentOffset();
        table.setContentOffset({start.x, 0});
        for (;;) {
            table.layoutIfNeeded();
            if (auto path = rowInView(table, text)) return FoundRow{*it, *path};
            CGFloat next = std::min(table.contentOffset().y + table.frame.size.height, table.maximumOffsetY());
            if (next <= table.contentOffset().y) break;
            table.setContentOffset({start.x, next});
        }
        table.setContentOffset(start);  // not in this table: the person scrolls back
        table.layoutIfNeeded();
    }
    return std::nullopt;
}

}  // namespace sim
