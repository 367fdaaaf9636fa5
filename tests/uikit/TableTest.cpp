// Tables: registration, dequeue and reuse, cells only for rows in view,
// heights from the delegate and from constraints, section views and titles,
// selection, reloads, and the table screen.
#include <functional>
#include <optional>

#include "UIKitTestSupport.h"
#include "platform/foundation/NSArray.h"
#include "platform/uikit/layout/NSLayoutConstraint.h"
#include "platform/uikit/UIKitError.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewController.h"

using objc::ObjectRef;
using objc::Ref;
using Path = UITableView::Path;

namespace {

// What the data source and delegate serve, and what they were asked.
struct Model {
    // Outer index is the section, inner the row. sectionCount and rowCount answer from it, and
    // cellForRow reads each row's text here.
    std::vector<std::vector<std::string>> sections;  // each row's text
    // Indexed by section. A section past the end or holding nullopt has no title, and title() then
    // answers nullptr.
    std::vector<std::optional<std::string>> headers, footers;
    // The reuse identifier cellForRow dequeues with; table() registers the cell class only under
    // "Row".
    std::string identifier = "Row";
    bool wrapping = false;  // rows are a wrapping label pinned to the content view's margins
    bool switchRows = false;  // rows are a 44-high band with a title and a switch, over a wrapping description
    // Indexed by row alone, so every section gets the same heights. Rows past the end answer -1
    // too.
    std::vector<double> rowHeights;  // by row; -1 is automatic
    double headerHeight = -1, footerHeight = -1;
    std::optional<double> customHeader;  // a header view of this height, for every section
    // A log of the callbacks in the order they ran: count() tallies entries, and the reload test
    // compares the whole sequence.
    std::vector<std::string> asked;
    // Each distinct cell dequeued in cellForRow, held once, so size() counts the cells the table
    // made rather than the rows shown.
    std::vector<Ref<UITableViewCell>> cellsMade;
};
// The callbacks are plain functions with no context argument, so they all share this one static
// model. The fixture resets it in SetUp and TearDown.
Model& model() {
    static Model m;
    return m;
}

// Formats an index path as "section.row", e.g. "0.55", matching the entries logged in `asked`.
std::string pathText(id path) {
    auto* p = objc::as<NSIndexPath>(path);
    return std::to_string(p->section) + "." + std::to_string(p->row);
}

long sectionCount(id, SEL, id) {
    model().asked.push_back("sections");
    return static_cast<long>(model().sections.size());
}
long rowCount(id, SEL, id, long section) {
    model().asked.push_back("rows " + std::to_string(section));
    // .at throws if the table asks about a section the model does not have.
    return static_cast<long>(model().sections.at(static_cast<std::size_t>(section)).size());
}
ObjectRef title(const std::vector<std::optional<std::string>>& titles, long section) {
    auto s = static_cast<std::size_t>(section);
    // nullptr both for an index past the vector and for a section that holds nullopt.
    return s < titles.size() && titles[s] ? objc::str(*titles[s]) : nullptr;
}
ObjectRef headerTitle(id, SEL, id, long section) { return title(model().headers, section); }
ObjectRef footerTitle(id, SEL, id, long section) { return title(model().footers, section); }

// A wrapping label pinned to the content view's margins, made once per cell.
UILabel* wrappingLabel(UITableViewCell& cell) {
    // Content view subviews only hold this label once it is made, so a reused cell returns its
    // first subview instead of adding a second label and set of pins.
    UIView* content = cell.content();
    if (!content->subviews().empty()) return objc::as<UILabel>(content->subviews().front().get());
    auto label = UILabel::make();
    label->numberOfLines = 0;
    // Turns off autoresizing-mask constraints so that only the four pins below place and size the
    // label.
    objc::send(label, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    content->addSubview(label.get());
    ObjectRef guide = objc::send<ObjectRef>(content, SEL_("layoutMarginsGuide"));
    // Pinning top and bottom to the margins guide lets the label's text height decide the row's
    // height under self-sizing.
    for (const char* edge : {"topAnchor", "bottomAnchor", "leadingAnchor", "trailingAnchor"}) {
        ObjectRef a = objc::send<ObjectRef>(label, sel_registerName(edge));
        ObjectRef b = objc::send<ObjectRef>(guide, sel_registerName(edge));
        objc::send(objc::send<ObjectRef>(a, SEL_("constraintEqualToAnchor:"), b), SEL_("setActive:"), true);
    }
    return label.get();
}

// Looks up both anchors by selector name and activates `item.edge == to.toEdge + constant`.
void pin(id item, const char* edge, id to, const char* toEdge, double constant = 0) {
    ObjectRef a = objc::send<ObjectRef>(item, sel_registerName(edge));
    ObjectRef b = objc::send<ObjectRef>(to, sel_registerName(toEdge));
    objc::send(objc::send<ObjectRef>(a, SEL_("constraintEqualToAnchor:constant:"), b, constant), SEL_("setActive:"), true);
}
// Turns off autoresizing-mask constraints on the view and adds it to `parent`, returning the same
// reference for pinning.
template <class View>
Ref<View> constrained(UIView* parent, Ref<View> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(view.get());
    return view;
}

// A switch row as a settings page has: the band's title and switch, the description below; made once per cell.
UILabel* switchRowDescription(UITableViewCell& cell) {
    UIView* content = cell.content();
    // The band is added before the description, so on a reused cell the description is the content
    // view's last subview.
    if (!content->subviews().empty()) return objc::as<UILabel>(content->subviews().back().get());
    auto band = constrained(content, UIView::make());
    pin(band.get(), "topAnchor", content, "topAnchor");
    pin(band.get(), "leadingAnchor", content, "leadingAnchor");
    pin(band.get(), "trailingAnchor", content, "trailingAnchor");
    // A fixed 44-high band, so a row's height is 44 plus whatever the description below it needs.
    objc::send(objc::send<ObjectRef>(objc::send<ObjectRef>(band, SEL_("heightAnchor")), SEL_("constraintEqualToConstant:"), 44.0),
               SEL_("setActive:"), true);
    auto title = constrained(band.get(), UILabel::make("Title"));
    // Title 16 in from the band's leading edge and switch 16 in from its trailing edge, both
    // centred on the band vertically.
    pin(title.get(), "leadingAnchor", band.get(), "leadingAnchor", 16);
    pin(title.get(), "centerYAnchor", band.get(), "centerYAnchor");
    auto toggle = constrained(band.get(), objc::make<UISwitch>(UISwitch::cls()));
    pin(toggle.get(), "trailingAnchor", band.get(), "trailingAnchor", -16);
    pin(toggle.get(), "centerYAnchor", band.get(), "centerYAnchor");
    auto description = constrained(content, UILabel::make());
    description->numberOfLines = 0;
    // 4 below the band, 16 in from each side, and 5 above the bottom, so a row measures 44 + 4 +
    // description height + 5.
    pin(description.get(), "topAnchor", band.get(), "bottomAnchor", 4);
    pin(description.get(), "leadingAnchor", content, "leadingAnchor", 16);
    pin(description.get(), "trailingAnchor", content, "trailingAnchor", -16);
    pin(description.get(), "bottomAnchor", content, "bottomAnchor", -5);
    return description.get();
}

// Logs the request and dequeues a cell with the path, which throws for an identifier never
// registered. It records newly made cells, then puts the row's text into the label the model's
// mode picks. Plain rows use the cell's own textLabel.
ObjectRef cellForRow(id, SEL, id table, id path) {
    model().asked.push_back("cell " + pathText(path));
    ObjectRef made = objc::send<ObjectRef>(table, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"),
                                           objc::str(model().identifier), path);
    auto& cell = objc::self<UITableViewCell>(made.get());
    // A cell counts as fresh only if this exact object was never returned before, so reused cells
    // are not counted twice.
    bool fresh = std::none_of(model().cellsMade.begin(), model().cellsMade.end(), [&](auto& c) { return c.get() == &cell; });
    if (fresh) model().cellsMade.emplace_back(&cell);
    auto* p = objc::as<NSIndexPath>(path);
    std::string text = model().sections.at(static_cast<std::size_t>(p->section)).at(static_cast<std::size_t>(p->row));
    UILabel* label = model().wrapping     ? wrappingLabel(cell)
                     : model().switchRows ? switchRowDescription(cell)
                                          : objc::cast<UILabel>(objc::send<ObjectRef>(made, SEL_("textLabel")).get());
    objc::send(label, SEL_("setText:"), objc::str(text));
    return made;
}

// Row heights come from the row index only; -1 for rows past the model's list.
double rowHeight(id, SEL, id, id path) {
    auto row = static_cast<std::size_t>(objc::as<NSIndexPath>(path)->row);
    return row < model().rowHeights.size() ? model().rowHeights[row] : -1;
}
double headerHeight(id, SEL, id, long) { return model().headerHeight; }
double footerHeight(id, SEL, id, long) { return model().footerHeight; }
// Nothing when no custom header is set. The view is 10 wide and the custom height high, and the
// test expects the table to shown it 390 wide while keeping that height.
ObjectRef headerView(id, SEL, id, long) {
    if (!model().customHeader) return nullptr;
    auto view = UIView::make(CGRectMake(0, 0, 10, *model().customHeader));
    return view;
}
// Logs the tapped path together with the table's selected row at the moment of the call. The test
// uses this to check that selection is set before the delegate is told.
void didSelect(id, SEL, id table, id path) {
    ObjectRef selected = objc::send<ObjectRef>(table, SEL_("indexPathForSelectedRow"));
    model().asked.push_back("did select " + pathText(path) + " (selected " + pathText(selected.get()) + ")");
}
// Stands in for prepareForReuse so that each reuse is logged. It also clears the cell's selected
// flag.
void countReuse(id obj, SEL) {
    model().asked.push_back("prepareForReuse");
    objc::self<UITableViewCell>(obj).selected = false;
}

objc::ClassRegistration tableTestClasses("UITableViewCell", [] {
    objc::ClassBuilder("TableTestSource", "NSObject")
        .method("numberOfSectionsInTableView:", &sectionCount)
        .method("tableView:numberOfRowsInSection:", &rowCount)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .method("tableView:titleForHeaderInSection:", &headerTitle)
        .method("tableView:titleForFooterInSection:", &footerTitle)
        .build();
    // Only what a data source must answer.
    objc::ClassBuilder("TableTestMinimalSource", "NSObject")
        .method("tableView:numberOfRowsInSection:", &rowCount)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .build();
    // A delegate that only answers heights and the header view, all read from the shared model.
    objc::ClassBuilder("TableTestHeights", "NSObject")
        .method("tableView:heightForRowAtIndexPath:", &rowHeight)
        .method("tableView:heightForHeaderInSection:", &headerHeight)
        .method("tableView:heightForFooterInSection:", &footerHeight)
        .method("tableView:viewForHeaderInSection:", &headerView)
        .build();
    objc::ClassBuilder("TableTestSelection", "NSObject").method("tableView:didSelectRowAtIndexPath:", &didSelect).build();
    // The cell class table() registers for "Row"; every dequeued cell in these tests is one of
    // these.
    objc::ClassBuilder("TableTestCell", "UITableViewCell").method("prepareForReuse", &countReuse).build();
});

std::vector<std::string> rowsOf(int count, const std::string& prefix = "Row ") {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back(prefix + std::to_string(i));
    return rows;
}

class TableTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // The model is static and outlives each test, so it starts empty here and is emptied again
        // in TearDown.
        model() = Model{};
        source = objc::makeObject(objc::requireClass("TableTestSource"));
    }
    void TearDown() override {
        model() = Model{};
        UIKitTest::TearDown();
    }

