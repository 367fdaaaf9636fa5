/*
 * Implements a table on a scroll view whose rows come from a data source and whose heights and
 * section views come from a delegate. A reload only marks the data stale, and the next layout or
 * count query rebuilds. That rebuild turns each section into a header slot, its row slots and a
 * footer slot, each with a height and a cumulative y offset. Layout measures the unmeasured slots
 * in view from the top down and places the offsets again whenever a height changes. It then sends
 * views that left the bounds to per-identifier pools and frames the cells and section views still
 * in view. Dequeue calls draw on those pools or make the registered classes, and the selected path
 * is applied to cells as they are obtained.
 */
#include "UITableView.h"

#include <algorithm>
#include <set>

#include "UIKitError.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"

using objc::ObjectRef;
using objc::Ref;

namespace {

// Whether the receiver says it answers `sel`: optional data-source and
// delegate messages are sent only then, as UIKit does.
bool answers(id receiver, SEL sel) {
    // A nil receiver counts as not answering, so a cleared data source or delegate sets every flag
    // to false.
    return receiver && objc::send<bool>(receiver, SEL_("respondsToSelector:"), sel);
}

// NSIndexPath::make takes the row first, while Path holds (section, row). For example, Path {2, 5}
// becomes row 5 of section 2.
ObjectRef indexPath(UITableView::Path path) { return NSIndexPath::make(path.second, path.first); }

// Anything that is not an NSIndexPath gives no path, and callers then treat the request as naming
// no row.
std::optional<UITableView::Path> pathFrom(id obj) {
    auto* p = objc::as<NSIndexPath>(obj);
    if (!p) return std::nullopt;
    return UITableView::Path{p->section, p->row};
}

// The table's own views for section titles, kept apart from a screen's reusable views.
const std::string kTitleViewIdentifier = "UITableViewSectionTitle";

// A class given as an argument, or nullptr for anything else.
Class classFrom(id obj) {
    // An object is taken as a class only when its own class is a metaclass. nil and instances give
    // nullptr, which the register calls treat as removing the identifier.
    if (!obj || !class_isMetaClass(object_getClass(obj))) return nullptr;
    return static_cast<Class>(obj);
}

}  // namespace

Class UITableView::cls() { return objc::namedClass<"UITableView">(); }

// A table bounces even when its rows fit, as on a device.
UITableView::UITableView() { alwaysBounceVertical = true; }

void UITableView::setDataSource(id source) {
    dataSource = source;
    // The answers are checked once, here, so a source that starts answering a selector later is
    // not asked until it is set again.
    sourceAnswers_ = {};
    sourceAnswers_.sections = answers(source, SEL_("numberOfSectionsInTableView:"));
    sourceAnswers_.headerTitle = answers(source, SEL_("tableView:titleForHeaderInSection:"));
    sourceAnswers_.footerTitle = answers(source, SEL_("tableView:titleForFooterInSection:"));
    // No data source messages are sent now; they go out at the next layout or count query.
    reloadData();
}

void UITableView::setDelegate(id listener) {
    delegate = listener;
    delegateAnswers_ = {};
    delegateAnswers_.rowHeight = answers(listener, SEL_("tableView:heightForRowAtIndexPath:"));
    delegateAnswers_.headerHeight = answers(listener, SEL_("tableView:heightForHeaderInSection:"));
    delegateAnswers_.footerHeight = answers(listener, SEL_("tableView:heightForFooterInSection:"));
    delegateAnswers_.headerView = answers(listener, SEL_("tableView:viewForHeaderInSection:"));
    delegateAnswers_.footerView = answers(listener, SEL_("tableView:viewForFooterInSection:"));
    delegateAnswers_.didSelect = answers(listener, SEL_("tableView:didSelectRowAtIndexPath:"));
    reloadData();
}

void UITableView::reloadData() {
    // Clearing loaded_ makes the next layoutRows, numberOfSections, numberOfRows or rectForRow
    // call rebuild first.
    loaded_ = false;
    setNeedsLayout();
}

