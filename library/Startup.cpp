// The library's load-time entry, the only code it runs at load: first its
// own classes, then the start-up steps, in this order, each to its end before
// the next. After the last one the library only runs when the host calls a
// replaced or added method. The library has no other load-time initialiser
// (its switches are constants), so nothing depends on the linker's order.

#include "LibraryClasses.h"
#include "hooks/StartupSteps.h"
#include "platform/foundation/Transcript.h"

namespace {

struct Step {
    const char* name;
    void (*run)();
};

constexpr Step kStartupSteps[] = {
    {"LaunchHooks", &LaunchHooks::install},
    {"HostFrameworkLoader", &HostFrameworkLoader::loadBookmarksFramework},
    {"SettingsEntryHooks", &SettingsEntryHooks::install},
    {"HostFrameworkLoader", &HostFrameworkLoader::loadSharedFrameworks},
    {"MessagingPrivacyHooks", &MessagingPrivacyHooks::install},
    {"DarkModeOverride", &DarkModeOverride::run},
    {"NewsFeedHooks", &NewsFeedHooks::install},
    {"StorySeenHooks", &StorySeenHooks::install},
    {"AdBlockHooks", &AdBlockHooks::install},
    {"VideoSaveHooks", &VideoSaveHooks::install},
    {"StorySaveHooks", &StorySaveHooks::install},
    {"StoryAutoAdvanceHooks", &StoryAutoAdvanceHooks::install},
    {"LikeConfirmationHooks", &LikeConfirmationHooks::install},
};

__attribute__((constructor)) void loadLibrary() {
    vorl::defineLibraryClasses();
    for (const Step& step : kStartupSteps) {
        platform::trace("startup", step.name);
        // Nothing a step meets may stop the host's start, nor the steps after it.
        try {
            step.run();
        } catch (const std::exception& e) {
            platform::NSLog(std::string("Vorl: start-up step ") + step.name + " failed: " + e.what());
        }
    }
}

}  // namespace