    // A table 390 by `height` with the test's data source, the cell class registered, laid out.
    Ref<UITableView> table(double height = 440, long style = uikit::kTableStylePlain, id delegate = nullptr,
                           id dataSource = nullptr) {
        auto t = objc::make<UITableView>(UITableView::cls());
        // Frame is 390 wide and `height` high in the given style.
        objc::send<ObjectRef>(t, SEL_("initWithFrame:style:"), CGRectMake(0, 0, 390, height), style);
        // Only "Row" is registered. Dequeuing any other identifier finds no class, which the
        // dequeue test relies on.
        objc::send(t, SEL_("registerClass:forCellReuseIdentifier:"), objc::requireClass("TableTestCell"), objc::str("Row"));
        objc::send(t, SEL_("setDataSource:"), dataSource ? dataSource : source.get());
        // `delegate` may be null, leaving the table with no delegate at all.
        objc::send(t, SEL_("setDelegate:"), delegate);
        // Lays out before returning, so the cells for rows in view have already been asked for.
        t->layoutIfNeeded();
        return t;
    }
    // Sets the offset and lays out at once, so visible rows and cells are current on return.
    static void scrollTo(UITableView* t, double y) {
        objc::send(t, SEL_("setContentOffset:"), CGPoint{0, y});
        t->layoutIfNeeded();
    }
    static std::vector<Path> visible(UITableView* t) { return t->visibleRows(); }
    // Both ends are included, all in section 0: rowsBetween(0, 9) is ten paths.
    static std::vector<Path> rowsBetween(long first, long last) {
        std::vector<Path> out;
        for (long r = first; r <= last; ++r) out.push_back({0, r});
        return out;
    }
    // NSIndexPath::make takes the row first, then the section. The answer is nothing for a row
    // that has no cell in view.
    static ObjectRef cellAt(UITableView* t, long section, long row) {
        return objc::send<ObjectRef>(t, SEL_("cellForRowAtIndexPath:"), NSIndexPath::make(row, section));
    }
    static CGRect rowRect(UITableView* t, long section, long row) { return t->rectForRow({section, row}).value(); }
    // Counts only entries equal to `what` exactly, e.g. "cell 0.10".
    static std::size_t count(const std::string& what) {
        return static_cast<std::size_t>(std::count(model().asked.begin(), model().asked.end(), what));
    }

