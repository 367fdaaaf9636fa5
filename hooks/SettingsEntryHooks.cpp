// The way into the library's settings: every time the host's bookmarks screen
// appears, a sheet offers the product's entry, which opens the settings page
// in a navigation controller. The screen's other methods pass through.

#include "AlertHelpers.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"
#include "common/PlatformAccess.h"
#include "common/TopVC.h"
#include "common/TweakInfo.h"

namespace {

// The style handed to the settings page's initWithStyle: below; the name marks it as the grouped
// table style.
constexpr long kGroupedTableStyle = 1;

// These six hooks call the host's own method and return its result unchanged, so installing them
// alters nothing those methods do; only viewDidAppear: below adds behaviour.
VORL_HOOK(bool, FBBookmarksViewController, fb_shouldChromeWrap) { return orig(self, cmd); }
VORL_HOOK(objc::ObjectRef, FBBookmarksViewController, fb_theme) { return orig(self, cmd); }
VORL_HOOK(objc::ObjectRef, FBBookmarksViewController, fb_visitationBoundary) { return orig(self, cmd); }
VORL_HOOK(void, FBBookmarksViewController, didReceiveAccessibilityInvalidation) { orig(self, cmd); }
VORL_HOOK(long, FBBookmarksViewController, preferredInterfaceOrientationForPresentation) { return orig(self, cmd); }
VORL_HOOK(unsigned long, FBBookmarksViewController, supportedInterfaceOrientations) { return orig(self, cmd); }

// A new settings page each time, in a navigation controller of its own.
void openSettingsPage() {
    // The page is built afresh on every pick, so no state carries over from an earlier visit to
    // the settings.
    objc::ObjectRef page = vorl::newObject("TweakSettingsViewController", SEL_("initWithStyle:"), kGroupedTableStyle);
    // A null page stops here, so no navigation controller is presented with an empty root.
    if (!page) return;
    objc::ObjectRef navigation = vorl::newObject("UINavigationController", SEL_("initWithRootViewController:"), page);
    vorl::presentOnTopViewController(navigation);
}

// Runs on every appearance, not once: each return to the bookmarks screen offers the sheet again.
VORL_HOOK(void, FBBookmarksViewController, viewDidAppear_, bool animated) {
    objc::ObjectRef sheet = vorl::makeAlert(std::nullopt, "Settings", vorl::kActionSheet);
    vorl::createPopOver(sheet);
    Tweaks product;
    // The title is the product's emoji, a blank and its title, the same text mediaSheetMessage
    // builds for the save sheets.
    vorl::addAction(sheet, product.emoji() + " " + product.title(), vorl::kActionDefault, &openSettingsPage);
    vorl::addAction(sheet, "Cancel", vorl::kActionCancel);
    // The sheet is presented before the host's own viewDidAppear: runs, not after it.
    vorl::presentOnTopViewController(sheet);
    orig(self, cmd, animated);
}

// Each entry swaps one FBBookmarksViewController selector for the hook of that name; install hands
// the whole table to vorl::install.
constexpr vorl::Installation kInstallations[] = {
    VORL_REPLACE(FBBookmarksViewController, "fb_shouldChromeWrap", fb_shouldChromeWrap),
    VORL_REPLACE(FBBookmarksViewController, "fb_theme", fb_theme),
    VORL_REPLACE(FBBookmarksViewController, "fb_visitationBoundary", fb_visitationBoundary),
    VORL_REPLACE(FBBookmarksViewController, "didReceiveAccessibilityInvalidation", didReceiveAccessibilityInvalidation),
    VORL_REPLACE(FBBookmarksViewController, "preferredInterfaceOrientationForPresentation",
                 preferredInterfaceOrientationForPresentation),
    VORL_REPLACE(FBBookmarksViewController, "supportedInterfaceOrientations", supportedInterfaceOrientations),
    VORL_REPLACE(FBBookmarksViewController, "viewDidAppear:", viewDidAppear_),
};

}  // namespace

void SettingsEntryHooks::install() { vorl::install(kInstallations); }
