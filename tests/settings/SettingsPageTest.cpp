// The settings page as the entry opens it: a grouped table in a navigation
// controller, driven by message the way the host drives it.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/NSString.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIWindow.h"
#include "tests/support/KillTrials.h"
#include "tests/support/LibraryFixture.h"

namespace {

using objc::ObjectRef;
using Idiom = platform::Device::Idiom;
using Appearance = platform::Device::Appearance;

struct Rgb {
    double red, green, blue;
};

class SettingsPageTest : public LibraryFixture {
protected:
    // The fixture's references to the page and its navigation controller are dropped before the
    // base teardown runs.
    void TearDown() override {
        page = navigation = nullptr;
        LibraryFixture::TearDown();
    }

    // A new page in a new navigation controller, presented over a plain root as the entry does.
    void open() {
        // The plain root is shown in the window first, because the page is presented over it
        // rather than installed as the root.
        auto root = objc::makeObject(objc::requireClass("UIViewController"));
        showInWindow(root);
        page = objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("TweakSettingsViewController"), SEL_("alloc")),
                                     SEL_("initWithStyle:"), 1L);
        navigation = objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("UINavigationController"), SEL_("alloc")),
                                           SEL_("initWithRootViewController:"), page);
        // Presented with a nil completion, then settled so that the presentation and the table's
        // first layout have finished before any test reads a cell.
        objc::send(root, SEL_("presentViewController:animated:completion:"), navigation, true, static_cast<id>(nullptr));
        settle();
    }
    // Runs the main queue, then lays out the table so that cell and section frames are current.
    void settle() {
        platform::MainQueue::shared().settle();
        table()->layoutIfNeeded();
    }
    UITableView* table() { return objc::as<UITableView>(objc::send<ObjectRef>(page, SEL_("tableView")).get()); }
    // The row's cell, scrolled wholly into view first.
    UITableViewCell* cell(long section, long row) {
        // The table hands out only visible cells, so without this scroll a row below the visible
        // area would give nullptr.
        table()->scrollRowIntoView({section, row});
        table()->layoutIfNeeded();
        return table()->visibleCell({section, row});
    }
    // A header or footer, the table scrolled so that it shows.
    UIView* sectionView(long section, bool header) {
        // For a header the table is scrolled to 100 above the section's first row, for a footer to
        // 400 above the bottom of its last row, clamped at 0. For example, a first row at y = 300
        // gives an offset of 200, so the header shows.
        CGRect row = table()->rectForRow({section, header ? 0 : table()->numberOfRows(section) - 1}).value();
        double y = header ? row.origin.y - 100 : row.origin.y + row.size.height - 400;
        objc::send(table(), SEL_("setContentOffset:"), CGPoint{0, std::max(0.0, y)});
        table()->layoutIfNeeded();
        return table()->visibleSectionView(section, header);
    }
    static UISwitch* switchOf(UITableViewCell* c) {
        return objc::as<UISwitch>(objc::send<ObjectRef>(c, SEL_("switchControl")).get());
    }
    // The labels a row shows, wherever they sit in its view tree.
    static std::vector<UILabel*> labelsIn(UIView* view) {
        // Walks the tree depth first; a hidden view is skipped together with all of its subviews.
        std::vector<UILabel*> found;
        for (const auto& sub : view->subviews()) {
            if (sub->isHidden()) continue;
            if (auto* label = objc::as<UILabel>(sub.get())) found.push_back(label);
            for (UILabel* inner : labelsIn(sub.get())) found.push_back(inner);
        }
        return found;
    }
    // A switch row's title: the one-line label level with its switch.
    static UILabel* switchTitleOf(UITableViewCell* c) {
        // Returns the first single-line label whose vertical centre is within 1e-6 of the switch's
        // centre, or nullptr when none is.
        CGRect toggle = switchOf(c)->frameInRoot();
        for (UILabel* label : labelsIn(c->contentView.get())) {
            CGRect frame = label->frameInRoot();
            if (label->numberOfLines == 1 &&
                std::abs((frame.origin.y + frame.size.height / 2) - (toggle.origin.y + toggle.size.height / 2)) < 1e-6)
                return label;
        }
        return nullptr;
    }
    // A switch row's description: the label that wraps, below the switch.
    static UILabel* descriptionOf(UITableViewCell* c) {
        // Returns the first wrapping label whose top is at or below the switch's bottom edge.
        CGRect toggle = switchOf(c)->frameInRoot();
        for (UILabel* label : labelsIn(c->contentView.get()))
            if (label->numberOfLines == 0 && label->frameInRoot().origin.y >= toggle.origin.y + toggle.size.height)
                return label;
        return nullptr;
    }
    static std::string titleOf(UITableViewCell* c) { return c->label()->text; }
    // An absent key reads as NO here, so present() is what tells a stored NO from no value at all.
    static bool stored(const char* key) { return NSUserDefaults::standard().boolForKey(key); }
    static bool present(const char* key) {
        ObjectRef value = objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("NSUserDefaults"),
                                                                      SEL_("standardUserDefaults")),
                                                SEL_("objectForKey:"), objc::str(key));
        return value != nullptr;
    }
    // The colour is resolved in the view's own trait context, which is why the dark and light
    // cases give different components.
    static void expectColour(id colour, id view, Rgb want, const std::string& what) {
        auto resolved = UIColor::resolvedIn(colour, view);
        ASSERT_TRUE(resolved) << what;
        EXPECT_NEAR(resolved->red, want.red, 1e-9) << what;
        EXPECT_NEAR(resolved->green, want.green, 1e-9) << what;
        EXPECT_NEAR(resolved->blue, want.blue, 1e-9) << what;
    }
    UIViewController* top() {
        return objc::as<UIViewController>(objc::send<ObjectRef>(navigation, SEL_("topViewController")).get());
    }

    // Both are null until open() runs and are reset in TearDown.
    ObjectRef page, navigation;
};

