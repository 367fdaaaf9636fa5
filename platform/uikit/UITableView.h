#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "NSIndexPath.h"
#include "UIScrollView.h"
#include "UITableViewCell.h"
#include "UITableViewHeaderFooterView.h"

namespace uikit {
// Table styles and separator styles, with the platform's values.
enum TableStyle : long { kTableStylePlain = 0, kTableStyleGrouped = 1, kTableStyleInsetGrouped = 2 };
enum SeparatorStyle : long { kSeparatorNone = 0, kSeparatorSingleLine = 1 };
// The height of a row whose cell's constraints give none, and the estimate
// for self-sizing rows until they come into view and are measured.
inline constexpr CGFloat kDefaultRowHeight = 44;
// Sections with a title: at least 28 high in a plain table, 38 in a grouped
// one, or as high as the wrapped title and its margins. Without one: nothing
// in a plain table, a gap of 18 in a grouped one.
inline constexpr CGFloat kPlainTitleHeight = 28, kGroupedTitleHeight = 38, kGroupedGap = 18;
}  // namespace uikit

// A row, header or footer height that comes from the content: a cell's or a
// section view's constraints, or a title's text.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// A scrolling list of sections of rows. The data source and delegate (held
// weakly) are asked by message, their optional messages only when they answer
// them, which is learned when each is set. What the table knows of its
// sections (row counts, heights, titles) is kept until `reloadData`; cells are
// made only for rows in view and go to a reuse pool as they leave it.
struct UITableView : UIScrollView {
    using Path = std::pair<long, long>;  // section, row

    long style = uikit::kTableStylePlain;
    long separatorStyle = uikit::kSeparatorSingleLine;
    CGFloat rowHeight = UITableViewAutomaticDimension;
    CGFloat estimatedRowHeight = uikit::kDefaultRowHeight;
    CGFloat sectionHeaderHeight = UITableViewAutomaticDimension;
    CGFloat sectionFooterHeight = UITableViewAutomaticDimension;
    objc::WeakRef<objc_object> dataSource, delegate;
    std::optional<Path> selectedRow;

    static Class cls();
    UITableView();
    void setDataSource(id source);
    void setDelegate(id listener);
    // Forgets what it knows of the sections; the next layout asks again.
    void reloadData();
    // Places the cells and section views of what is in view, asking for
    // them and measuring self-sizing ones as they come into view.
    void layoutRows();

    // Self-sizing rows and titles are measured again at the new width.
    void widthChanged();

    void registerCell(const std::string& identifier, Class cls);
    bool isRegistered(const std::string& identifier) const;
    void registerHeaderFooter(const std::string& identifier, Class cls);
    // A free cell for `identifier`, else a new one of its registered class, else nothing.
    objc::ObjectRef dequeueCell(const std::string& identifier);
    objc::ObjectRef dequeueHeaderFooter(const std::string& identifier);

    long numberOfSections();
    long numberOfRows(long section);
    // The cell showing a row, or nothing when the row is out of view.
    UITableViewCell* visibleCell(Path path) const;
    std::vector<Path> visibleRows() const;
    std::optional<Path> pathOf(const UITableViewCell* cell) const;
    // The header or footer view shown for a section, if it is in view.
    UIView* visibleSectionView(long section, bool header) const;
    // A row's place in the content (known heights, estimates for rows not yet seen).
    std::optional<CGRect> rectForRow(Path path);
    // Scrolls as little as a finger would to bring the whole row into view.
    void scrollRowIntoView(Path path);
    // A user's tap on a row in view: it is selected (its cell highlighted
    // unless its selection style is none), then the delegate hears of it.
    void userTapRow(Path path);
    void deselectRow(Path path);

private:
    enum class SlotKind { Header, Row, Footer };
    // One header, row or footer in the content, top to bottom.
    struct Slot {
        SlotKind kind;
        long section, row;
        CGFloat y = 0, height = 0;
        bool automatic = false;  // sized by its content
        bool measured = true;    // false: an estimate until it comes into view
    };
    struct Titles {
        std::optional<std::string> header, footer;
    };
    struct Answers {
        bool sections = false, headerTitle = false, footerTitle = false;
        bool rowHeight = false, headerHeight = false, footerHeight = false;
        bool headerView = false, footerView = false, didSelect = false;
    };

    void rebuild();
    CGFloat sectionHeight(const Slot& slot, bool* automatic);
    const std::optional<std::string>& titleOf(const Slot& slot) const;
    CGFloat titleHeight(const std::optional<std::string>& title);
    void placeOffsets();
    std::pair<std::size_t, std::size_t> slotsInView() const;
    // Cells and section views of slots outside `range` leave the table for their pools.
    void recycleOutside(std::pair<std::size_t, std::size_t> range);
    void recycleSectionView(const objc::Ref<UIView>& view);
    objc::Ref<UITableViewCell> cellFor(const Slot& slot);
    objc::Ref<UIView> sectionViewFor(const Slot& slot);
    void measureSlot(Slot& slot);
    CGFloat measure(UIView* view, CGFloat fallback);

    bool loaded_ = false;
    Answers sourceAnswers_, delegateAnswers_;
    std::vector<Slot> slots_;
    std::vector<Titles> titles_;
    std::vector<long> rowCounts_;
    std::map<std::string, Class> cellClasses_, headerFooterClasses_;
    std::map<std::string, std::vector<objc::Ref<UITableViewCell>>> cellPool_;
    std::map<std::string, std::vector<objc::Ref<UITableViewHeaderFooterView>>> headerFooterPool_;
    std::map<Path, objc::Ref<UITableViewCell>> visibleCells_;
    std::map<std::pair<long, bool>, objc::Ref<UIView>> visibleSectionViews_;  // (section, is header)
    std::vector<objc::Ref<UITableViewHeaderFooterView>> titleViewPool_;
    objc::Ref<UITableViewHeaderFooterView> titleMeasure_;
};