// Asks the data source and delegate for the sections again. The cells in view
// go to the reuse pool but stay in place until layout knows whether a row takes
// one of them back.
void UITableView::rebuild() {
    // loaded_ is set before any data source call, so a source that asks the table for its counts
    // during the rebuild does not start a second rebuild.
    loaded_ = true;
    // Every reload drops the selection.
    selectedRow.reset();
    // Last row first: rows asking again from the top get back the cells they
    // showed, which know their heights when nothing in them changed.
    for (auto it = visibleCells_.rbegin(); it != visibleCells_.rend(); ++it)
        if (!it->second->reuseIdentifier.empty()) cellPool_[it->second->reuseIdentifier].push_back(it->second);
    // Cells with an empty reuse identifier go to no pool and are no longer tracked.
    visibleCells_.clear();
    for (auto& [key, view] : visibleSectionViews_) recycleSectionView(view);
    visibleSectionViews_.clear();
    slots_.clear();

    ObjectRef source = dataSource.lock();
    // With no live data source there are no sections. A source that does not answer
    // numberOfSections gets one section, and a negative answer is clamped to zero on the next
    // line.
    long sections = !source ? 0 : sourceAnswers_.sections ? objc::send<long>(source, SEL_("numberOfSectionsInTableView:"), this) : 1;
    sections = std::max(0L, sections);
    titles_.assign(static_cast<std::size_t>(sections), {});
    rowCounts_.assign(static_cast<std::size_t>(sections), 0);
    // A title is asked for only when the source answers the selector, and a nil answer means no
    // title.
    auto title = [&](bool asked, const char* sel, long section) -> std::optional<std::string> {
        if (!asked) return std::nullopt;
        ObjectRef text = objc::send<ObjectRef>(source, sel_registerName(sel), this, section);
        if (!text) return std::nullopt;
        return objc::textOf(text.get());
    };
    ObjectRef listener = delegate.lock();
    for (long s = 0; s < sections; ++s) {
        auto& t = titles_[static_cast<std::size_t>(s)];
        t.header = title(sourceAnswers_.headerTitle, "tableView:titleForHeaderInSection:", s);
        t.footer = title(sourceAnswers_.footerTitle, "tableView:titleForFooterInSection:", s);
        // The row count is asked for in every section whether or not other selectors are answered,
        // and a negative count becomes zero.
        long rows = std::max(0L, objc::send<long>(source, SEL_("tableView:numberOfRowsInSection:"), this, s));
        rowCounts_[static_cast<std::size_t>(s)] = rows;

        // Headers and footers carry row -1; only their section and kind identify them.
        Slot header{SlotKind::Header, s, -1};
        header.height = sectionHeight(header, &header.automatic);
        // An automatic header already holds its title's height, so it needs measuring in view only
        // when the delegate may supply a view.
        header.measured = !header.automatic || !delegateAnswers_.headerView;
        slots_.push_back(header);
        for (long r = 0; r < rows; ++r) {
            Slot row{SlotKind::Row, s, r};
            // The delegate's height is used only when it answers and is still alive; otherwise the
            // table's rowHeight applies to every row.
            row.height = delegateAnswers_.rowHeight && listener
                             ? objc::send<double>(listener, SEL_("tableView:heightForRowAtIndexPath:"), this, indexPath({s, r}))
                             : rowHeight;
            // A negative height marks the row as self-sizing. For example, with rowHeight -1 and
            // estimatedRowHeight 0, the row starts at kDefaultRowHeight until it is measured.
            row.automatic = row.height < 0;
            row.measured = !row.automatic;
            if (row.automatic) row.height = estimatedRowHeight > 0 ? estimatedRowHeight : uikit::kDefaultRowHeight;
            slots_.push_back(row);
        }
        Slot footer{SlotKind::Footer, s, -1};
        footer.height = sectionHeight(footer, &footer.automatic);
        footer.measured = !footer.automatic || !delegateAnswers_.footerView;
        slots_.push_back(footer);
    }
    // Offsets are placed only after all heights are recorded, since each y depends on every slot
    // before it.
    placeOffsets();
}

// A header's or footer's height from the delegate or the table; an automatic
// one starts as its title's (a view the delegate gives is measured in view).
CGFloat UITableView::sectionHeight(const Slot& slot, bool* automatic) {
    bool header = slot.kind == SlotKind::Header;
    CGFloat height = header ? sectionHeaderHeight : sectionFooterHeight;
    ObjectRef listener = delegate.lock();
    // A live delegate that answers overrides the table-wide height for that kind; otherwise
    // sectionHeaderHeight or sectionFooterHeight stands.
    if (listener && (header ? delegateAnswers_.headerHeight : delegateAnswers_.footerHeight))
        height = objc::send<double>(listener, header ? SEL_("tableView:heightForHeaderInSection:") : SEL_("tableView:heightForFooterInSection:"),
                                    this, slot.section);
    *automatic = height < 0;
    // For example, sectionHeaderHeight -1 with no delegate makes the header automatic, and it
    // starts at its title's height.
    return *automatic ? titleHeight(titleOf(slot)) : height;
}

