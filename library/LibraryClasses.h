#pragma once

// The library's own classes and the methods it attaches to platform classes.
// The load-time entry defines them all, in this order, before the first
// start-up step, so no step depends on the order of static initialisers.

namespace vorl {

// `createPopOver` on UIAlertController.
void attachCreatePopOver();
// The character-append members on NSMutableString (in screens/, part of the same library).
void attachStringExtensions();
// `anchor` on UIView and the three dynamic colours on UIColor (in screens/).
void attachLayoutHelpers();
// The feature tour's classes (in screens/).
void defineCustomImageViewClass();
void definePageClass();
void definePageViewControllerClass();
void defineBoardViewControllerClass();
// The catalogue screen (in screens/).
void defineTweaksTableViewControllerClass();
// The app lock's classes ConfigureSecurity and SecurityViewController (in screens/).
void defineConfigureSecurity();
void defineSecurityViewController();
// The settings page's rows and section views, then the page (in screens/).
void defineTweakCell();
void defineTweakMoreCell();
void defineTweakHeader();
void defineTweakFooter();
void defineSettingsPage();

// TweakInfo, TopVC, VorlMediaHelper, the attachments, then the classes of the
// tour, the catalogue, the app lock and the settings page. A class that cannot
// be defined (its superclass is missing) is reported on the console.
void defineLibraryClasses();

}  // namespace vorl