// Parallel to kKeys: each index is the matching row of section 0.
const char* const kTitles[] = {"Disable Marking Messages", "Disable Typing Status", "Disable Marking Stories",
                               "Disable Auto-Advance", "Like Confirmation", "Authentication Mode"};
const char* const kKeys[] = {"disableMessageMark", "disableTypingStatus", "disableMark",
                             "disableAutoAdvance", "likeConfirmation", "enableSecurity"};

TEST_F(SettingsPageTest, LayoutAtPhoneAndPadWidthsInBothAppearances) {
    struct Case {
        Idiom idiom;
        Appearance appearance;
        double width, sideMargin;
        Rgb background, text, footer;
    };
    // The phone case uses 390 wide with 16 margins and the light appearance; the pad case uses 820
    // wide with 20 margins and the dark one.
    const Case cases[] = {
        {Idiom::Phone, Appearance::Light, 390, 16, {1, 1, 1}, {0, 0, 0}, {0.85, 0.86, 0.86}},
        {Idiom::Pad, Appearance::Dark, 820, 20, {0, 0, 0}, {1, 1, 1}, {0.14, 0.15, 0.15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idiom == Idiom::Phone ? "phone, light" : "pad, dark");
        platform::Device::shared().idiom = c.idiom;
        platform::Device::shared().appearance = c.appearance;
        open();
        EXPECT_EQ(table()->separatorStyle, uikit::kSeparatorNone);
        ASSERT_EQ(table()->numberOfSections(), 3);

        // A switch row is its 44-high band, then its description wrapped at the margins' width, 4 above and 5 below.
        auto measure = UILabel::make();
        // A wrapping label in the footnote style measures each description the way the row has to
        // lay it out.
        measure->numberOfLines = 0;
        objc::send(measure, SEL_("setFont:"), objc::send<ObjectRef>(objc::requireClass("UIFont"), SEL_("preferredFontForTextStyle:"),
                                                                    objc::str(UIFontTextStyleFootnote)));
        for (long row = 0; row < 6; ++row) {
            UITableViewCell* c0 = cell(0, row);
            ASSERT_TRUE(c0);
            UILabel* title = switchTitleOf(c0);
            UILabel* description = descriptionOf(c0);
            ASSERT_TRUE(title && description) << kTitles[row];
            measure->text = description->text;
            // On the phone the description wraps at 390 − 2 × 16 = 358, so a row is 53 plus the
            // description's fitted height.
            double described = measure->fittingSize(c.width - 2 * c.sideMargin).height;
            EXPECT_NEAR(c0->frame().size.height, 44 + 4 + described + 5, 1e-6) << kTitles[row];
            UISwitch* toggle = switchOf(c0);
            // The switch is taken as 51 wide, so on the phone it starts at 390 − 16 − 51 = 323.
            EXPECT_NEAR(toggle->frameInRoot().origin.x + 51, c.width - c.sideMargin, 1e-6) << "the switch ends at the right margin";
            expectColour(c0->backgroundColor().get(), c0, c.background, "row background");
            expectColour(title->textColor.get(), c0, c.text, "switch title");
            expectColour(description->textColor.get(), c0, {0.6, 0.6, 0.6}, "description");
            expectColour(toggle->onTintColor.get(), c0, {0.22, 0.59, 0.94}, "switch on");
        }
        // Sections 1 and 2 hold two link rows each, 60 high, with a disclosure indicator and the
        // appearance's text colour.
        for (long section : {1L, 2L})
            for (long row : {0L, 1L}) {
                UITableViewCell* link = cell(section, row);
                ASSERT_TRUE(link);
                EXPECT_EQ(link->frame().size.height, 60);
                EXPECT_EQ(link->accessoryType, uikit::kAccessoryDisclosureIndicator);
                expectColour(link->label()->textColor.get(), link, c.text, "link text");
            }
        for (long section = 0; section < 3; ++section) {
            UIView* header = sectionView(section, true);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->frame().size.height, 44);
            UIView* footer = sectionView(section, false);
            ASSERT_TRUE(footer);
            // The footers of sections 0 and 1 are 0.67-high lines; the last footer is 100 high,
            // and its 32-high label ends 18 above the bottom, so its top sits at y = 50.
            if (section < 2) {
                EXPECT_NEAR(footer->frame().size.height, 0.67, 1e-9);
                expectColour(footer->backgroundColor().get(), footer, c.footer, "footer line");
            } else {
                EXPECT_EQ(footer->frame().size.height, 100);
                auto label = objc::send<ObjectRef>(footer, SEL_("footerLabel"));
                auto* footerLabel = objc::as<UILabel>(label.get());
                ASSERT_TRUE(footerLabel);
                EXPECT_EQ(footerLabel->frame().size.height, 32);
                EXPECT_NEAR(footerLabel->frame().origin.y + 32, 100 - 18, 1e-9);
                EXPECT_NEAR(footerLabel->frame().origin.x, c.sideMargin, 1e-9);
                EXPECT_EQ(footerLabel->text, "Vorl v2.1\nFor Facebook v312.0");
                expectColour(footerLabel->textColor.get(), footerLabel, {0.6, 0.6, 0.6}, "footer text");
            }
        }
        auto* headerLabel = objc::as<UILabel>(objc::send<ObjectRef>(sectionView(1, true), SEL_("headerLabel")).get());
        ASSERT_TRUE(headerLabel);
        EXPECT_EQ(headerLabel->text, "Advanced");
        // The header is 44 high, so a vertically centred label has its centre at 22.
        EXPECT_NEAR(headerLabel->frame().origin.y + headerLabel->frame().size.height / 2, 22, 1e-9) << "centred vertically";
        expectColour(headerLabel->textColor.get(), headerLabel, c.text, "header text");
        // Dismissed so that the next case opens a fresh page in the new idiom and appearance.
        objc::send(page, SEL_("dismissNavController"));
        settle();
    }
}

