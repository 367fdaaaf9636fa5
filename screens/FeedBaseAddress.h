#pragma once

// Where the hosted feeds lie: scheme and host, no path, no trailing slash.
// The catalogue and the tour append their documents' paths to it.
inline constexpr const char* kFeedBaseAddress = "https://feeds.vorl.example";
