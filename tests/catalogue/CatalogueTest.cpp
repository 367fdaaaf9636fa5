// The catalogue screen against the simulator's hosted feeds: the table before
// and after the feed, the footer note, the rows and what picking them does,
// the failures, and a screen left before its answer arrives.

#include "platform/device/Device.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UILabel.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"
#include "sim/LoopbackServer.h"
#include "tests/support/LibraryFixture.h"

namespace {

using objc::ObjectRef;

// The fixed opening of every footer. When the feed carries a note, the expected footer is this
// sentence, two line breaks, then the note.
constexpr const char* kSentence = "New tweak releases will be added in the list above.";

// Entries for a feed: the first complete with a link, the second without a
// title, the third without a link.
constexpr const char* kEntries = R"([
    {"emoji": "A", "forApp": "Messenger", "link": "https://example.org/quiet", "title": "Quiet"},
    {"emoji": "B", "forApp": "Instagram", "link": "https://example.org/untitled"},
    {"emoji": "C", "forApp": "WhatsApp", "title": "Nightly"}
])";

// Keeps the window, navigation controller and screen in members, so they stay alive between the
// calls a test makes on them.
class CatalogueTest : public LibraryFixture {
protected:
    // The three references are dropped before the server stops and the base fixture tears down.
    // The screen and its containers are therefore released while the rest of the test process
    // still exists.
    void TearDown() override {
        screen = nullptr;
        navigation = nullptr;
        window = nullptr;
        // The next life of the process routes no feed host: the next test starts the server again.
        sim::LoopbackServer::shared().stop();
        LibraryFixture::TearDown();
    }

    // Starts the shared loopback server and sets the one answer for /tweakList.json. Tests that
    // loop call it again to replace the answer before opening the next screen.
    static void serveFeed(std::string body, int status = 200) {
        sim::LoopbackServer::shared().start();
        sim::LoopbackServer::shared().answer("/tweakList.json", std::move(body), status);
    }

    // The host's screen, a navigation controller presented over it, and a new
    // grouped catalogue pushed on it, as the settings page pushes it.
    void openCatalogue() {
        // A plain controller as the window's root gives the navigation controller something to be
        // presented from.
        ObjectRef host = objc::makeObject(objc::requireClass("UIViewController"));
        window = objc::make<UIWindow>(UIWindow::cls());
        objc::send(window, SEL_("setRootViewController:"), host);
        objc::send(window, SEL_("makeKeyAndVisible"));
        // The navigation controller gets its own root, so the catalogue is pushed as a second
        // screen. The picking test can then check that it stays on top.
        navigation = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                           SEL_("initWithRootViewController:"),
                                           objc::makeObject(objc::requireClass("UIViewController")));
        objc::send(host, SEL_("presentViewController:animated:completion:"), navigation, true, nullptr);
        // Style 1 is asked for here; the first test checks that the table comes out grouped.
        screen =
            objc::send<ObjectRef>(objc::send<ObjectRef>(objc::requireClass("TweaksTableViewController"), SEL_("alloc")),
                                  SEL_("initWithStyle:"), 1L);
        objc::send(navigation, SEL_("pushViewController:animated:"), screen, true);
    }
    // Serving, opening and settling in this order means the feed's answer has already been applied
    // when the caller starts asserting. Each call opens a new screen and replaces the members.
    void openCatalogueWith(std::string body, int status = 200) {
        serveFeed(std::move(body), status);
        openCatalogue();
        settle();
    }
    // Runs the shared main queue until it settles. The tests expect the spinner to stop and the
    // rows to appear only after this.
    static void settle() { platform::MainQueue::shared().settle(); }

    // Dereferences the screen's table without a check, so openCatalogue must have run first.
    UITableView& table() const {
        return *objc::as<UITableView>(objc::send<ObjectRef>(screen, SEL_("tableView")).get());
    }
    // Calls the data-source method for section 0 directly, rather than reading a rendered footer
    // view.
    std::string footer() const {
        return objc::textOf(objc::send<ObjectRef>(screen, SEL_("tableView:titleForFooterInSection:"), &table(), 0L));
    }
    long rows() { return table().numberOfRows(0); }
    UIActivityIndicatorView& spinner() const {
        return *objc::as<UIActivityIndicatorView>(objc::send<ObjectRef>(screen, SEL_("indicator")).get());
    }
    // Lays out the table and its rows first, because visibleCell only finds rows that are in view.
    UITableViewCell& cell(long row) {
        objc::send(&table(), SEL_("layoutIfNeeded"));
        table().layoutRows();
        UITableViewCell* shown = table().visibleCell({0, row});
        EXPECT_NE(shown, nullptr) << "row " << row << " is not in view";
        return *shown;
    }

    objc::Ref<UIWindow> window;
    ObjectRef navigation;
    ObjectRef screen;
};