    ObjectRef source;
};

}  // namespace

// Three rows make three cells, and the reload to an empty section takes them all out of the
// table's subviews. The plain dequeues below then draw on whatever the table kept.
TEST_F(TableTest, DequeueFollowsTheRegistrationAndThePool) {
    model().sections = {rowsOf(3)};
    auto t = table();
    // Emptied and reloaded: the three cells go to the pool.
    model().sections = {{}};
    objc::send(t, SEL_("reloadData"));
    t->layoutIfNeeded();
    EXPECT_TRUE(t->subviews().empty());
    // Clears the log so only the dequeues below are counted.
    model().asked.clear();

    ObjectRef path = NSIndexPath::make(0, 0);
    auto dequeue = [&](const char* identifier) {
        return objc::send<ObjectRef>(t, SEL_("dequeueReusableCellWithIdentifier:"), objc::str(identifier));
    };
    // A free cell comes back told it is reused, before any new one is made.
    for (int i = 0; i < 3; ++i) {
        // Each of the first three dequeues must return a cell made earlier.
        ObjectRef cell = dequeue("Row");
        EXPECT_TRUE(std::any_of(model().cellsMade.begin(), model().cellsMade.end(), [&](auto& c) { return c.get() == cell.get(); }));
    }
    // Each reused cell was sent prepareForReuse, once per dequeue.
    EXPECT_EQ(count("prepareForReuse"), 3u);
    // The fourth dequeue finds nothing left to reuse, so it makes a TableTestCell carrying the
    // "Row" identifier.
    ObjectRef fresh = dequeue("Row");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(object_getClass(fresh.get()), objc::requireClass("TableTestCell"));
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(fresh, SEL_("reuseIdentifier"))), "Row");
    // Still 3: a newly made cell is not told it is reused.
    EXPECT_EQ(count("prepareForReuse"), 3u);

    // An identifier never registered: nothing from the plain call, an error from the one with a path.
    EXPECT_FALSE(dequeue("Other"));
    EXPECT_THROW(objc::send<ObjectRef>(t, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"), objc::str("Other"), path),
                 uikit::UIKitException);

    // Header and footer views follow the same rule: nothing before a class is registered for the
    // identifier, a new view of that class after.
    EXPECT_FALSE(objc::send<ObjectRef>(t, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"), objc::str("Header")));
    objc::send(t, SEL_("registerClass:forHeaderFooterViewReuseIdentifier:"), UITableViewHeaderFooterView::cls(), objc::str("Header"));
    ObjectRef header = objc::send<ObjectRef>(t, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"), objc::str("Header"));
    ASSERT_TRUE(objc::as<UITableViewHeaderFooterView>(header.get()));
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(header, SEL_("reuseIdentifier"))), "Header");
    EXPECT_TRUE(objc::send<ObjectRef>(header, SEL_("contentView")));
}

TEST_F(TableTest, OnlyRowsInViewHaveCellsAndScrollingReusesThem) {
    model().sections = {rowsOf(100)};
    // 440 / 44 gives exactly rows 0 to 9 in view, so only ten cells are made and row 10 is never
    // asked for.
    auto t = table(440);  // ten rows of 44
    EXPECT_EQ(visible(t.get()), rowsBetween(0, 9));
    EXPECT_EQ(model().cellsMade.size(), 10u);
    EXPECT_EQ(count("cell 0.10"), 0u);
    EXPECT_FALSE(cellAt(t.get(), 0, 10));
    // The content height covers all 100 rows at the default 44, although only ten cells exist.
    EXPECT_EQ(t->contentSize.height, 100 * 44);
    EXPECT_EQ(t->subviews().size(), 10u);

    // Half a row on: row 10 shows in part, on a cell that row 0 gave up.
    scrollTo(t.get(), 22);
    EXPECT_EQ(visible(t.get()), rowsBetween(0, 10));
    EXPECT_EQ(model().cellsMade.size(), 11u);

    // Offset 2200 spans exactly rows 50 to 59. The eleven existing cells are enough, so none is
    // made, and ten reuses are logged.
    scrollTo(t.get(), 44 * 50);
    EXPECT_EQ(visible(t.get()), rowsBetween(50, 59));
    EXPECT_EQ(model().cellsMade.size(), 11u);
    EXPECT_EQ(count("prepareForReuse"), 10u);
    EXPECT_FALSE(cellAt(t.get(), 0, 0));
    ObjectRef cell = cellAt(t.get(), 0, 55);
    ASSERT_TRUE(cell);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(objc::send<ObjectRef>(cell, SEL_("textLabel")), SEL_("text"))), "Row 55");
    // Cell frames are in content coordinates: row 55 sits at 44 * 55 = 2420.
    EXPECT_EQ(objc::as<UIView>(cell.get())->frame(), CGRectMake(0, 44 * 55, 390, 44));
    EXPECT_EQ(pathText(objc::send<ObjectRef>(t, SEL_("indexPathForCell:"), cell).get()), "0.55");
}

