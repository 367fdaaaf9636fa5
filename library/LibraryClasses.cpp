/*
 * Defines the library's classes and its additions to platform classes by walking a fixed table
 * from top to bottom and calling each entry's define function. If one definition throws a
 * std::exception, the loop logs the entry's description, the platform class it needs and the
 * exception text, then goes on to the next entry. A single missing superclass therefore leaves the
 * other definitions in place.
 */
#include "LibraryClasses.h"

#include <exception>
#include <string>

#include "common/TopVC.h"
#include "common/TweakInfo.h"
#include "hooks/CreatePopOver.h"
#include "hooks/VorlMediaHelper.h"
#include "platform/foundation/Transcript.h"
#include "screens/BoardViewController.h"
#include "screens/ConfigureSecurity.h"
#include "screens/CustomImageView.h"
#include "screens/LayoutHelpers.h"
#include "screens/Page.h"
#include "screens/PageViewController.h"
#include "screens/SecurityViewController.h"
#include "screens/StringExtensions.h"
#include "screens/TweakCell.h"
#include "screens/TweakFooter.h"
#include "screens/TweakHeader.h"
#include "screens/TweakMoreCell.h"
#include "screens/TweakSettingsViewController.h"
#include "screens/TweaksTableViewController.h"

namespace {

// One table row: the text used in the log, the platform class named in a failure message, and the
// function that performs the definition.
struct Definition {
    const char* what;
    const char* needs;  // the platform class it builds on
    void (*define)();
};

// Rows are defined strictly in this order, one after another.
constexpr Definition kDefinitions[] = {
    {"class TweakInfo", "NSObject", &vorl::defineTweakInfo},
    {"class TopVC", "NSObject", &vorl::defineTopVC},
    {"class VorlMediaHelper", "NSObject", &vorl::defineVorlMediaHelper},
    {"createPopOver", "UIAlertController", &vorl::defineCreatePopOver},
    {"the string extensions", "NSMutableString", &vorl::defineStringExtensions},
    {"the layout helpers", "UIView", &vorl::defineLayoutHelpers},
    {"class CustomImageView", "UIImageView", &vorl::defineCustomImageView},
    {"class Page", "UIViewController", &vorl::definePage},
    {"class PageViewController", "UIPageViewController", &vorl::definePageViewController},
    {"class BoardViewController", "UIViewController", &vorl::defineBoardViewController},
    {"class TweaksTableViewController", "UITableViewController", &vorl::defineTweaksTableViewController},
    {"class ConfigureSecurity", "NSObject", &vorl::defineConfigureSecurity},
    {"class SecurityViewController", "UIViewController", &vorl::defineSecurityViewController},
    {"class TweakCell", "UITableViewCell", &vorl::defineTweakCell},
    {"class TweakMoreCell", "UITableViewCell", &vorl::defineTweakMoreCell},
    {"class TweakHeader", "UITableViewHeaderFooterView", &vorl::defineTweakHeader},
    {"class TweakFooter", "UITableViewHeaderFooterView", &vorl::defineTweakFooter},
    {"class TweakSettingsViewController", "UITableViewController", &vorl::defineTweakSettingsViewController},
};

}  // namespace

void vorl::defineLibraryClasses() {
    for (const Definition& d : kDefinitions) {
        try {
            d.define();
        } catch (const std::exception& e) {
            // Produces, for example, "Vorl: class Page is not defined: it needs UIViewController
            // (…)". The needs part comes from the table; only the text in brackets comes from the
            // exception. Exceptions not derived from std::exception are not caught here.
            platform::NSLog(std::string("Vorl: ") + d.what + " is not defined: it needs " + d.needs + " (" + e.what() +
                            ")");
        }
    }
}
