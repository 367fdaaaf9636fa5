// A table screen of 100 self-sizing rows, each a wrapping label pinned to its
// cell's margins, laid out in a phone-sized window: from scratch (the screen
// made, its rows in view asked for, measured and placed) and after one row's
// text changes (the table reloaded and laid out again). Each is measured
// against the frame budget of a 120 Hz display: the "frame share" counter is
// the time per layout over 8.33 ms, and the budget itself runs as the baseline.
// Only the layout is timed: not the screen's teardown, nor the checks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FrameBudget.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UITableViewController.h"
#include "platform/uikit/UIWindow.h"

namespace {

constexpr int kRows = 100;

std::vector<std::string>& rowTexts() {
    static std::vector<std::string> texts;
    return texts;
}

void resetTexts() {
    rowTexts().clear();
    for (int i = 0; i < kRows; ++i)
        rowTexts().push_back("Row " + std::to_string(i) +
                             ": hides the typing notice from the people you chat with, and keeps read receipts to "
                             "yourself until you switch it back on");
}

objc::ObjectRef anchor(id item, const char* name) { return objc::send<objc::ObjectRef>(item, sel_registerName(name)); }

// The cell's label, made and pinned to the content view's margins the first time.
UILabel* rowLabel(UITableViewCell& cell) {
    UIView* content = cell.content();
    if (!content->subviews().empty()) return objc::as<UILabel>(content->subviews().front().get());
    auto label = UILabel::make();
    label->numberOfLines = 0;
    label->font = UIFont::preferred(UIFontTextStyleFootnote);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(label.get());
    objc::ObjectRef guide = objc::send<objc::ObjectRef>(content, SEL_("layoutMarginsGuide"));
    for (const char* edge : {"topAnchor", "bottomAnchor", "leadingAnchor", "trailingAnchor"}) {
        auto c = objc::send<objc::ObjectRef>(anchor(label.get(), edge), SEL_("constraintEqualToAnchor:"), anchor(guide.get(), edge));
        objc::send(c, SEL_("setActive:"), true);
    }
    return label.get();
}

void viewDidLoad(id self, SEL) {
    objc::ObjectRef table = objc::send<objc::ObjectRef>(self, SEL_("tableView"));
    objc::send(table, SEL_("registerClass:forCellReuseIdentifier:"), UITableViewCell::cls(), objc::str("Row"));
}
long rowCount(id, SEL, id, long) { return kRows; }
objc::ObjectRef cellForRow(id, SEL, id table, id path) {
    objc::ObjectRef cell = objc::send<objc::ObjectRef>(table, SEL_("dequeueReusableCellWithIdentifier:forIndexPath:"), objc::str("Row"), path);
    long row = objc::send<long>(path, SEL_("row"));
    objc::send(rowLabel(objc::self<UITableViewCell>(cell.get())), SEL_("setText:"), objc::str(rowTexts()[static_cast<std::size_t>(row)]));
    return cell;
}

objc::ClassRegistration benchClasses("UITableViewController", [] {
    objc::ClassBuilder("BenchTableScreen", "UITableViewController")
        .method("viewDidLoad", &viewDidLoad)
        .method("tableView:numberOfRowsInSection:", &rowCount)
        .method("tableView:cellForRowAtIndexPath:", &cellForRow)
        .build();
});

struct Screen {
    objc::Ref<UIWindow> window = objc::make<UIWindow>(UIWindow::cls());
    objc::ObjectRef controller = objc::makeObject(objc::requireClass("BenchTableScreen"));

    Screen() {
        objc::send(window, SEL_("setFrame:"), CGRectMake(0, 0, 390, 844));
        objc::send(window, SEL_("setRootViewController:"), controller);
        uikit::layoutPendingWindows();  // what the main queue does before it goes idle
    }
    UITableView* table() const { return objc::self<UITableViewController>(controller.get()).tableView(); }
};

BENCHMARK(BM_FrameBudget120Hz)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TableScreenFromScratch(benchmark::State& state) {
    resetTexts();
    double seconds = 0;
    std::size_t rowsInView = 0;
    for (auto _ : state) {
        std::unique_ptr<Screen> screen;
        double took = timed([&] { screen = std::make_unique<Screen>(); });
        state.SetIterationTime(took);
        seconds += took;
        rowsInView = screen->table()->visibleRows().size();
        screen.reset();  // the teardown is not part of the layout
    }
    if (rowsInView < 5 || rowsInView >= kRows) state.SkipWithError("wrong layout");
    state.counters["rows in view"] = static_cast<double>(rowsInView);
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_TableScreenFromScratch)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_TableScreenAfterOneTextChange(benchmark::State& state) {
    resetTexts();
    Screen screen;
    UITableView* table = screen.table();
    double shortHeight = 0, seconds = 0;
    bool shortened = false;
    for (auto _ : state) {
        shortened = !shortened;
        rowTexts()[2] = shortened ? "Row 2" : rowTexts()[3];
        double took = timed([&] {
            objc::send(table, SEL_("reloadData"));
            uikit::layoutPendingWindows();
        });
        state.SetIterationTime(took);
        seconds += took;
        if (shortened) shortHeight = table->rectForRow({0, 2})->size.height;
    }
    if (shortHeight <= 0 || shortHeight >= table->rectForRow({0, 3})->size.height) state.SkipWithError("wrong layout");
    reportFrameShare(state, seconds);
}
BENCHMARK(BM_TableScreenAfterOneTextChange)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
