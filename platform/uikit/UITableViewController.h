#pragma once

#include "UITableView.h"
#include "UIViewController.h"

// A screen that is one table: its view is the table, and it is the table's
// data source and delegate.
struct UITableViewController : UIViewController {
    long tableStyle = uikit::kTableStylePlain;

    static Class cls();
    UITableView* tableView();
};