TEST_F(SettingsPageTest, SwitchesShowTheStoredValueAndAFlipStoresIt) {
    // Only the row at index 4 starts on; every other key is absent.
    NSUserDefaults::standard().setBool(nullptr, "likeConfirmation", true);
    open();
    for (long row = 0; row < 6; ++row) {
        UITableViewCell* c = cell(0, row);
        UILabel* title = switchTitleOf(c);
        ASSERT_TRUE(title) << kTitles[row];
        EXPECT_EQ(title->text, kTitles[row]);
        EXPECT_EQ(switchOf(c)->on, row == 4) << kTitles[row] << ": absent reads as off";
    }
    // Each row is bound to its own key: on stores YES, off stores NO (present, still off).
    for (long row = 0; row < 6; ++row) {
        // Row 4 is skipped because its key was already stored before the page opened.
        if (row == 4) continue;
        UISwitch* toggle = switchOf(cell(0, row));
        // Absent before the first flip, so the second flip shows that off writes a stored NO
        // rather than removing the key.
        EXPECT_FALSE(present(kKeys[row])) << kKeys[row];
        toggle->userFlip();
        EXPECT_TRUE(stored(kKeys[row])) << kKeys[row];
        toggle->userFlip();
        EXPECT_TRUE(present(kKeys[row])) << kKeys[row];
        EXPECT_FALSE(stored(kKeys[row])) << kKeys[row];
    }
}

