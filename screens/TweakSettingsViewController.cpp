/*
 * Builds and drives the settings page as a runtime subclass of UITableViewController. Its
 * data-source and delegate messages are free functions that fetch the C++ instance and forward to
 * it. viewDidLoad fills the model in a fixed order: the title, the Done button, the six switch
 * models, then items_ as three sections (switch models, two link titles, developer contacts), then
 * the table's registrations. The section count comes from headers() and the row counts from
 * items_, so the two must stay the same length. Taps in the second and third sections push the
 * tour or the catalogue and hand the section to the tapped link cell; taps on switch rows are
 * ignored.
 */
#include "TweakSettingsViewController.h"

#include "SuperSend.h"
#include "TweakCell.h"
#include "TweakFooter.h"
#include "TweakHeader.h"
#include "TweakMoreCell.h"
#include "ViewBuilding.h"
#include "common/PlatformAccess.h"
#include "common/TweakInfo.h"
#include "platform/uikit/NSIndexPath.h"
#include "platform/uikit/UITableView.h"

using objc::ObjectRef;
using namespace vorl::view;
using vorl::ask;

namespace {

// Section indices must follow the order setItems builds items_ in and the order of the header
// titles.
constexpr long kControlsSection = 0;
constexpr long kAdvancedSection = 1;
// Raw UIKit enum values: 1 is the grouped table style, and 2 is the done style of a bar button
// item.
constexpr long kGroupedTableStyle = 1;
constexpr long kDoneItemStyle = 2;
// Heights are in points.
constexpr double kLinkRowHeight = 60;
constexpr double kHeaderHeight = 44;
constexpr double kLastFooterHeight = 100;
// A hairline of the footer colour: the only line between sections.
constexpr double kFooterLineHeight = 0.67;

// Row titles of the Advanced section, in row order: didSelectRow sends row 0 to the tour and any
// other row to the catalogue.
const char* const kAllFeatures = "All Features";
const char* const kMoreTweaks = "More Tweaks";

// The tour and the catalogue are created by class name: without the class nothing is made.
ObjectRef makeScreen(const char* className, std::optional<long> tableStyle) {
    // objc_getClass gives nil for an unknown class name, so the caller gets a null ref and skips
    // the push.
    if (!objc_getClass(className)) return nullptr;
    // A table screen needs initWithStyle: with its style; any other screen gets the plain
    // initialiser.
    if (tableStyle) return vorl::newObject(className, SEL_("initWithStyle:"), *tableStyle);
    return vorl::newObject(className);
}

}  // namespace

Class TweakSettingsViewController::cls() { return objc::namedClass<"TweakSettingsViewController">(); }

// The list is built on first use. Its size is both the section count and the base of
// isLastSection, so three titles make section 2 the last.
const std::vector<std::string>& TweakSettingsViewController::headers() {
    if (!headers_) headers_ = std::vector<std::string>{"Controls", "Advanced", "Developer"};
    return *headers_;
}

// setControls must run before setItems, because setItems copies controls_ into the first section.
void TweakSettingsViewController::viewDidLoad() {
    objc::send(this, SEL_("setTitle:"), objc::str(TweakInfo::make()->tweak.title()));
    setupNavBar();
    setControls();
    setItems();
    setupTableView();
}

void TweakSettingsViewController::setupNavBar() {
    // The target is this object and the action is the selector registered in
    // defineTweakSettingsViewController, so a tap reaches dismissNavController.
    ObjectRef done = vorl::newObject("UIBarButtonItem", SEL_("initWithTitle:style:target:action:"), objc::str("Done"),
                                     kDoneItemStyle, static_cast<id>(this), SEL_("dismissNavController"));
    objc::send(ask(this, SEL_("navigationItem")), SEL_("setRightBarButtonItem:"), done);
    // The bar is shared with the tour and the catalogue once they are pushed.
    if (ObjectRef navigation = ask(this, SEL_("navigationController")))
        objc::send(objc::send<ObjectRef>(navigation, SEL_("navigationBar")), SEL_("setTintColor:"),
                   dynamicColor("dynamicTextColor"));
}

void TweakSettingsViewController::setControls() {
    // The security description names the host app as TweakInfo reports it.
    std::string authentication = "Add an additional layer of security with Face ID/Touch ID to view the " +
                                 TweakInfo::make()->tweak.forApp() + " App.";
    // Each model has a title, a description and a key string. Their order here is their row order
    // in section 0.
    controls_ = {
        vorl::makeCellModel("Disable Marking Messages",
                            "You will be able to view inbox messages without marking messages as read.",
                            "disableMessageMark"),
        vorl::makeCellModel(
            "Disable Typing Status",
            "Enable this feature to prevent users from being notified you're typing in the message thread.",
            "disableTypingStatus"),
        vorl::makeCellModel("Disable Marking Stories",
                            "Users will not be notified you have seen their photos and videos in Stories.",
                            "disableMark"),
        vorl::makeCellModel("Disable Auto-Advance",
                            "This feature prevents Facebook Stories from moving to the next story when finished.",
                            "disableAutoAdvance"),
        vorl::makeCellModel("Like Confirmation",
                            "An alert will display to confirm a like request in your feed. A confirmation is also "
                            "required when unliking a post.",
                            "likeConfirmation"),
        vorl::makeCellModel("Authentication Mode", authentication, "enableSecurity"),
    };
}

