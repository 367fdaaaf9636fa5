#pragma once
inline constexpr const char* kFeedBaseAddress = "https://feeds.vorl.example";
