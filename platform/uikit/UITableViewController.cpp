/*
 * Backs a screen whose whole view is a table. `loadView` builds a screen-sized table in the chosen
 * style that resizes with its parent, and makes the controller its data source and delegate.
 * `tableView` casts the loaded view, so it answers null when that view is not a table.
 */
#include "UITableViewController.h"

#include "ScreenBounds.h"

using objc::ObjectRef;

Class UITableViewController::cls() { return objc::namedClass<"UITableViewController">(); }

UITableView* UITableViewController::tableView() { return objc::as<UITableView>(loadedView()); }

namespace {

constexpr unsigned long kFlexibleWidthAndHeight = uikit::kFlexibleWidth | uikit::kFlexibleHeight;

// Only stored; it takes effect when `loadView` builds the table.
ObjectRef initWithStyle(id obj, SEL, long style) {
    objc::self<UITableViewController>(obj).tableStyle = style;
    return obj;
}

void loadView(id obj, SEL) {
    auto& vc = objc::self<UITableViewController>(obj);
    auto table = objc::make<UITableView>(UITableView::cls());
    table->style = vc.tableStyle;
    objc::send(table, SEL_("setFrame:"), uikit::screenBounds());
    table->setAutoresizingMask(kFlexibleWidthAndHeight);
    // Set by message after the controller's class is built, so the table learns which optional
    // messages the controller answers at this moment.
    objc::send(table, SEL_("setDataSource:"), obj);
    objc::send(table, SEL_("setDelegate:"), obj);
    vc.view = table;
}

ObjectRef tableView(id obj, SEL) { return objc::self<UITableViewController>(obj).tableView(); }
void setTableView(id obj, SEL, id table) {
    // Anything that is not a table is ignored and the current view kept.
    if (auto* t = objc::as<UITableView>(table)) objc::self<UITableViewController>(obj).view = t;
}
// Until a screen says otherwise its table has no rows.
long numberOfRows(id, SEL, id, long) { return 0; }

// Adds the zero-row default so a table with this controller as data source always gets an answer.
objc::ClassRegistration tableViewControllerClass("UIViewController", [] {
    objc::ClassBuilder("UITableViewController", "UIViewController")
        .instances<UITableViewController>()
        .method("initWithStyle:", &initWithStyle)
        .method("loadView", &loadView)
        .method("tableView", &tableView)
        .method("setTableView:", &setTableView)
        .method("tableView:numberOfRowsInSection:", &numberOfRows)
        .build();
});

}  // namespace