const std::optional<std::string>& UITableView::titleOf(const Slot& slot) const {
    // The section must lie within titles_, which rebuild sizes to the section count.
    auto& t = titles_[static_cast<std::size_t>(slot.section)];
    return slot.kind == SlotKind::Header ? t.header : t.footer;
}

CGFloat UITableView::titleHeight(const std::optional<std::string>& title) {
    // Any style other than plain is treated as grouped.
    bool grouped = style != uikit::kTableStylePlain;
    // With no title, a grouped table keeps a gap while a plain table gives the slot zero height,
    // and layout then gives it no view.
    if (!title) return grouped ? uikit::kGroupedGap : 0;
    // One measuring view is made on first use and reused for every title after that.
    if (!titleMeasure_) titleMeasure_ = UITableViewHeaderFooterView::make();
    titleMeasure_->label()->text = *title;
    CGFloat least = grouped ? uikit::kGroupedTitleHeight : uikit::kPlainTitleHeight;
    // The measured height at the table's width never falls below the style's minimum, so a short
    // one-line title still gets the minimum height.
    return std::max(least, titleMeasure_->titleHeight(frame().size.width));
}

void UITableView::placeOffsets() {
    // Each slot starts where the previous one ends. In a plain table, an untitled header of 0, two
    // rows of 44 and an untitled footer of 0 get y values 0, 0, 44 and 88, and a content height of
    // 88.
    CGFloat y = 0;
    for (auto& slot : slots_) {
        slot.y = y;
        y += slot.height;
    }
    contentSize = {frame().size.width, y};
}

// The slots that show in the bounds, as [first, last).
std::pair<std::size_t, std::size_t> UITableView::slotsInView() const {
    // The visible band runs from the content offset down by the table's own height.
    CGFloat top = bounds().origin.y, bottom = top + frame().size.height;
    // A slot of no height at the top edge counts as in view, so an estimate of nothing is still measured.
    auto first = std::partition_point(slots_.begin(), slots_.end(), [&](const Slot& s) {
        // A slot counts as above the view when it ends above the top, or ends exactly at the top
        // with some height. With top 100, a 44-high slot at y 56 is above, but a zero-high slot at
        // y 100 is in view.
        return s.y + s.height < top || (s.height > 0 && s.y + s.height <= top);
    });
    // The range ends at the first slot that starts at or below the bottom edge; slots are sorted
    // by y, so a partition point applies.
    auto last = std::partition_point(first, slots_.end(), [&](const Slot& s) { return s.y < bottom; });
    return {static_cast<std::size_t>(first - slots_.begin()), static_cast<std::size_t>(last - slots_.begin())};
}

// The slots in range with some height name the rows and section views to keep; every other shown
// view leaves the table.
void UITableView::recycleOutside(std::pair<std::size_t, std::size_t> range) {
    std::set<Path> rows;
    std::set<std::pair<long, bool>> sections;
    for (std::size_t i = range.first; i < range.second; ++i) {
        const Slot& s = slots_[i];
        if (s.height <= 0) continue;
        if (s.kind == SlotKind::Row) rows.insert({s.section, s.row});
        else sections.insert({s.section, s.kind == SlotKind::Header});
    }
    // Erasing returns the next iterator, so removal is safe while walking the map.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (rows.contains(it->first)) {
            ++it;
            continue;
        }
        Ref<UITableViewCell> cell = it->second;
        it = visibleCells_.erase(it);
        // A cell is taken out of the view tree before it goes into the pool for its identifier.
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier.empty()) cellPool_[cell->reuseIdentifier].push_back(cell);
    }
    for (auto it = visibleSectionViews_.begin(); it != visibleSectionViews_.end();) {
        if (sections.contains(it->first)) {
            ++it;
            continue;
        }
        Ref<UIView> view = it->second;
        it = visibleSectionViews_.erase(it);
        view->removeFromSuperview();
        recycleSectionView(view);
    }
}