TEST_F(TableTest, SelfSizingRowsAreMeasuredFromTheirConstraintsAsTheyComeIntoView) {
    // Text long enough to wrap onto several lines at a 358-point label width.
    std::string longText = "Hides the typing notice from the people you chat with, and keeps read receipts to yourself";
    model().wrapping = true;
    model().sections = {{"Short", longText, "Short again"}};
    for (int i = 0; i < 40; ++i) model().sections[0].push_back(longText);
    // A 300-high table, so only the first few of the 43 rows come into view and get measured.
    auto t = table(300);

    auto label = UILabel::make();
    label->numberOfLines = 0;
    auto heightOf = [&](const std::string& text) {
        label->text = text;
        // A row's expected height is the label's wrapped height at 390 less the two 16 side
        // margins, plus the vertical margin above and below.
        return label->fittingSize(390 - 2 * 16).height + 2 * uikit::kCellVerticalMargin;
    };
    ASSERT_GT(heightOf(longText), heightOf("Short"));
    EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 0).size.height, heightOf("Short"));
    EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 1).size.height, heightOf(longText));
    // Row 2 starts where rows 0 and 1 end, so measured heights feed the row positions.
    EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 2).origin.y, heightOf("Short") + heightOf(longText));
    // The label inside takes the row's width less the margins, and the height its text needs.
    auto* cell = objc::as<UITableViewCell>(cellAt(t.get(), 0, 1).get());
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->frame().size.height, heightOf(longText));
    UIView* shown = cell->contentView->subviews().front().get();
    // 11 and 22 write out the vertical margin by hand. They agree with heightOf only while
    // kCellVerticalMargin is 11.
    CGRect want = CGRectMake(16, 11, 390 - 32, heightOf(longText) - 22);
    EXPECT_NEAR(shown->frame().origin.x, want.origin.x, 1e-6);
    EXPECT_NEAR(shown->frame().origin.y, want.origin.y, 1e-6);
    EXPECT_NEAR(shown->frame().size.width, want.size.width, 1e-6);
    EXPECT_NEAR(shown->frame().size.height, want.size.height, 1e-6);
    // Rows out of view keep the estimate, and nobody asked for their cells.
    EXPECT_EQ(count("cell 0.42"), 0u);
    // Row 42 is far below the 300-point view, so it keeps kDefaultRowHeight until it scrolls in.
    EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 42).size.height, uikit::kDefaultRowHeight);

    // A narrower table measures again.
    objc::send(t, SEL_("setFrame:"), CGRectMake(0, 0, 200, 300));
    t->layoutIfNeeded();
    EXPECT_GT(rowRect(t.get(), 0, 1).size.height, heightOf(longText));
}

