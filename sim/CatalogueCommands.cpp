// The catalogue: `open catalogue` shows it as the settings page will, pushed
// on a navigation controller presented over the host; `screen` then adds its
// spinner, which lies in the table and shows also when stopped (and hidden).

#include "AppScreens.h"
#include "Commands.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "Screen.h"
#include "Session.h"
#include "host/app/HostApp.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIActivityIndicatorView.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UITableView.h"

namespace sim {
namespace {

using objc::ObjectRef;

void openCatalogue(Session& session, const Args& args) {
    args.require(0);
    if (!session.app().launched()) throw CommandError("the app has not been launched");
    Class catalogue = objc_getClass("TweaksTableViewController");
    if (!catalogue) throw CommandError("the library is not loaded: there is no catalogue");
    UIViewController* top = appTopPresented();
    LoopbackServer::shared().start();  // the hosted feeds
    // Where the settings page will stand: the screen the back button returns to.
    ObjectRef settings = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(settings, SEL_("setTitle:"), objc::str("Settings"));
    ObjectRef navigation = objc::send<ObjectRef>(objc::send<ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                                 SEL_("initWithRootViewController:"), settings);
    objc::send(top, SEL_("presentViewController:animated:completion:"), navigation, true, nullptr);
    ObjectRef screen =
        objc::send<ObjectRef>(objc::send<ObjectRef>(catalogue, SEL_("alloc")), SEL_("initWithStyle:"), 1L);
    objc::send(navigation, SEL_("pushViewController:animated:"), screen, true);
    platform::MainQueue::shared().settle();  // the feed's answer arrives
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