// Only header-footer views are pooled: the table's own title views go to their own pool and
// registered identifiers go to theirs. Any other view is simply let go.
void UITableView::recycleSectionView(const Ref<UIView>& view) {
    auto* reusable = objc::as<UITableViewHeaderFooterView>(view.get());
    if (!reusable) return;
    if (reusable->reuseIdentifier == kTitleViewIdentifier) titleViewPool_.emplace_back(reusable);
    else if (headerFooterClasses_.contains(reusable->reuseIdentifier)) headerFooterPool_[reusable->reuseIdentifier].emplace_back(reusable);
}

// A cell already shown for the path is returned, so calls within one layout ask the data source
// only once per row.
Ref<UITableViewCell> UITableView::cellFor(const Slot& slot) {
    Path path{slot.section, slot.row};
    if (auto it = visibleCells_.find(path); it != visibleCells_.end()) return it->second;
    ObjectRef source = dataSource.lock();
    if (!source) return nullptr;
    ObjectRef made = objc::send<ObjectRef>(source, SEL_("tableView:cellForRowAtIndexPath:"), this, indexPath(path));
    Ref<UITableViewCell> cell(objc::as<UITableViewCell>(made.get()));
    // A nil answer, or one that is not a cell, raises a UIKitException naming the row and section.
    if (!cell)
        throw uikit::UIKitException("UITableView failed to obtain a cell from its dataSource for row " + std::to_string(slot.row) +
                                    " in section " + std::to_string(slot.section));
    visibleCells_[path] = cell;
    // The selection is applied to each newly obtained cell, with the highlight only when the
    // cell's selection style allows one.
    if (selectedRow == path) {
        if (cell->selectionStyle != uikit::kSelectionNone) objc::send(cell, SEL_("setHighlighted:animated:"), true, false);
        objc::send(cell, SEL_("setSelected:animated:"), true, false);
    }
    return cell;
}

// The delegate's view for a section, else the table's own showing its title, else none.
Ref<UIView> UITableView::sectionViewFor(const Slot& slot) {
    bool header = slot.kind == SlotKind::Header;
    std::pair<long, bool> key{slot.section, header};
    if (auto it = visibleSectionViews_.find(key); it != visibleSectionViews_.end()) return it->second;
    Ref<UIView> view;
    ObjectRef listener = delegate.lock();
    // The delegate is asked only when it is alive and answers. A non-view answer counts as none,
    // which falls through to the title view.
    if (listener && (header ? delegateAnswers_.headerView : delegateAnswers_.footerView)) {
        ObjectRef given = objc::send<ObjectRef>(listener, header ? SEL_("tableView:viewForHeaderInSection:") : SEL_("tableView:viewForFooterInSection:"),
                                                this, slot.section);
        view = objc::as<UIView>(given.get());
    }
    // A pooled title view is reused before a new one is made, and its label then gets this
    // section's text.
    if (!view && titleOf(slot)) {
        Ref<UITableViewHeaderFooterView> own;
        if (!titleViewPool_.empty()) {
            own = titleViewPool_.back();
            titleViewPool_.pop_back();
        } else {
            own = UITableViewHeaderFooterView::make(kTitleViewIdentifier);
        }
        objc::send(own->label(), SEL_("setText:"), objc::str(*titleOf(slot)));
        view = own;
    }
    // Only a real view is cached, so a section with neither a delegate view nor a title is asked
    // about again at each layout.
    if (view) visibleSectionViews_[key] = view;
    return view;
}

CGFloat UITableView::measure(UIView* view, CGFloat fallback) {
    // The view is fitted to the table's width with the height left free, and a non-positive result
    // gives the fallback.
    CGSize size = objc::send<CGSize>(view, SEL_("systemLayoutSizeFittingSize:withHorizontalFittingPriority:verticalFittingPriority:"),
                                     CGSize{frame().size.width, 0}, uikit::kPriorityRequired, uikit::kPriorityFittingSizeLevel);
    return size.height > 0 ? size.height : fallback;
}

void UITableView::measureSlot(Slot& slot) {
    slot.measured = true;
    if (slot.kind == SlotKind::Row) {
        // The slot is marked measured even when there is no data source; in that case the row
        // keeps its estimate.
        if (auto cell = cellFor(slot)) slot.height = measure(cell.get(), uikit::kDefaultRowHeight);
        return;
    }
    auto view = sectionViewFor(slot);
    // The table's own title views are sized by the title rule, while a delegate's view is fitted
    // and falls back to its current frame height.
    bool own = view && objc::as<UITableViewHeaderFooterView>(view.get()) &&
               objc::as<UITableViewHeaderFooterView>(view.get())->reuseIdentifier == kTitleViewIdentifier;
    slot.height = view && !own ? measure(view.get(), view->frame().size.height) : titleHeight(titleOf(slot));
}

