// The catalogue: `open catalogue` shows it as the settings page will, pushed
// on a navigation controller presented over the host; `screen` then adds its
// spinner, which lies in the table and shows also when stopped (and hidden).

#include "AppScreens.h"
#include "Commands.h"
#include "Screen.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UITableView.h"
#include "platform/uikit/UIViewController.h"

namespace sim {
namespace {

using objc::ObjectRef;

void openCatalogue(Session& session, const Args& args) {
    openOverStandInSettings(session, args, "TweaksTableViewController", "catalogue", [](Class catalogue) {
        return objc::send<ObjectRef>(objc::send<ObjectRef>(catalogue, SEL_("alloc")), SEL_("initWithStyle:"), 1L);
    });
}

// The catalogue on the top screen, when it is there.
UIViewController* shownCatalogue() {
    UIViewController* touched = touchableScreen();
    if (!touched) return nullptr;
    UIViewController* top = topScreen(touched);
    Class catalogue = objc_getClass("TweaksTableViewController");
    return catalogue && top && object_getClass(top) == catalogue ? top : nullptr;
}

struct CatalogueScreenPart : ScreenPart {
    CatalogueScreenPart() { registerScreenPart(this); }
    // Inside the screens it belongs to, below what is presented over the window.
    int layer() const override { return 10; }

    // The table's lines show the rows and the footer; this adds the spinner they leave out.
    void describe(std::vector<std::string>& lines) override {
        UIViewController* catalogue = shownCatalogue();
        if (!catalogue) return;
        ObjectRef spinner = objc::send<ObjectRef>(catalogue, SEL_("indicator"));
        lines.push_back(std::string("catalogue: spinner ") +
                        (objc::as<UIActivityIndicatorView>(spinner.get())->animating ? "turning" : "stopped"));
    }
} catalogueScreenPart;

CommandRegistration openCatalogueCommand(
    "open catalogue", "", "shows the catalogue, pushed on a navigation controller presented over the app",
    &openCatalogue);

}  // namespace
}  // namespace sim
