#pragma once

// The library's settings page: a grouped table of three sections, the six
// feature switches, the tour and the catalogue, and the developer's contacts.
// The page only builds the rows' models and routes taps; the switch rows read
// and write the switches themselves.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "CellModel.h"
#include "DevContact.h"
#include "platform/uikit/UITableViewController.h"

struct TweakSettingsViewController : UITableViewController {
    using RowItem = std::variant<vorl::CellModelRef, std::string, vorl::DevContact>;

    static constexpr const char* headerId = "headerId";
    static constexpr const char* footerId = "footerId";
    static constexpr const char* cellId = "cellId";
    static constexpr const char* moreId = "moreId";

    static Class cls();

    // The section titles, made on first use; their number is the number of sections.
    const std::vector<std::string>& headers();
    const std::vector<vorl::CellModelRef>& controls() const { return controls_; }
    const std::vector<std::vector<RowItem>>& items() const { return items_; }

    void viewDidLoad();
    void setupNavBar();
    void setupTableView();
    // The action of "Done": closes the navigation controller with whatever is pushed on it.
    void dismissNavController();
    void didSelectRow(id table, long section, long row);

private:
    void setControls();
    void setItems();

    std::optional<std::vector<std::string>> headers_;
    std::vector<vorl::CellModelRef> controls_;
    std::vector<std::vector<RowItem>> items_;
};

namespace vorl {
// Defines the runtime class "TweakSettingsViewController"; run once by the library's load-time entry.
void defineTweakSettingsViewController();
}  // namespace vorl