void UITableView::layoutRows() {
    // Holding a reference keeps the table alive while the data source and delegate are called
    // during layout.
    Ref<UITableView> keep(this);
    if (!loaded_) rebuild();
    // Rows are measured top-down as they come into view: one taller than its
    // estimate pushes those below out of view before they are asked for, one
    // shorter pulls the next in. Rows leaving the top give up their cells first.
    std::size_t recycledFrom = slots_.size();
    for (;;) {
        auto range = slotsInView();
        // Views are recycled again only when the first slot in view changes, which happens as
        // measured heights push rows up or down.
        if (range.first != recycledFrom) {
            recycleOutside(range);
            recycledFrom = range.first;
        }
        auto next = std::find_if(slots_.begin() + static_cast<std::ptrdiff_t>(range.first),
                                 slots_.begin() + static_cast<std::ptrdiff_t>(range.second),
                                 [](const Slot& slot) { return !slot.measured; });
        // The loop ends once every slot in view is measured.
        if (next == slots_.begin() + static_cast<std::ptrdiff_t>(range.second)) break;
        CGFloat before = next->height;
        measureSlot(*next);
        // Offsets are redone only on a change. For example, an estimate of 44 measured at 80 moves
        // every slot below down by 36.
        if (next->height != before) placeOffsets();
    }
    auto range = slotsInView();
    // A last recycle frees the views that measuring pushed out of view.
    recycleOutside(range);
    CGFloat width = frame().size.width;
    for (std::size_t i = range.first; i < range.second; ++i) {
        const Slot& slot = slots_[i];
        // Zero-height slots get no view.
        if (slot.height <= 0) continue;
        Ref<UIView> view = slot.kind == SlotKind::Row ? Ref<UIView>(cellFor(slot)) : sectionViewFor(slot);
        if (!view) continue;
        // A view is added only when it is not already in the table, and its frame is then set
        // through a message so that overrides apply.
        if (view->superview().get() != this) addSubview(view.get());
        objc::send(view.get(), SEL_("setFrame:"), CGRectMake(0, slot.y, width, slot.height));
    }
    // Cells a reload put back in the pool and no row took again are out of view now.
    for (auto& [identifier, pool] : cellPool_)
        for (auto& cell : pool)
            if (cell->superview().get() == this) cell->removeFromSuperview();
}

void UITableView::widthChanged() {
    // Only self-sizing slots are queued for measuring again; fixed heights do not depend on the
    // width.
    for (auto& slot : slots_)
        if (slot.automatic) slot.measured = false;
}

void UITableView::registerCell(const std::string& identifier, Class cellClass) {
    // A null class removes the identifier; it is not stored as a registration.
    if (cellClass) cellClasses_[identifier] = cellClass;
    else cellClasses_.erase(identifier);
}

void UITableView::registerHeaderFooter(const std::string& identifier, Class viewClass) {
    if (viewClass) headerFooterClasses_[identifier] = viewClass;
    else headerFooterClasses_.erase(identifier);
}

namespace {

// A free view from `pool`, told it is reused; else a new one of `cls` made with `init`.
template <class View>
ObjectRef reuseOrMake(std::vector<Ref<View>>& pool, Class cls, const std::function<ObjectRef(id)>& init) {
    // Pools are used last-in first-out, and a reused view is told prepareForReuse before it is
    // returned.
    if (!pool.empty()) {
        Ref<View> view = pool.back();
        pool.pop_back();
        objc::send(view, SEL_("prepareForReuse"));
        return view;
    }
    // With an empty pool and no registered class, the answer is nil.
    if (!cls) return nullptr;
    ObjectRef allocated = objc::send<ObjectRef>(cls, SEL_("alloc"));
    return init(allocated.get());
}

}  // namespace

ObjectRef UITableView::dequeueCell(const std::string& identifier) {
    auto registered = cellClasses_.find(identifier);
    // Indexing cellPool_ adds an empty pool for an unseen identifier. A registered class is made
    // with the default cell style and the identifier.
    return reuseOrMake(cellPool_[identifier], registered == cellClasses_.end() ? nullptr : registered->second, [&](id cell) {
        return objc::send<ObjectRef>(cell, SEL_("initWithStyle:reuseIdentifier:"), long{uikit::kCellStyleDefault}, objc::str(identifier));
    });
}

