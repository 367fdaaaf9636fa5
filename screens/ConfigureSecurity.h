#pragma once

// When the app lock shows its cover. Class operations only, sent by the
// launch and background hooks through the runtime. Each reads the switch
// `enableSecurity` when called and, when it is on, does its work on the main
// queue after its delay; the work decides from what is on screen at that
// moment. Nothing is kept between calls.
//
// A cover stands in a window of its own, key and above the app's alerts, so
// nothing the app presents or dismisses in its own window can take it away or
// land over it. There is never more than one: a call that finds a cover up
// (on top, under something presented over it, or on its way up) makes that
// one ask again, on top.

namespace ConfigureSecurity {

constexpr double kDelayAfterLaunch = 0.45;
constexpr double kDelayAfterBackground = 0.25;
// The cover's window: above the app's alerts (2000).
constexpr double kCoverWindowLevel = 2001;

// After launch: a new cover, which then asks (or the cover that is up asks).
void displayFirst();
// After entering the background: a cover that is up asks again, on top; with
// none, an alert on top is dismissed first, then a new cover goes up.
void display();
// As display, at once, but never presenting a new cover.
void hideDisplay();

}  // namespace ConfigureSecurity

namespace vorl {
// Defines the runtime class "ConfigureSecurity"; run once by the library's load-time entry.
void defineConfigureSecurity();
}  // namespace vorl
