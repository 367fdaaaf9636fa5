// Tables in the simulator: what `screen` shows of them, and rows and switches
// reached as a person reaches them, scrolling first.

#include <algorithm>

#include "SimTestSupport.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/testing/ProcessReset.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableViewController.h"
#include "platform/uikit/UIWindow.h"
#include "sim/Commands.h"

using objc::ObjectRef;

namespace {

// A settings-like screen: 30 switch rows under "Privacy", then "Catalogue"
// with a disclosure indicator and a footer.
constexpr long kSwitchRows = 30;

// Function-local static the plain callbacks below can reach without captured state; it records
// what the screen saw, in order, and SetUp clears it.
std::vector<std::string>& heard() {
    static std::vector<std::string> events;
    return events;
}

std::string switchRowText(long row) { return "Switch " + std::to_string(row); }

long sections(id, SEL, id) { return 2; }
// Section 0 holds 30 switch rows and section 1 one row, 31 rows in all.
long rows(id, SEL, id, long section) { return section == 0 ? kSwitchRows : 1; }
// A nullptr title leaves that section without a header; footerTitle works the same way.
ObjectRef headerTitle(id, SEL, id, long section) { return section == 0 ? objc::str("Privacy") : nullptr; }
ObjectRef footerTitle(id, SEL, id, long section) { return section == 1 ? objc::str("Made with care") : nullptr; }
void switched(id, SEL, id sender) {
    // The switch state is read when the action arrives, so tapping an off switch records "switched
    // on".
    heard().push_back(std::string("switched ") + (objc::self<UISwitch>(sender).on ? "on" : "off"));
}
ObjectRef cellForRow(id self, SEL, id, id path) {
    auto* p = objc::as<NSIndexPath>(path);
    auto cell = objc::make<UITableViewCell>(UITableViewCell::cls());
    if (p->section == 0) {
        objc::send(cell->label(), SEL_("setText:"), objc::str(switchRowText(p->row)));
        auto toggle = objc::make<UISwitch>(UISwitch::cls());
        // Only row 1 starts on, matching the "[on]" on "Switch 1" in the first screen listing.
        toggle->on = p->row == 1;
        toggle->addTarget(self, SEL_("switched:"), UIControlEventValueChanged);
        cell->content()->addSubview(toggle.get());
    } else {
        objc::send(cell->label(), SEL_("setText:"), objc::str("Catalogue"));
        // The disclosure indicator is what `screen` shows as a trailing ">".
        cell->accessoryType = uikit::kAccessoryDisclosureIndicator;
    }
    return cell;
}
void didSelect(id, SEL, id table, id path) {
    auto* p = objc::as<NSIndexPath>(path);
    CGRect row = objc::self<UITableView>(table).rectForRow({p->section, p->row}).value();
    CGFloat top = objc::self<UITableView>(table).contentOffset().y;
    // The row counts as in view only if its whole rect lies inside the visible band from
    // contentOffset.y to that plus the table's height; a partly shown row is "cut off".
    bool wholly = row.origin.y >= top && CGRectGetMaxY(row) <= top + objc::self<UITableView>(table).frame().size.height;
    heard().push_back("selected " + std::to_string(p->section) + "." + std::to_string(p->row) + (wholly ? " in view" : " cut off"));
}

objc::ClassRegistration screenClass("UITableViewController", [] {
    objc::ClassBuilder("SimTableScreen", "UITableViewController")
        .method("numberOfSectionsInTableView:", &sections)
        .method("tableView:numberOfRowsInSection:", &rows)
        .method("tableView:titleForHeaderInSection:", &headerTitle)
        .method("tableView:titleForFooterInSection:", &footerTitle)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .method("tableView:didSelectRowAtIndexPath:", &didSelect)
        .method("switched:", &switched)
        .build();
});

class TableCommands : public SessionTest {
protected:
    void SetUp() override {
        platform::testing::resetProcess();
        heard().clear();
        screen = objc::makeObject(objc::requireClass("SimTableScreen"));
        // Grouped style is why the listing opens with "table (grouped):".
        objc::send<ObjectRef>(screen, SEL_("initWithStyle:"), long{uikit::kTableStyleGrouped});
        window = objc::make<UIWindow>(UIWindow::cls());
        objc::send(window, SEL_("setFrame:"), CGRectMake(0, 0, 390, 844));
        objc::send(window, SEL_("setRootViewController:"), screen);
        objc::send(window, SEL_("makeKeyAndVisible"));
    }
    void TearDown() override {
        // Resetting here as well as in SetUp keeps this test's window and state out of the next
        // one.
        platform::testing::resetProcess();
        window = nullptr;
    }
    std::vector<std::string> screenLines() {
        // Taking the transcript size first means only the lines added by this "screen" come back.
        std::size_t start = platform::Transcript::shared().size();
        run("screen");
        return platform::Transcript::shared().since(start);
    }
    UITableView* table() { return objc::self<UITableViewController>(screen.get()).tableView(); }