ObjectRef UITableView::dequeueHeaderFooter(const std::string& identifier) {
    auto registered = headerFooterClasses_.find(identifier);
    return reuseOrMake(headerFooterPool_[identifier], registered == headerFooterClasses_.end() ? nullptr : registered->second,
                       [&](id view) { return objc::send<ObjectRef>(view, SEL_("initWithReuseIdentifier:"), objc::str(identifier)); });
}

// Only registered cell classes count here; header-footer registrations do not.
bool UITableView::isRegistered(const std::string& identifier) const { return cellClasses_.contains(identifier); }

long UITableView::numberOfSections() {
    if (!loaded_) rebuild();
    return static_cast<long>(rowCounts_.size());
}

long UITableView::numberOfRows(long section) {
    if (!loaded_) rebuild();
    // A section out of range gives zero rows rather than an error.
    if (section < 0 || section >= static_cast<long>(rowCounts_.size())) return 0;
    return rowCounts_[static_cast<std::size_t>(section)];
}

UITableViewCell* UITableView::visibleCell(Path path) const {
    auto it = visibleCells_.find(path);
    return it == visibleCells_.end() ? nullptr : it->second.get();
}

std::vector<UITableView::Path> UITableView::visibleRows() const {
    std::vector<Path> rows;
    // visibleCells_ is an ordered map on (section, row), so rows come back sorted by section and
    // then row.
    for (auto& [path, cell] : visibleCells_) rows.push_back(path);
    return rows;
}

std::optional<UITableView::Path> UITableView::pathOf(const UITableViewCell* cell) const {
    // This is a linear search over the shown cells, so a cell that is pooled or not shown gives no
    // path.
    for (auto& [path, shown] : visibleCells_)
        if (shown.get() == cell) return path;
    return std::nullopt;
}

UIView* UITableView::visibleSectionView(long section, bool header) const {
    auto it = visibleSectionViews_.find({section, header});
    return it == visibleSectionViews_.end() ? nullptr : it->second.get();
}

std::optional<CGRect> UITableView::rectForRow(Path path) {
    // A stale table is rebuilt but not measured, so the rect of a self-sizing row may still use
    // its estimate.
    if (!loaded_) rebuild();
    for (const Slot& slot : slots_)
        if (slot.kind == SlotKind::Row && slot.section == path.first && slot.row == path.second)
            return CGRectMake(0, slot.y, frame().size.width, slot.height);
    return std::nullopt;
}

void UITableView::scrollRowIntoView(Path path) {
    // Each move may measure rows that come into view; a few moves settle it.
    for (int round = 0; round < 4; ++round) {
        // Laying out first measures the rows now in view, so the rect read next reflects their
        // current heights.
        layoutRows();
        auto rect = rectForRow(path);
        if (!rect) return;
        CGFloat top = bounds().origin.y, height = frame().size.height, y = top;
        // A row above the view is aligned to the top and one below to the bottom. For example,
        // with top 0, height 400 and a row at y 500 with height 44, the new offset is 144.
        if (rect->origin.y < top) y = rect->origin.y;
        else if (CGRectGetMaxY(*rect) > top + height) y = CGRectGetMaxY(*rect) - height;
        // The offset is clamped to the scrollable range, so a row near the end may stay short of
        // the edge.
        y = std::clamp<CGFloat>(y, 0, maximumOffsetY());
        if (y == top) return;
        setContentOffset({bounds().origin.x, y});
    }
    // This final layout fills the view after the last move when four rounds did not settle.
    layoutRows();
}

void UITableView::userTapRow(Path path) {
    Ref<UITableView> keep(this);
    Ref<UITableViewCell> cell(visibleCell(path));
    // Only a cell currently shown can be tapped.
    if (!cell) return;
    // The previous row is deselected first, so at most one row shows as selected.
    if (selectedRow && *selectedRow != path) deselectRow(*selectedRow);
    selectedRow = path;
    if (cell->selectionStyle != uikit::kSelectionNone) objc::send(cell, SEL_("setHighlighted:animated:"), true, false);
    objc::send(cell, SEL_("setSelected:animated:"), true, false);
    // The delegate is told after the cell shows its selection, and only when it is alive and
    // answers.
    if (ObjectRef listener = delegate.lock(); listener && delegateAnswers_.didSelect)
        objc::send(listener, SEL_("tableView:didSelectRowAtIndexPath:"), this, indexPath(path));
}

