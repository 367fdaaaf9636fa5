#pragma once

// When, and on which view controller, the app lock shows its cover. Class
// operations only, sent by the launch and background hooks through the
// runtime. Each reads the switch `enableSecurity` when called and, when it is
// on, does its work on the main queue after its delay; the work decides from
// what is on top at that moment. Nothing is kept between calls.

namespace ConfigureSecurity {

constexpr double kDelayAfterLaunch = 0.45;
constexpr double kDelayAfterBackground = 0.25;

// After launch: a new cover over the top view controller, which then asks.
void displayFirst();
// After entering the background: a cover on top asks again; an alert on top
// is dismissed first; anything else gets a new cover.
void display();
// As display, at once, but never presenting a new cover.
void hideDisplay();

// Defines the runtime class "ConfigureSecurity"; run once at load.
void defineClass();

}  // namespace ConfigureSecurity