// Before the answer arrives: the screen is titled, the table is grouped with one empty section,
// and the spinner turns inside it. After settling: three rows, and the note appended to the
// footer.
TEST_F(CatalogueTest, LoadsWithASpinnerAndTheSentenceThenShowsTheFeed) {
    serveFeed(std::string(R"({"messageUpdate": "Soon more.", "tweakDesc": )") + kEntries + "}");
    openCatalogue();
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(screen, SEL_("title"))), "Tweaks");
    EXPECT_EQ(table().style, uikit::kTableStyleGrouped);
    EXPECT_TRUE(spinner().animating);
    EXPECT_EQ(spinner().superview().get(), &table());
    EXPECT_EQ(table().numberOfSections(), 1);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(footer(), kSentence);
    EXPECT_EQ(objc::textOf(objc::send<ObjectRef>(screen, SEL_("tableView:titleForHeaderInSection:"), &table(), 0L)),
              "");

    // Entries without a title or a link still count as rows: three entries give three rows.
    settle();
    EXPECT_FALSE(spinner().animating);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(footer(), std::string(kSentence) + "\n\nSoon more.");
}

// An empty or null list and a null note give the sentence alone. An empty note still adds the two
// line breaks. Keys are matched by exact case, so "MessageUpdate" is ignored, while the list's one
// empty object still makes a row.
TEST_F(CatalogueTest, TheFooterAddsTheNoteAfterTwoLineFeedsWhenTheFeedHasOne) {
    struct Case {
        const char* feed;
        long rows;
        std::string footer;
    } cases[] = {
        {R"({"tweakDesc": []})", 0, kSentence},
        {R"({"messageUpdate": null, "tweakDesc": null})", 0, kSentence},
        {R"({"messageUpdate": ""})", 0, std::string(kSentence) + "\n\n"},
        {R"({"messageUpdate": "Only a note."})", 0, std::string(kSentence) + "\n\nOnly a note."},
        {R"({"MessageUpdate": "wrong case", "tweakDesc": [{}]})", 1, kSentence},
    };
    // Each case opens a new catalogue on top of the last, with the server's answer replaced first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        openCatalogueWith(c.feed);
        EXPECT_FALSE(spinner().animating);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(footer(), c.footer);
    }
}

TEST_F(CatalogueTest, RowsShowTheDisplayNameWithADisclosureIndicatorAt55Points) {
    openCatalogueWith(std::string(R"({"tweakDesc": )") + kEntries + "}");
    // The second entry has no title, so its name is empty. The others put two spaces between the
    // emoji and the title.
    const char* names[] = {"A  Quiet for Messenger", "", "C  Nightly for WhatsApp"};
    for (long row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        UITableViewCell& shown = cell(row);
        EXPECT_EQ(shown.textLabel->text, names[row]);
        EXPECT_EQ(shown.accessoryType, uikit::kAccessoryDisclosureIndicator);
        EXPECT_EQ(table().rectForRow({0, row})->size.height, 55);
    }
}

// Rows with a link open it, even without a title. The row without a link opens nothing. Every pick
// leaves no row selected and pushes no new screen.
TEST_F(CatalogueTest, PickingARowDeselectsItAndOpensItsLinkWhenItHasOne) {
    openCatalogueWith(std::string(R"({"tweakDesc": )") + kEntries + "}");
    struct Case {
        long row;
        std::vector<std::string> opened;
    } cases[] = {
        {0, {"open url: https://example.org/quiet"}},
        {1, {"open url: https://example.org/untitled"}},  // no title, still a link
        {2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Only transcript lines added after this point are counted, so earlier cases do not leak
        // into this one.
        std::size_t before = transcript().size();
        // Brings the row into view before it is tapped.
        cell(c.row);
        table().userTapRow({0, c.row});
        // Drains the main queue so that work queued by the tap runs before the transcript is read.
        platform::MainQueue::shared().drain();
        auto lines = transcript();
        std::vector<std::string> opened;
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].rfind("open url", 0) == 0) opened.push_back(lines[i]);
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(table().selectedRow.has_value());
        EXPECT_EQ(objc::as<UINavigationController>(navigation.get())->top(), screen.get());
    }
}

