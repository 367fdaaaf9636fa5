#include "LibraryClasses.h"

#include <exception>
#include <string>

#include "common/TopVC.h"
#include "common/TweakInfo.h"
#include "hooks/VorlMediaHelper.h"
#include "platform/foundation/Transcript.h"

namespace {

struct Definition {
    const char* what;
    const char* needs;  // the platform class it builds on
    void (*define)();
};

constexpr Definition kDefinitions[] = {
    {"class TweakInfo", "NSObject", &TweakInfo::defineClass},
    {"class TopVC", "NSObject", &TopVC::defineClass},
    {"class VorlMediaHelper", "NSObject", &defineVorlMediaHelperClass},
    {"createPopOver", "UIAlertController", &vorl::attachCreatePopOver},
    {"the string extensions", "NSMutableString", &vorl::attachStringExtensions},
    {"the layout helpers", "UIView", &vorl::attachLayoutHelpers},
    {"class CustomImageView", "UIImageView", &vorl::defineCustomImageViewClass},
    {"class Page", "UIViewController", &vorl::definePageClass},
    {"class PageViewController", "UIPageViewController", &vorl::definePageViewControllerClass},
    {"class BoardViewController", "UIViewController", &vorl::defineBoardViewControllerClass},
    {"class TweaksTableViewController", "UITableViewController", &vorl::defineTweaksTableViewControllerClass},
    {"class ConfigureSecurity", "NSObject", &vorl::defineConfigureSecurity},
    {"class SecurityViewController", "UIViewController", &vorl::defineSecurityViewController},
    {"class TweakCell", "UITableViewCell", &vorl::defineTweakCell},
    {"class TweakMoreCell", "UITableViewCell", &vorl::defineTweakMoreCell},
    {"class TweakHeader", "UITableViewHeaderFooterView", &vorl::defineTweakHeader},
    {"class TweakFooter", "UITableViewHeaderFooterView", &vorl::defineTweakFooter},
    {"class TweakSettingsViewController", "UITableViewController", &vorl::defineSettingsPage},
};

}  // namespace

void vorl::defineLibraryClasses() {
    for (const Definition& d : kDefinitions) {
        try {
            d.define();
        } catch (const std::exception& e) {
            platform::NSLog(std::string("Vorl: ") + d.what + " is not defined: it needs " + d.needs + " (" + e.what() +
                            ")");
        }
    }
}