// A settings page's switch rows in a grouped table: each is 44 + 4 + its wrapped description + 5.
TEST_F(TableTest, SwitchRowsGrowWithTheirDescriptions) {
    std::vector<std::string> descriptions = {"", "Keeps read receipts to yourself",
                                             "Hides the typing notice from the people you chat with, and keeps read receipts to "
                                             "yourself until you switch it back on in these settings"};
    model().switchRows = true;
    // Three identical sections; the heights are checked in section 1 to test a section after the
    // first in the grouped style.
    model().sections = {descriptions, descriptions, descriptions};
    auto t = table(844, uikit::kTableStyleGrouped);
    auto label = UILabel::make();
    label->numberOfLines = 0;
    for (std::size_t row = 0; row < descriptions.size(); ++row) {
        label->text = descriptions[row];
        // The description's width is 390 less its two 16-point insets.
        double described = label->fittingSize(390 - 32).height;
        EXPECT_DOUBLE_EQ(rowRect(t.get(), 1, static_cast<long>(row)).size.height, 44 + 4 + described + 5) << descriptions[row];
    }
    auto* cell = objc::as<UITableViewCell>(cellAt(t.get(), 0, 2).get());
    ASSERT_TRUE(cell);
    // The content view's first subview is the band, and the switch was added to the band after the
    // title, so it is the band's last subview.
    UIView* toggle = cell->contentView->subviews().front()->subviews().back().get();
    // The trailing pin of -16 puts the switch at 390 - 16 - its width, and the test expects that
    // width to be 51. The vertical centring on the 44 band gives (44 - 31) / 2 for a 31-high
    // switch.
    EXPECT_NEAR(toggle->frameInRoot().origin.x, 390 - 16 - 51, 1e-6);
    EXPECT_NEAR(toggle->frame().origin.y, (44 - 31) / 2.0, 1e-6);
}