// An empty body, an HTML 404 page, a top-level array, a null entry and a numeric title each add
// exactly one "couldn’t be read" line, and leave the table empty with the bare sentence.
TEST_F(CatalogueTest, AnUndecodableBodyWritesOneLineAndStopsTheSpinner) {
    struct Case {
        const char* body;
        int status;
    } cases[] = {{"", 200},
                 {"<html>not found</html>", 404},
                 {"[]", 200},
                 {R"({"tweakDesc": [null]})", 200},
                 {R"({"tweakDesc": [{"title": 7}]})", 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The count is taken before each case because the lines accumulate across cases in one
        // test.
        std::size_t before = count("couldn’t be read");
        openCatalogueWith(c.body, c.status);
        EXPECT_EQ(count("couldn’t be read"), before + 1);
        EXPECT_FALSE(spinner().animating);
        EXPECT_EQ(rows(), 0);
        EXPECT_EQ(footer(), kSentence);
    }
}

// A 503 whose body decodes is shown like a 200: one row, and the note in the footer.
TEST_F(CatalogueTest, AFeedWithAnErrorStatusIsShownLikeASuccess) {
    openCatalogueWith(R"({"messageUpdate": "Down for repairs.", "tweakDesc": [{}]})", 503);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(footer(), std::string(kSentence) + "\n\nDown for repairs.");
}

// With the connection dropped, no answer ever arrives. The spinner keeps turning and the
// transcript gains no line at all.
TEST_F(CatalogueTest, ANetworkFailureLeavesTheSpinnerTurningAndWritesNothing) {
    sim::LoopbackServer::shared().start();
    sim::LoopbackServer::shared().drop("/tweakList.json");
    openCatalogue();
    std::size_t before = transcript().size();
    settle();
    EXPECT_TRUE(spinner().animating);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(transcript().size(), before);
}

// The spinner's style follows the device's reported system version: white for 12.4, medium for
// 13.0.
TEST_F(CatalogueTest, TheSpinnerIsMediumFromSystem13AndWhiteBefore) {
    struct Case {
        const char* system;
        long style;
    } cases[] = {{"12.4", UIActivityIndicatorViewStyleWhite}, {"13.0", UIActivityIndicatorViewStyleMedium}};
    // One answer is served for both cases; the empty object decodes to no rows and no note.
    serveFeed("{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        platform::Device::shared().systemVersion = c.system;
        openCatalogue();
        EXPECT_EQ(spinner().style, c.style);
        // Lets each request finish before the next case opens another screen.
        settle();
    }
}

// Popping the screen and dropping the fixture's reference does not free it while its request is
// pending. Once settled, the answer is still applied (the spinner stops), and the screen is then
// released.
TEST_F(CatalogueTest, AScreenLeftBeforeItsAnswerStillTakesTheFeedAndIsThenReleased) {
    serveFeed(std::string(R"({"tweakDesc": )") + kEntries + "}");
    openCatalogue();
    objc::WeakRef<objc_object> weakScreen(screen.get());
    // A strong reference to the spinner, so it can still be checked after the screen is gone.
    ObjectRef spinnerShown(&spinner());
    objc::as<UINavigationController>(navigation.get())->pop(true);
    screen = nullptr;
    EXPECT_TRUE(weakScreen.lock()) << "the request holds the screen until its answer";
    settle();
    EXPECT_FALSE(objc::as<UIActivityIndicatorView>(spinnerShown.get())->animating);
    EXPECT_FALSE(weakScreen.lock()) << "released after the last queued task";
}

// The answer is stored on the URL session's queue while the main thread keeps
// asking the table's questions; ThreadSanitizer watches the feed between them.
TEST_F(CatalogueTest, TheTableReadsTheFeedSafelyWhileTheAnswerIsStored) {
    // Five rounds, each with a new screen. The main thread keeps asking for the row count and
    // footer and reloading, up to 100000 times, until reloadData makes the three rows visible.
    serveFeed(std::string(R"({"messageUpdate": "x", "tweakDesc": )") + kEntries + "}");
    for (int round = 0; round < 5; ++round) {
        openCatalogue();
        for (int i = 0; i < 100000 && rows() == 0; ++i) {
            objc::send<long>(screen, SEL_("tableView:numberOfRowsInSection:"), &table(), 0L);
            footer();
            table().reloadData();
        }
        settle();
        EXPECT_EQ(rows(), 3);
    }
}

}  // namespace