// The app killed the moment a flip returns: the next launch shows the flipped value.
TEST_F(SettingsPageTest, AFlipSurvivesAKillRightAfterIt) {
    open();
    for (int trial = 0; trial < 50; ++trial) {
        // Rows 0 to 4 in turn, so each of them is flipped ten times over the fifty trials.
        const long row = trial % 5;  // the switches without an app-lock prompt behind them
        UISwitch* toggle = switchOf(cell(0, row));
        const bool before = toggle->on;
        NSUserDefaults::resetStandard();  // the child starts a new life of the process
        ASSERT_TRUE(changeThenKill([&] { toggle->userFlip(); }));
        // Reset again so that the key is read from what was stored, not from state held before the
        // kill.
        NSUserDefaults::resetStandard();
        EXPECT_EQ(stored(kKeys[row]), !before) << "trial " << trial << ", " << kKeys[row];
        toggle->on = !before;  // shown here as the child left it
    }
}

TEST_F(SettingsPageTest, ATapOnASwitchRowOutsideItsSwitchDoesNothing) {
    open();
    // Row 5 is the last switch row; the tap lands on the row rather than on its switch.
    UITableViewCell* c = cell(0, 5);
    table()->userTapRow({0, 5});
    settle();
    EXPECT_FALSE(c->highlighted);
    EXPECT_FALSE(switchOf(c)->on);
    EXPECT_FALSE(present("enableSecurity"));
    // The page is still the top controller, so the tap pushed nothing.
    EXPECT_EQ(top(), objc::as<UIViewController>(page.get())) << "nothing pushed";
}

TEST_F(SettingsPageTest, AValueChangedWhileSomethingIsPushedShowsOnReturn) {
    open();
    EXPECT_FALSE(switchOf(cell(0, 5))->on);
    auto pushed = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(navigation, SEL_("pushViewController:animated:"), pushed, true);
    settle();
    // As the app lock does when the device cannot authenticate its owner.
    NSUserDefaults::standard().setBool(nullptr, "enableSecurity", true);
    objc::send<ObjectRef>(navigation, SEL_("popViewControllerAnimated:"), true);
    settle();
    EXPECT_TRUE(switchOf(cell(0, 5))->on);
}

TEST_F(SettingsPageTest, DoneClosesThePageWithWhateverIsPushedOnIt) {
    open();
    auto pushed = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(navigation, SEL_("pushViewController:animated:"), pushed, true);
    settle();
    auto* item = objc::as<UIViewController>(page.get());
    ObjectRef done = objc::send<ObjectRef>(objc::send<ObjectRef>(item, SEL_("navigationItem")), SEL_("rightBarButtonItem"));
    ASSERT_TRUE(done);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(done, SEL_("title")).get()), "Done");
    // Besides the title, the button's style must read as 2.
    EXPECT_EQ(objc::send<long>(done, SEL_("style")), 2);
    // The button's action is sent straight to its target, as a tap on it would.
    objc::send(objc::send<ObjectRef>(done, SEL_("target")), objc::send<SEL>(done, SEL_("action")));
    platform::MainQueue::shared().settle();
    // Nothing is left presented over the root, so the navigation controller, with the pushed
    // controller inside it, is gone.
    EXPECT_FALSE(objc::send<ObjectRef>(window->rootViewController, SEL_("presentedViewController")));
}

