#pragma once

// The app's standard user defaults: a property list in the app container,
// loaded once per process and saved atomically on every change. Reads touch
// memory only.

#include <filesystem>
#include <mutex>

#include "NSDictionary.h"

struct NSUserDefaults : objc_object {
    static Class cls();
    // The shared instance, loaded from the app container on first use.
    static NSUserDefaults& standard();
    // Forgets what was loaded, so the next use reads the file again (a new process).
    static void resetStandard();

    static std::filesystem::path storePath();
    bool boolForKey(std::string_view key) const;
    objc::ObjectRef objectForKey(const std::string& key) const;
    void setObject(const std::string& key, id value);  // nil removes

private:
    void load();
    void save();
    mutable std::mutex lock_;
    objc::Ref<NSMutableDictionary> values_;
};
