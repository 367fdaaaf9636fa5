#pragma once

// The app's standard user defaults: a binary property list in the app
// container, loaded once per process. A change counts in memory at once and is
// appended to a journal beside the file before the set returns, so a kill right
// after it loses nothing (DefaultsJournal.h); the file is written on a queue of
// its own (changes that pile up are written together), atomically, so it always
// holds the old values or the new ones, and that write folds the journal in.
// Pending changes are written at `synchronize`, before the app goes to the
// background and at exit. Values are kept immutable, so what a read hands out
// can be shared.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "DefaultsJournal.h"
#include "DefaultsStore.h"
#include "SerialQueue.h"

struct NSUserDefaults : objc_object {
    static Class cls();
    // The shared instance, loaded from the app container on first use. Read on
    // every switch check, so once loaded without a lock or a call.
    static NSUserDefaults& standard() {
        NSUserDefaults* current = current_.load(std::memory_order_acquire);
        return current ? *current : loadStandard();
    }
    // Writes what is pending and forgets what was loaded, so the next use reads
    // the file again (a new process).
    static void resetStandard();
    // Writes what the standard defaults have pending and waits for it; nothing
    // when they have not been used.
    static void flushStandard();
    // The queue the file is written on.
    static platform::SerialQueue& writeQueue();

    static std::filesystem::path storePath();
    // Any thread, without a lock.
    bool boolForKey(std::string_view key) const noexcept { return store_.boolForKey(key); }
    // The same for a key object's text, remembered by the object (see DefaultsStore).
    bool boolForKey(const void* keyObject, std::string_view key) noexcept { return store_.boolForKey(keyObject, key); }
    // A key's truth kept live by every change (see DefaultsStore::liveBool); valid for the process.
    const std::atomic<bool>* liveBool(std::string_view key) noexcept { return store_.liveBool(key); }
    objc::ObjectRef objectForKey(std::string_view key) const { return store_.objectForKey(key); }
    // Stores an immutable copy (nil removes); a value no property list can hold
    // is refused with a console line.
    void setObject(std::string_view key, id value);
    // A switch flip: `keyObject` holds `key`'s text (see DefaultsStore::setBool).
    void setBool(const void* keyObject, std::string_view key, bool on);
    // Writes pending changes now and waits; false when they could not be written.
    bool synchronize();

private:
    static NSUserDefaults& loadStandard();
    static std::atomic<NSUserDefaults*> current_;
    void load();
    void scheduleWrite();

    std::filesystem::path path_;
    platform::DefaultsStore store_;
    // Each change and its journal record together, so the journal replays to
    // the values in memory; a fold's snapshot and its start together.
    std::mutex changeLock_;
    std::unique_ptr<platform::DefaultsJournal> journal_;  // under changeLock_
    std::mutex fileLock_;        // one write at a time, each with a newer snapshot
    uint64_t savedVersion_ = 0;  // under fileLock_
    std::atomic<bool> writeQueued_{false};
};
