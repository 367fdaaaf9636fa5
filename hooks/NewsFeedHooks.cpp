// The first time any news feed loads, the user is greeted once with the main
// features, and the app's access to the photo library (which saving media
// needs) is checked: asked for when never asked, and the system settings
// offered when it was denied.

#include "AlertHelpers.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"
#include "common/PlatformAccess.h"
#include "common/TweakInfo.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/Transcript.h"
#include "platform/uikit/OpenURL.h"

namespace {

constexpr const char* kFirstRunKey = "isFirstTimeUser";
constexpr const char* kFeatures =
    "Main Features: \n\u2714\uFE0E Disable marking messages as seen \n\u2714\uFE0E Download Story images and videos "
    "\n\u2714\uFE0E Download Feed videos \n\u2714\uFE0E Disable seen in stories \n\u2714\uFE0E Disable Story "
    "auto-advance \n\n- Configure tweak options in Facebook Settings.";

enum PhotoStatus : long { kNotDetermined = 0, kRestricted = 1, kDenied = 2, kAuthorized = 3 };

void openSystemSettings() {
    objc::ObjectRef address =
        objc::send<objc::ObjectRef>(objc_getClass("NSURL"), SEL_("URLWithString:"), objc::str(UIApplicationOpenSettingsURLString));
    objc::ObjectRef app = objc::send<objc::ObjectRef>(objc_getClass("UIApplication"), SEL_("sharedApplication"));
    if (platform::systemVersionAtLeast(10))
        objc::send(app, SEL_("openURL:options:completionHandler:"), address, NSDictionary::make(), nullptr);
    else
        objc::send<bool>(app, SEL_("openURL:"), address);
}

// The controller at the top of what `controller` presents: an alert presented
// on the feed right after the first-run alert must go above that one, or the
// platform refuses it and the user never learns why saving fails.
objc::ObjectRef topmostPresentedFrom(id controller) {
    objc::ObjectRef top(controller);
    while (objc::ObjectRef presented = objc::send<objc::ObjectRef>(top, SEL_("presentedViewController")))
        top = presented;
    return top;
}

void enableAuthorization(id self, SEL) {
    Class library = objc_getClass("PHPhotoLibrary");
    long status = objc::send<long>(library, SEL_("authorizationStatus"));
    if (status == kNotDetermined) {
        objc::send(library, SEL_("requestAuthorization:"), objc::makeBlock<void(long)>([](long answer) {
                       if (answer != kAuthorized) platform::NSLog("Access has been denied.!");
                   }));
        return;
    }
    if (status == kRestricted) {
        platform::NSLog("StatusRestricted!");
        return;
    }
    if (status != kDenied) return;
    objc::ObjectRef alert = vorl::makeAlert(
        "Error", "In order to save videos and images through Vorl, please allow access to your photos.", vorl::kAlert);
    vorl::createPopOver(alert);
    vorl::addAction(alert, "Close", vorl::kActionCancel);
    vorl::addAction(alert, "Settings", vorl::kActionDefault, &openSystemSettings);
    objc::send(topmostPresentedFrom(self), SEL_("presentViewController:animated:completion:"), alert, true, nullptr);
}

VORL_HOOK(void, FBNewsFeedViewController, viewDidLoad) {
    orig(self, cmd);
    objc::ObjectRef defaults = vorl::standardDefaults();
    if (objc::send<bool>(defaults, SEL_("boolForKey:"), objc::str(kFirstRunKey))) return;
    // Stored before anything shows, so the greeting comes at most once.
    objc::send(defaults, SEL_("setBool:forKey:"), true, objc::str(kFirstRunKey));
    objc::ObjectRef alert = vorl::makeAlert(TweakInfo::make()->shortDescription(), kFeatures, vorl::kAlert);
    vorl::createPopOver(alert);
    vorl::addAction(alert, "Thanks!", vorl::kActionCancel);
    objc::send(self, SEL_("presentViewController:animated:completion:"), alert, true, nullptr);
    objc::send(self, SEL_("enableAuthorization"));
}

constexpr vorl::Installation kInstallations[] = {
    VORL_ADD(FBNewsFeedViewController, "enableAuthorization", &enableAuthorization, "v@:"),
    VORL_REPLACE(FBNewsFeedViewController, "viewDidLoad", viewDidLoad),
};

}  // namespace

void NewsFeedHooks::install() { vorl::install(kInstallations); }