// Section 0 has two rows with a header title, and section 1 has one row with only a footer title.
// Each case swaps the delegate's answers and checks where section 1's row lands.
TEST_F(TableTest, HeightsAndSectionViewsComeFromTheDelegateOrTheTitles) {
    model().sections = {rowsOf(2), rowsOf(1)};
    model().headers = {"Privacy", std::nullopt};
    model().footers = {std::nullopt, "Made with care"};
    auto heights = objc::makeObject(objc::requireClass("TableTestHeights"));
    struct Case {
        const char* name;
        std::vector<double> rows;
        double header, footer;
        std::optional<double> customHeader;
        CGFloat firstHeader, firstFooter, secondHeader;  // heights shown
    } cases[] = {
        {"the delegate's heights", {60, 80}, 44, 0.67, std::nullopt, 44, 0.67, 44},
        {"a custom header view sized by its frame", {60, 80}, -1, 100, 44.0, 44, 100, 44},
        {"automatic: the titles' heights", {-1, -1}, -1, -1, std::nullopt, uikit::kPlainTitleHeight, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model().rowHeights = c.rows;
        model().headerHeight = c.header;
        model().footerHeight = c.footer;
        model().customHeader = c.customHeader;
        auto t = table(844, uikit::kTableStylePlain, heights.get());
        // Automatic row heights fall back to 44 each, so 88 for section 0's two rows.
        CGFloat rowsHigh = c.rows[0] < 0 ? 88 : c.rows[0] + c.rows[1];
        EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 0).origin.y, c.firstHeader);
        EXPECT_DOUBLE_EQ(rowRect(t.get(), 0, 1).size.height, c.rows[1] < 0 ? 44 : c.rows[1]);
        // Section 1's row comes after header 0, the rows, footer 0 and header 1. In the first case
        // that is 44 + 140 + 0.67 + 44 = 228.67.
        EXPECT_DOUBLE_EQ(rowRect(t.get(), 1, 0).origin.y, c.firstHeader + rowsHigh + c.firstFooter + c.secondHeader);
        UIView* header = objc::as<UIView>(objc::send<ObjectRef>(t, SEL_("headerViewForSection:"), 0L).get());
        ASSERT_TRUE(header);
        // The header spans the table's full 390 width whatever width the view was made with, and
        // has the height the table settled on.
        EXPECT_EQ(header->frame(), CGRectMake(0, 0, 390, c.firstHeader));
        if (!c.customHeader) {
            // The table's own view shows the title.
            auto* own = objc::as<UITableViewHeaderFooterView>(header);
            ASSERT_TRUE(own);
            EXPECT_EQ(own->textLabel->text, "Privacy");
        }
    }
}

TEST_F(TableTest, OptionalDataSourceMessagesAreSentOnlyWhenAnswered) {
    // Without numberOfSectionsInTableView: the table assumes one section, so only section 0's
    // three rows appear.
    model().sections = {rowsOf(3), rowsOf(5)};  // the minimal source never says there are two
    model().headers = {"Never asked"};
    auto minimal = objc::makeObject(objc::requireClass("TableTestMinimalSource"));
    struct Case {
        long style;
        CGFloat firstRowY;
    } cases[] = {{uikit::kTableStylePlain, 0}, {uikit::kTableStyleGrouped, uikit::kGroupedGap}};
    for (const auto& c : cases) {
        // The minimal source is passed as the data source, and the table has no delegate.
        auto t = table(440, c.style, nullptr, minimal.get());
        EXPECT_EQ(t->numberOfSections(), 1);
        EXPECT_EQ(visible(t.get()), rowsBetween(0, 2));
        // In the grouped style the first row sits below kGroupedGap; in the plain style it starts
        // at 0.
        EXPECT_EQ(rowRect(t.get(), 0, 0).origin.y, c.firstRowY);
        // No header view, because the minimal source never answers a title, even though the model
        // has one.
        EXPECT_FALSE(objc::send<ObjectRef>(t, SEL_("headerViewForSection:"), 0L));
        // A delegate that answers nothing: a tap still selects.
        t->userTapRow({0, 1});
        EXPECT_EQ(pathText(objc::send<ObjectRef>(t, SEL_("indexPathForSelectedRow")).get()), "0.1");
    }
}