void TweakSettingsViewController::setItems() {
    // Each RowItem holds the same CellModelRef as controls_, so the rows and controls() share
    // their models.
    std::vector<RowItem> switches(controls_.begin(), controls_.end());
    // Order matters: didSelectRow picks the screen by row index.
    std::vector<RowItem> advanced{std::string(kAllFeatures), std::string(kMoreTweaks)};
    std::vector<RowItem> developer;
    // One row per contact, in the order DevContact::all() yields them.
    for (vorl::DevContact contact : vorl::DevContact::all()) developer.emplace_back(contact);
    // A vector's position here is its section number.
    items_ = {std::move(switches), std::move(advanced), std::move(developer)};
}

void TweakSettingsViewController::setupTableView() {
    ObjectRef table = ask(this, SEL_("tableView"));
    objc::send(table, SEL_("setShowsVerticalScrollIndicator:"), false);
    objc::send(table, SEL_("setAlwaysBounceVertical:"), false);
    // Separators are off (style 0), so the section footers draw the only dividing lines.
    objc::send(table, SEL_("setSeparatorStyle:"), 0L);
    auto registerView = [&](const char* selector, Class cls, const char* identifier) {
        objc::send(table, sel_registerName(selector), cls, objc::str(identifier));
    };
    // These identifiers must match the ones the dequeue calls in cellForRow, viewForHeader and
    // viewForFooter use.
    registerView("registerClass:forHeaderFooterViewReuseIdentifier:", TweakHeader::cls(), headerId);
    registerView("registerClass:forHeaderFooterViewReuseIdentifier:", TweakFooter::cls(), footerId);
    registerView("registerClass:forCellReuseIdentifier:", TweakCell::cls(), cellId);
    registerView("registerClass:forCellReuseIdentifier:", TweakMoreCell::cls(), moreId);
}

void TweakSettingsViewController::dismissNavController() {
    // Outside a navigation controller, Done does nothing.
    if (ObjectRef navigation = ask(this, SEL_("navigationController")))
        objc::send(navigation, SEL_("dismissViewControllerAnimated:completion:"), true, static_cast<id>(nullptr));
}

void TweakSettingsViewController::didSelectRow(id table, long section, long row) {
    // The switch is a switch row's only control.
    if (section == kControlsSection) return;
    // The index path is rebuilt from section and row so the row can be deselected at once and its
    // cell looked up.
    ObjectRef path =
        objc::send<ObjectRef>(objc::requireClass("NSIndexPath"), SEL_("indexPathForRow:inSection:"), row, section);
    objc::send(table, SEL_("deselectRowAtIndexPath:animated:"), path.get(), false);
    if (section == kAdvancedSection) {
        ObjectRef screen = row == 0 ? makeScreen("BoardViewController", std::nullopt)
                                    : makeScreen("TweaksTableViewController", kGroupedTableStyle);
        ObjectRef navigation = ask(this, SEL_("navigationController"));
        // The push happens only when both the screen and a navigation controller exist; otherwise
        // the tap only deselects the row and reaches the cell.
        if (screen && navigation) objc::send(navigation, SEL_("pushViewController:animated:"), screen, true);
    }
    // handleLogic runs only when the cell resolves to a TweakMoreCell, so in the Advanced section
    // a tap both pushes a screen and reaches the cell.
    ObjectRef cell = objc::send<ObjectRef>(table, SEL_("cellForRowAtIndexPath:"), path.get());
    if (auto* more = objc::as<TweakMoreCell>(cell.get())) more->handleLogic(section);
}

