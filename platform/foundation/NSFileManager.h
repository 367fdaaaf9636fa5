#pragma once

// Constants of the file manager and of file addresses.

// Search-path directories and domains (URLsForDirectory:inDomains:).
enum : unsigned long {
    NSLibraryDirectory = 5,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
};
enum : unsigned long {
    NSUserDomainMask = 1,
};

// The resource key whose value renames a file in place (setResourceValue:forKey:error:).
inline constexpr const char* NSURLNameKey = "NSURLNameKey";