    ObjectRef screen;
    objc::Ref<UIWindow> window;
};

}  // namespace

TEST_F(TableCommands, ScreenShowsTheSectionsRowsSwitchesAndIndicatorsInView) {
    auto lines = screenLines();
    auto at = std::find(lines.begin(), lines.end(), "table (grouped):");
    ASSERT_NE(at, lines.end());
    // 844 high: the header, and rows of 44 as far as they show.
    std::vector<std::string> want{"table (grouped):", "  header: \"Privacy\"", "  row: \"Switch 0\" [off]", "  row: \"Switch 1\" [on]"};
    EXPECT_EQ(std::vector<std::string>(at, at + 4), want);
    // With 31 rows, "0 above, 12 below" leaves 19 rows counted as in view at offset 0.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  rows out of view: 0 above, 12 below"), lines.end());

    // Scrolling to the largest offset puts the last row and the footer at the end of the listing,
    // with 13 rows above and 18 in view.
    table()->setContentOffset({0, table()->maximumOffsetY()});
    lines = screenLines();
    at = std::find(lines.begin(), lines.end(), "table (grouped):");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"  row: \"Switch 29\" [off]", "  row: \"Catalogue\" >", "  footer: \"Made with care\"",
                                        "  rows out of view: 13 above, 0 below"}));
}

TEST_F(TableCommands, TapRowScrollsTheRowWhollyIntoViewThenTapsIt) {
    // Catalogue starts below the visible rows, so the command must scroll it wholly into view
    // before selecting it.
    run("tap row \"Catalogue\"");
    EXPECT_EQ(heard(), (std::vector<std::string>{"selected 1.0 in view"}));
    // Back up to a row above what shows now.
    run("tap row \"Switch 2\"");
    EXPECT_EQ(heard().back(), "selected 0.2 in view");
    // attempt is used because run would fail the test on the expected failure.
    EXPECT_EQ(attempt("tap row \"Nothing\"").status, sim::kCommandFailed);
}

TEST_F(TableCommands, TapSwitchFlipsTheRowsSwitchAndSendsItsAction) {
    // Switch 25 starts out of view and off, so this covers scrolling to it and flipping it on.
    run("tap switch \"Switch 25\"");
    EXPECT_EQ(heard(), (std::vector<std::string>{"switched on"}));
    auto lines = screenLines();
    // The new state survives in the cell that the later listing reads.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  row: \"Switch 25\" [on]"), lines.end());
    // The Catalogue row has no switch, so this fails even though the row exists.
    EXPECT_EQ(attempt("tap switch \"Catalogue\"").status, sim::kCommandFailed);
    EXPECT_EQ(attempt("tap switch \"Nothing\"").status, sim::kCommandFailed);
}

TEST_F(TableCommands, AreListedInHelp) {
    std::string help;
    for (const auto& line : sim::Commands::shared().helpLines()) help += line + "\n";
    // Each listed help line is joined with a newline, and the usages are searched as substrings of
    // the result.
    for (const char* name : {"tap row \"<text>\"", "tap switch \"<row text>\""}) EXPECT_NE(help.find(name), std::string::npos) << name;
}
