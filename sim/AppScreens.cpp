#include "AppScreens.h"

#include "Commands.h"
#include "Errors.h"
#include "LoopbackServer.h"
#include "Session.h"
#include "host/app/AppWindow.h"
#include "host/app/HostApp.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/Presentation.h"
#include "platform/uikit/UINavigationController.h"

namespace sim {

std::vector<UIViewController*> appScreens() {
    UIWindow* window = host::appWindow();
    if (!window || !window->rootViewController) return {};
    std::vector<UIViewController*> list{window->rootViewController.get()};
    while (UIViewController* next = uikit::presentedViewController(list.back())) list.push_back(next);
    return list;
}

UIViewController* appTopPresented() {
    auto list = appScreens();
    if (list.empty()) throw CommandError("the app shows no window");
    return list.back();
}

void openOverStandInSettings(Session& session, const Args& args, const char* className, const char* what,
                             objc::ObjectRef (*make)(Class)) {
    args.require(0);
    if (!session.app().launched()) throw CommandError("the app has not been launched");
    Class cls = objc_getClass(className);
    if (!cls) throw CommandError(std::string("the library is not loaded: there is no ") + what);
    // Started before the screen is made and pushed, so the feed it asks for has a server to
    // answer.
    LoopbackServer::shared().start();
    objc::ObjectRef settings = objc::makeObject(objc::requireClass("UIViewController"));
    objc::send(settings, SEL_("setTitle:"), objc::str("Settings"));
    objc::ObjectRef navigation =
        objc::send<objc::ObjectRef>(objc::send<objc::ObjectRef>(UINavigationController::cls(), SEL_("alloc")),
                                    SEL_("initWithRootViewController:"), settings);
    objc::send(appTopPresented(), SEL_("presentViewController:animated:completion:"), navigation, true, nullptr);
    objc::send(navigation, SEL_("pushViewController:animated:"), make(cls), true);
    // Lets the work queued by the presentation and the push run before the command returns.
    platform::MainQueue::shared().settle();
}

}  // namespace sim