void UITableView::deselectRow(Path path) {
    // Only a matching selection is cleared; a cell that is shown is always told to unselect and
    // unhighlight.
    if (selectedRow == path) selectedRow.reset();
    if (Ref<UITableViewCell> cell{visibleCell(path)}) {
        objc::send(cell, SEL_("setSelected:animated:"), false, false);
        objc::send(cell, SEL_("setHighlighted:animated:"), false, false);
    }
}

namespace {

UITableView& table(id obj) { return objc::self<UITableView>(obj); }

ObjectRef initWithFrameStyle(id obj, SEL, CGRect frame, long style) {
    // The style is set before the frame, so any layout the frame triggers sees it.
    table(obj).style = style;
    objc::send(obj, SEL_("setFrame:"), frame);
    return obj;
}
ObjectRef initWithFrame(id obj, SEL, CGRect frame) { return initWithFrameStyle(obj, nullptr, frame, uikit::kTableStylePlain); }
// A new width measures self-sizing rows and titles again.
void setFrame(id obj, SEL, CGRect frame) {
    // The flag is true for any width change, whether the table gets wider or narrower.
    bool wider = frame.size.width != table(obj).frame().size.width;
    table(obj).setFrame(frame);
    if (wider) table(obj).widthChanged();
}
long style(id obj, SEL) { return table(obj).style; }
ObjectRef dataSource(id obj, SEL) { return table(obj).dataSource.lock(); }
void setDataSource(id obj, SEL, id source) { table(obj).setDataSource(source); }
ObjectRef delegate(id obj, SEL) { return table(obj).delegate.lock(); }
void setDelegate(id obj, SEL, id listener) { table(obj).setDelegate(listener); }
void reloadData(id obj, SEL) { table(obj).reloadData(); }
void layoutSubviews(id obj, SEL) {
    table(obj).applySolvedFrames();
    table(obj).layoutRows();
}

void registerCell(id obj, SEL, id cls, id identifier) { table(obj).registerCell(objc::textOf(identifier), classFrom(cls)); }
void registerHeaderFooter(id obj, SEL, id cls, id identifier) {
    table(obj).registerHeaderFooter(objc::textOf(identifier), classFrom(cls));
}
ObjectRef dequeueCell(id obj, SEL, id identifier) { return table(obj).dequeueCell(objc::textOf(identifier)); }
ObjectRef dequeueCellForPath(id obj, SEL, id identifier, id) {
    std::string name = objc::textOf(identifier);
    // The variant with an index path requires a registered class and raises otherwise; the path
    // argument is not used.
    if (!table(obj).isRegistered(name))
        throw uikit::UIKitException("unable to dequeue a cell with identifier " + name +
                                    " - must register a nib or a class for the identifier or connect a prototype cell in a storyboard");
    return table(obj).dequeueCell(name);
}
ObjectRef dequeueHeaderFooter(id obj, SEL, id identifier) { return table(obj).dequeueHeaderFooter(objc::textOf(identifier)); }

ObjectRef cellForRow(id obj, SEL, id path) {
    auto p = pathFrom(path);
    // Only a shown cell is returned; rows out of view give nil.
    return p ? ObjectRef(table(obj).visibleCell(*p)) : nullptr;
}
ObjectRef indexPathForCell(id obj, SEL, id cell) {
    auto p = table(obj).pathOf(objc::as<UITableViewCell>(cell));
    // A cell that is not shown, or an object that is not a cell, gives nil.
    return p ? indexPath(*p) : nullptr;
}
ObjectRef visibleCells(id obj, SEL) {
    std::vector<ObjectRef> cells;
    for (auto& p : table(obj).visibleRows()) cells.emplace_back(table(obj).visibleCell(p));
    return NSArray::make(std::move(cells));
}
ObjectRef indexPathsForVisibleRows(id obj, SEL) {
    std::vector<ObjectRef> paths;
    for (auto& p : table(obj).visibleRows()) paths.push_back(indexPath(p));
    return NSArray::make(std::move(paths));
}
// Only section views currently shown are returned.
ObjectRef headerViewForSection(id obj, SEL, long section) { return table(obj).visibleSectionView(section, true); }
ObjectRef footerViewForSection(id obj, SEL, long section) { return table(obj).visibleSectionView(section, false); }
ObjectRef indexPathForSelectedRow(id obj, SEL) {
    auto& selected = table(obj).selectedRow;
    return selected ? indexPath(*selected) : nullptr;
}
void deselectRow(id obj, SEL, id path, bool) {
    if (auto p = pathFrom(path)) table(obj).deselectRow(*p);
}
long numberOfSections(id obj, SEL) { return table(obj).numberOfSections(); }
long numberOfRows(id obj, SEL, long section) { return table(obj).numberOfRows(section); }
CGRect rectForRow(id obj, SEL, id path) {
    auto p = pathFrom(path);
    // A bad path or an unknown row gives a zero rect.
    return p ? table(obj).rectForRow(*p).value_or(CGRect{}) : CGRect{};
}

double rowHeight(id obj, SEL) { return table(obj).rowHeight; }
double estimatedRowHeight(id obj, SEL) { return table(obj).estimatedRowHeight; }
double sectionHeaderHeight(id obj, SEL) { return table(obj).sectionHeaderHeight; }
double sectionFooterHeight(id obj, SEL) { return table(obj).sectionFooterHeight; }
// A height set anew takes effect at the next reload, as the recorded sections keep theirs.
void setRowHeight(id obj, SEL, double h) { table(obj).rowHeight = h; }
void setEstimatedRowHeight(id obj, SEL, double h) { table(obj).estimatedRowHeight = h; }
void setSectionHeaderHeight(id obj, SEL, double h) { table(obj).sectionHeaderHeight = h; }
void setSectionFooterHeight(id obj, SEL, double h) { table(obj).sectionFooterHeight = h; }
long separatorStyle(id obj, SEL) { return table(obj).separatorStyle; }
void setSeparatorStyle(id obj, SEL, long s) { table(obj).separatorStyle = s; }

// UITableView is registered as a subclass of UIScrollView, and its instances are backed by the
// UITableView struct.
objc::ClassRegistration tableViewClass("UIScrollView", [] {
    objc::ClassBuilder("UITableView", "UIScrollView")
        .instances<UITableView>()
        .method("initWithFrame:style:", &initWithFrameStyle)
        .method("initWithFrame:", &initWithFrame)
        .method("setFrame:", &setFrame)
        .method("style", &style)
        .method("dataSource", &dataSource)
        .method("setDataSource:", &setDataSource)
        .method("delegate", &delegate)
        .method("setDelegate:", &setDelegate)
        .method("reloadData", &reloadData)
        .method("layoutSubviews", &layoutSubviews)
        .method("registerClass:forCellReuseIdentifier:", &registerCell)
        .method("registerClass:forHeaderFooterViewReuseIdentifier:", &registerHeaderFooter)
        .method("dequeueReusableCellWithIdentifier:", &dequeueCell)
        .method("dequeueReusableCellWithIdentifier:forIndexPath:", &dequeueCellForPath)
        .method("dequeueReusableHeaderFooterViewWithIdentifier:", &dequeueHeaderFooter)
        .method("cellForRowAtIndexPath:", &cellForRow)
        .method("indexPathForCell:", &indexPathForCell)
        .method("visibleCells", &visibleCells)
        .method("indexPathsForVisibleRows", &indexPathsForVisibleRows)
        .method("headerViewForSection:", &headerViewForSection)
        .method("footerViewForSection:", &footerViewForSection)
        .method("indexPathForSelectedRow", &indexPathForSelectedRow)
        .method("deselectRowAtIndexPath:animated:", &deselectRow)
        .method("numberOfSections", &numberOfSections)
        .method("numberOfRowsInSection:", &numberOfRows)
        .method("rectForRowAtIndexPath:", &rectForRow)
        .method("rowHeight", &rowHeight)
        .method("setRowHeight:", &setRowHeight)
        .method("estimatedRowHeight", &estimatedRowHeight)
        .method("setEstimatedRowHeight:", &setEstimatedRowHeight)
        .method("sectionHeaderHeight", &sectionHeaderHeight)
        .method("setSectionHeaderHeight:", &setSectionHeaderHeight)
        .method("sectionFooterHeight", &sectionFooterHeight)
        .method("setSectionFooterHeight:", &setSectionFooterHeight)
        .method("separatorStyle", &separatorStyle)
        .method("setSeparatorStyle:", &setSeparatorStyle)
        .build();
});

}  // namespace