// Each case sets the selection style on rows 1 and 3. With the default style a tapped cell is both
// selected and highlighted; with none it is selected only.
TEST_F(TableTest, ATapSelectsTheRowThenTellsTheDelegate) {
    model().sections = {rowsOf(5)};
    auto listener = objc::makeObject(objc::requireClass("TableTestSelection"));
    struct Case {
        long selectionStyle;
        bool highlighted;
    } cases[] = {{uikit::kSelectionDefault, true}, {uikit::kSelectionNone, false}};
    for (const auto& c : cases) {
        model().asked.clear();
        auto t = table(440, uikit::kTableStylePlain, listener.get());
        for (long row : {1L, 3L}) objc::send(cellAt(t.get(), 0, row), SEL_("setSelectionStyle:"), c.selectionStyle);
        auto* first = objc::as<UITableViewCell>(cellAt(t.get(), 0, 1).get());
        auto* second = objc::as<UITableViewCell>(cellAt(t.get(), 0, 3).get());

        t->userTapRow({0, 1});
        EXPECT_TRUE(first->selected);
        EXPECT_EQ(first->highlighted, c.highlighted);
        // Tapping another row moves the selection.
        t->userTapRow({0, 3});
        EXPECT_FALSE(first->selected);
        EXPECT_FALSE(first->highlighted);
        EXPECT_TRUE(second->selected);
        // Both log entries show the tapped row already reported as selected when the delegate ran.
        EXPECT_EQ(std::vector<std::string>(model().asked.end() - 2, model().asked.end()),
                  (std::vector<std::string>{"did select 0.1 (selected 0.1)", "did select 0.3 (selected 0.3)"}));

        // NSIndexPath::make(3, 0) is row 3 of section 0; deselecting it clears both flags and
        // leaves no selected row.
        objc::send(t, SEL_("deselectRowAtIndexPath:animated:"), NSIndexPath::make(3, 0), true);
        EXPECT_FALSE(second->selected);
        EXPECT_FALSE(second->highlighted);
        EXPECT_FALSE(objc::send<ObjectRef>(t, SEL_("indexPathForSelectedRow")));
    }
}

TEST_F(TableTest, AReloadAsksEverythingAgain) {
    model().sections = {rowsOf(2)};
    model().headers = {"Before"};
    auto t = table();
    model().asked.clear();
    model().sections = {rowsOf(1, "New "), rowsOf(1, "Other ")};
    model().headers = {"After"};
    // The model has changed, but a layout alone must not ask the data source again.
    t->layoutIfNeeded();
    EXPECT_TRUE(model().asked.empty());  // nothing until a reload

    objc::send(t, SEL_("reloadData"));
    t->layoutIfNeeded();
    // The table asks for the section count, each section's rows, then each cell in view. Each cell
    // request is followed by prepareForReuse because a cell from the old rows is dequeued for it.
    EXPECT_EQ(model().asked, (std::vector<std::string>{"sections", "rows 0", "rows 1", "cell 0.0", "prepareForReuse", "cell 1.0",
                                                        "prepareForReuse"}));
    EXPECT_EQ(visible(t.get()), (std::vector<Path>{{0, 0}, {1, 0}}));
    EXPECT_EQ(objc::as<UITableViewCell>(cellAt(t.get(), 1, 0).get())->textLabel->text, "Other 0");
    auto* header = objc::as<UITableViewHeaderFooterView>(objc::send<ObjectRef>(t, SEL_("headerViewForSection:"), 0L).get());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel->text, "After");
    // Two cells and section 0's header; section 1 has no title, so it has no header view.
    EXPECT_EQ(t->subviews().size(), 3u);  // two cells and the header
}

TEST_F(TableTest, ATableScreenIsItsTablesDataSourceAndDelegate) {
    auto vc = objc::make<UITableViewController>(UITableViewController::cls());
    // The style given here must reach the table the controller makes.
    objc::send<ObjectRef>(vc, SEL_("initWithStyle:"), long{uikit::kTableStyleGrouped});
    ObjectRef view = objc::send<ObjectRef>(vc, SEL_("view"));
    ObjectRef tableView = objc::send<ObjectRef>(vc, SEL_("tableView"));
    auto* t = objc::as<UITableView>(tableView.get());
    ASSERT_TRUE(t);
    // The controller's view is the table itself, with the controller set as both its data source
    // and delegate.
    EXPECT_EQ(view.get(), tableView.get());
    EXPECT_EQ(t->style, uikit::kTableStyleGrouped);
    EXPECT_EQ(objc::send<ObjectRef>(t, SEL_("dataSource")).get(), vc.get());
    EXPECT_EQ(objc::send<ObjectRef>(t, SEL_("delegate")).get(), vc.get());
    showInWindow(vc.get());
    drain();
    // Once shown, the controller answers zero rows, so nothing is in view.
    EXPECT_EQ(t->numberOfRows(0), 0);
    EXPECT_TRUE(t->visibleRows().empty());
}

