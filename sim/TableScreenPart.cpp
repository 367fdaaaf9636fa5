// The tables on screen: each section's header, its rows in view with their
// texts, a switch as [on] or [off] and a disclosure indicator as ">", its
// footer, and how many rows are out of view above and below.

#include <functional>

#include "Screen.h"
#include "ShownTables.h"
#include "platform/uikit/UISwitch.h"

namespace sim {

namespace {

std::string quoted(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) {
        std::string line = text;
        for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2))
            line.replace(at, 1, "\\n");
        out += (out.empty() ? "\"" : " \"") + line + "\"";
    }
    return out;
}

std::string describeRow(UITableViewCell* cell) {
    std::string line = "row: " + quoted(shownTexts(cell));
    std::function<void(UIView*)> switches = [&](UIView* view) {
        if (view->isHidden()) return;
        if (auto* toggle = objc::as<UISwitch>(view)) line += toggle->on ? " [on]" : " [off]";
        for (auto& child : view->subviews()) switches(child.get());
    };
    switches(cell);
    if (cell->accessoryType == uikit::kAccessoryDisclosureIndicator) line += " >";
    return line;
}

void describeSectionView(UITableView& table, long section, bool header, std::vector<std::string>& lines) {
    UIView* view = table.visibleSectionView(section, header);
    if (!view) return;
    auto texts = shownTexts(view);
    if (!texts.empty()) lines.push_back(std::string("  ") + (header ? "header: " : "footer: ") + quoted(texts));
}

void describeTable(UITableView& table, std::vector<std::string>& lines) {
    lines.push_back(std::string("table (") + (table.style == uikit::kTableStylePlain ? "plain" : "grouped") + "):");
    auto rows = table.visibleRows();
    long above = 0, below = 0;
    for (long s = 0; s < table.numberOfSections(); ++s) {
        std::vector<std::string> shown;
        long first = -1, last = -1;
        for (auto& path : rows)
            if (path.first == s) {
                if (first < 0) first = path.second;
                last = path.second;
                shown.push_back("  " + describeRow(table.visibleCell(path)));
            }
        long count = table.numberOfRows(s);
        if (first < 0) {
            // A section wholly out of view counts above or below what shows.
            bool beforeShown = !rows.empty() && s < rows.front().first;
            (beforeShown || (rows.empty() && table.contentOffset().y > 0) ? above : below) += count;
        } else {
            above += first;
            below += count - 1 - last;
        }
        describeSectionView(table, s, true, lines);
        lines.insert(lines.end(), shown.begin(), shown.end());
        describeSectionView(table, s, false, lines);
    }
    if (above || below)
        lines.push_back("  rows out of view: " + std::to_string(above) + " above, " + std::to_string(below) + " below");
}

// Over the screens (their titles and bars), under the progress HUD.
struct TableScreenPart : ScreenPart {
    TableScreenPart() { registerScreenPart(this); }
    int layer() const override { return 1; }

    void describe(std::vector<std::string>& lines) override {
        uikit::layoutPendingWindows();  // what the user sees is laid out
        for (auto& table : shownTables()) describeTable(*table, lines);
    }
} tableScreenPart;

}  // namespace

}  // namespace sim
