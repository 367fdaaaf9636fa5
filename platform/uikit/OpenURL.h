#pragma once

// Opening addresses in other apps: `canOpenURL:`, `openURL:` and
// `openURL:options:completionHandler:` on the shared application. An address
// opens when its scheme is http, https, the settings app's or an installed
// app's; each attempt is a transcript line with the address.

// The address of the app's own page in the system settings.
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";