// A cell answers its last measured height only while nothing deciding it has
// changed: each change below, made to the cell showing row 1 once its height
// is known, shows in the height measured at the next reload.
TEST_F(TableTest, ARowIsMeasuredAgainWhenAnythingDecidingItsHeightChanges) {
    // The vertical margin counted once above and once below the label.
    const double margins = 2 * uikit::kCellVerticalMargin;
    // The row's height from its label as it is, at the width the label is given.
    auto fits = [&](UILabel* label, double width) { return label->fittingSize(width).height + margins; };
    // Returns the first contentView constraint whose first attribute is `edge`, or an empty
    // reference if there is none. For the wrapping cell these are the label's pins to the margins
    // guide.
    auto labelPin = [](UITableViewCell* cell, uikit::Attribute edge) {
        for (auto& c : cell->contentView->constraints())
            if (c->firstAttribute == edge) return c;
        return objc::Ref<NSLayoutConstraint>();
    };
    struct Case {
        const char* name;
        std::function<void(UITableView*, UITableViewCell*, UILabel*)> change;
        std::function<double(UILabel*, double width)> height;
    };
    // Each case pairs a change with the height expected afterwards. The height is worked out from
    // the label as it stands after the change, at the width it then gets.
    const Case cases[] = {
        {"nothing", [](auto*, auto*, auto*) {}, fits},
        {"the data source gives a new text", [](auto*, auto*, auto*) { model().sections[0][1] = "Short"; }, fits},
        {"a bigger font, set on the field", [](auto*, auto*, UILabel* l) { l->font = UIFont::system(30); }, fits},
        {"one line only", [](auto*, auto*, UILabel* l) { objc::send(l, SEL_("setNumberOfLines:"), 1L); }, fits},
        {"a pin's constant",
         [&](auto*, UITableViewCell* cell, auto*) { objc::send(labelPin(cell, uikit::Attribute::Top), SEL_("setConstant:"), 20.0); },
         [&](UILabel* l, double width) { return fits(l, width) + 20; }},
        {"a constraint added",
         [](auto*, auto*, UILabel* l) {
             ObjectRef tall = objc::send<ObjectRef>(objc::send<ObjectRef>(l, SEL_("heightAnchor")),
                                                    SEL_("constraintGreaterThanOrEqualToConstant:"), 200.0);
             objc::send(tall, SEL_("setActive:"), true);
         },
         [&](UILabel*, double) { return 200 + margins; }},
        {"the bottom pin removed: nothing sizes the row",
         [&](auto*, UITableViewCell* cell, auto*) { objc::send(labelPin(cell, uikit::Attribute::Bottom), SEL_("setActive:"), false); },
         [](UILabel*, double) { return uikit::kDefaultRowHeight; }},
        {"an accessory, set on the field", [](auto*, UITableViewCell* cell, auto*) { cell->accessoryType = uikit::kAccessoryCheckmark; }, fits},
        {"a narrower table", [](UITableView* t, auto*, auto*) { objc::send(t, SEL_("setFrame:"), CGRectMake(0, 0, 300, 844)); }, fits},
    };
    const std::string text = "Hides the typing notice from the people you chat with, and keeps read receipts to yourself";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh model and table, so one case's change never carries into
        // the next.
        model() = Model{};
        model().wrapping = true;
        model().sections = {{text, text, text}};
        auto t = table(844);
        auto relayout = [&] {
            objc::send(t, SEL_("reloadData"));
            t->layoutIfNeeded();
        };
        // A first reload measures the cells at their final widths. From then on a row's height is
        // kept unless something deciding it changes.
        relayout();  // the cells have their widths now: their heights are kept
        auto* cell = objc::as<UITableViewCell>(cellAt(t.get(), 0, 1).get());
        ASSERT_TRUE(cell);
        auto* label = objc::as<UILabel>(cell->contentView->subviews().front().get());
        auto labelWidth = [&] {
            // The label's width is the table's width less 32 for the side margins, and less
            // kAccessoryWidth when the cell shows an accessory.
            return t->frame().size.width - 32 - (cell->accessoryType == uikit::kAccessoryNone ? 0 : uikit::kAccessoryWidth);
        };
        // Checks the starting height before any change, so a failure below points at the change
        // itself.
        ASSERT_DOUBLE_EQ(rowRect(t.get(), 0, 1).size.height, fits(label, labelWidth()));

        c.change(t.get(), cell, label);
        relayout();
        // After the reload the cell may be showing another row, so the height is read at the row
        // this cell now holds.
        auto path = t->pathOf(cell);
        ASSERT_TRUE(path);
        // The expected value is computed from the label as it is after the change, so each case
        // states only how its change alters the row.
        EXPECT_DOUBLE_EQ(rowRect(t.get(), path->first, path->second).size.height, c.height(label, labelWidth()));
    }
}