// The tour and the catalogue are pushed by class name; where a class is missing nothing is pushed.
TEST_F(SettingsPageTest, AdvancedRowsPushTheirScreensByClassName) {
    struct Case {
        long row;
        const char* className;
    };
    // A fresh page for each case, since a successful push leaves a different top controller.
    for (Case c : {Case{0, "BoardViewController"}, Case{1, "TweaksTableViewController"}}) {
        SCOPED_TRACE(c.className);
        open();
        // cell() scrolls the row into view first, so the tap that follows reaches a visible row.
        cell(1, c.row);
        table()->userTapRow({1, c.row});
        settle();
        EXPECT_FALSE(table()->selectedRow) << "deselected before the push";
        // Which branch runs depends on whether the class is registered in this process.
        if (objc_getClass(c.className)) {
            ASSERT_TRUE(top());
            EXPECT_STREQ(class_getName(object_getClass(top())), c.className);
        } else {
            EXPECT_EQ(top(), objc::as<UIViewController>(page.get())) << "nothing to push";
        }
        objc::send(page, SEL_("dismissNavController"));
        platform::MainQueue::shared().settle();
    }
}

TEST_F(SettingsPageTest, ContactRowsOpenTheirLinksOnlyInTheDeveloperSection) {
    open();
    // Row 1 of the developer section; its link is logged once and its selection is cleared.
    table()->userTapRow({2, 1});
    settle();
    EXPECT_EQ(count("open url: https://www.instagram.com/vorl.app"), 1u);
    EXPECT_FALSE(table()->selectedRow);

    UITableViewCell* twitter = cell(2, 0);
    EXPECT_EQ(titleOf(twitter), "Twitter");
    // handleLogic: with 1 opens nothing, so the count of opened links stays at 1; with 2 the row
    // opens its own link.
    objc::send(twitter, SEL_("handleLogic:"), 1L);
    EXPECT_EQ(count("open url:"), 1u) << "only the developer section opens a contact";
    objc::send(twitter, SEL_("handleLogic:"), 2L);
    EXPECT_EQ(count("open url: https://mobile.twitter.com/VorlApp"), 1u);
}

// A link row's item, written by message: a text is a title; nothing, or a value of another kind, changes nothing shown.
TEST_F(SettingsPageTest, LinkRowTypeRoutesByKind) {
    // A link row created on its own, outside any table, shows no accessory until it is given a
    // type.
    ObjectRef row = objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("TweakMoreCell"), SEL_("alloc")),
                                          SEL_("initWithStyle:reuseIdentifier:"), 0L, objc::str("moreId"));
    auto* cell = objc::as<UITableViewCell>(row.get());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType, uikit::kAccessoryNone);

    objc::send(row, SEL_("setType:"), objc::str("All Features"));
    EXPECT_EQ(titleOf(cell), "All Features");
    EXPECT_EQ(cell->accessoryType, uikit::kAccessoryDisclosureIndicator);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(row, SEL_("normalRow")).get()), "All Features");

    // Neither nil nor a number changes the title or normalRow.
    for (ObjectRef other : {ObjectRef(), objc::send<ObjectRef>(objc::requireClass("NSNumber"), SEL_("numberWithInteger:"), 7L)}) {
        objc::send(row, SEL_("setType:"), other.get());
        EXPECT_EQ(titleOf(cell), "All Features");
        EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(row, SEL_("normalRow")).get()), "All Features");
    }

    // Clearing normalRow empties the title but leaves the indicator, and the row then has no link,
    // so handleLogic: 2 opens nothing.
    objc::send(row, SEL_("setNormalRow:"), static_cast<id>(nullptr));
    EXPECT_EQ(titleOf(cell), "");
    EXPECT_EQ(cell->accessoryType, uikit::kAccessoryDisclosureIndicator);
    objc::send(row, SEL_("handleLogic:"), 2L);
    EXPECT_EQ(count("open url:"), 0u) << "no contact, nothing to open";
}

}  // namespace