namespace {

using SettingsPage = TweakSettingsViewController;

SettingsPage& settingsPage(id self) { return objc::self<SettingsPage>(self); }
long sectionOf(id path) { return objc::as<NSIndexPath>(path)->section; }
long rowOf(id path) { return objc::as<NSIndexPath>(path)->row; }
// With three titles, the last section is index 2, the developer contacts.
bool isLastSection(id self, long section) {
    return section == static_cast<long>(settingsPage(self).headers().size()) - 1;
}

void SettingsPage_viewDidLoad(id self, SEL cmd) {
    // The superclass's viewDidLoad runs first, so the table view exists before setup touches it.
    vorl::sendSuper<void>(SettingsPage::cls(), self, cmd);
    settingsPage(self).viewDidLoad();
}
// Every showing reads the stored switches again: one may have changed while the page was out of view.
void SettingsPage_viewWillAppear(id self, SEL cmd, bool animated) {
    vorl::sendSuper<void>(SettingsPage::cls(), self, cmd, animated);
    objc::send(ask(self, SEL_("tableView")), SEL_("reloadData"));
}
void SettingsPage_dismissNavController(id self, SEL) { settingsPage(self).dismissNavController(); }

long SettingsPage_numberOfSections(id self, SEL, id) { return static_cast<long>(settingsPage(self).headers().size()); }
long SettingsPage_numberOfRows(id self, SEL, id, long section) {
    // at() throws for a section beyond items_.
    return static_cast<long>(settingsPage(self).items().at(static_cast<std::size_t>(section)).size());
}

ObjectRef SettingsPage_cellForRow(id self, SEL, id table, id path) {
    // Both lookups use at(), so an index path outside items_ throws instead of reading past the
    // end.
    const auto& item = settingsPage(self).items().at(static_cast<std::size_t>(sectionOf(path))).at(static_cast<std::size_t>(rowOf(path)));
    if (sectionOf(path) == kControlsSection) {
        ObjectRef cell = objc::send<ObjectRef>(table, SEL_("dequeueReusableCellWithIdentifier:"), objc::str(SettingsPage::cellId));
        // std::get cannot throw here as long as setItems puts only CellModelRefs in section 0.
        objc::self<TweakCell>(cell).setItem(std::get<vorl::CellModelRef>(item));
        return cell;
    }
    ObjectRef cell = objc::send<ObjectRef>(table, SEL_("dequeueReusableCellWithIdentifier:"), objc::str(SettingsPage::moreId));
    auto& more = objc::self<TweakMoreCell>(cell);
    // The alternative the item holds picks the setType overload: a link title or a developer
    // contact.
    if (const auto* text = std::get_if<std::string>(&item))
        more.setType(*text);
    else if (const auto* contact = std::get_if<vorl::DevContact>(&item))
        more.setType(*contact);
    return cell;
}

void SettingsPage_didSelectRow(id self, SEL, id table, id path) {
    settingsPage(self).didSelectRow(table, sectionOf(path), rowOf(path));
}

ObjectRef SettingsPage_viewForHeader(id self, SEL, id table, long section) {
    ObjectRef header = objc::send<ObjectRef>(table, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"),
                                             objc::str(SettingsPage::headerId));
    // The title shown is the headers() entry at the same index as the section.
    const std::string& title = settingsPage(self).headers().at(static_cast<std::size_t>(section));
    objc::send(objc::self<TweakHeader>(header).headerLabel, SEL_("setText:"), objc::str(title));
    return header;
}
ObjectRef SettingsPage_viewForFooter(id self, SEL, id table, long section) {
    // The last section gets the TweakFooter view at 100 points. Every other section gets a bare
    // view in the footer colour, 0.67 points tall.
    if (isLastSection(self, section))
        return objc::send<ObjectRef>(table, SEL_("dequeueReusableHeaderFooterViewWithIdentifier:"),
                                     objc::str(SettingsPage::footerId));
    ObjectRef line = vorl::newObject("UIView");
    objc::send(line, SEL_("setBackgroundColor:"), dynamicColor("dynamicFooterColor"));
    return line;
}

double SettingsPage_heightForRow(id, SEL, id, id path) {
    // Switch rows size to their wrapped descriptions; link and contact rows are a fixed 60 points.
    return sectionOf(path) == kControlsSection ? UITableViewAutomaticDimension : kLinkRowHeight;
}
double SettingsPage_heightForHeader(id, SEL, id, long) { return kHeaderHeight; }
double SettingsPage_heightForFooter(id self, SEL, id, long section) {
    return isLastSection(self, section) ? kLastFooterHeight : kFooterLineHeight;
}

}  // namespace

void vorl::defineTweakSettingsViewController() {
    // Each selector listed is answered by the free function beside it, and each instance carries a
    // TweakSettingsViewController.
    objc::ClassBuilder("TweakSettingsViewController", "UITableViewController")
        .instances<TweakSettingsViewController>()
        .method("viewDidLoad", &SettingsPage_viewDidLoad)
        .method("viewWillAppear:", &SettingsPage_viewWillAppear)
        .method("dismissNavController", &SettingsPage_dismissNavController)
        .method("numberOfSectionsInTableView:", &SettingsPage_numberOfSections)
        .method("tableView:numberOfRowsInSection:", &SettingsPage_numberOfRows)
        .method("tableView:cellForRowAtIndexPath:", &SettingsPage_cellForRow)
        .method("tableView:didSelectRowAtIndexPath:", &SettingsPage_didSelectRow)
        .method("tableView:viewForHeaderInSection:", &SettingsPage_viewForHeader)
        .method("tableView:viewForFooterInSection:", &SettingsPage_viewForFooter)
        .method("tableView:heightForRowAtIndexPath:", &SettingsPage_heightForRow)
        .method("tableView:heightForHeaderInSection:", &SettingsPage_heightForHeader)
        .method("tableView:heightForFooterInSection:", &SettingsPage_heightForFooter)
        .build();
}
