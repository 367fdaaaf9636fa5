#include "NSUserDefaults.h"

#include <cstdlib>

#include "Containers.h"
#include "NSNumber.h"
#include "NSString.h"
#include "PropertyList.h"
#include "StoredFile.h"
#include "Transcript.h"

namespace fs = std::filesystem;
using objc::ObjectRef;

namespace {
std::mutex& standardLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// Every instance made, kept for the life of the process: after a reset another
// thread may still be reading the one it replaced.
std::vector<objc::Ref<NSUserDefaults>>& retiredInstances() {
    static auto* list = new std::vector<objc::Ref<NSUserDefaults>>;
    return *list;
}

bool isBool(id value) {
    auto* n = objc::as<NSNumber>(value);
    return n && std::holds_alternative<bool>(n->value);
}

// An immutable copy, through the value's property-list form (left in `bytes`
// for the journal): a later change to the caller's object does not reach the
// defaults, and a value no property list can hold is found here rather than at
// every later save.
ObjectRef immutableCopy(id value, std::string& bytes) {
    auto serialized = platform::plist::serialize(value, platform::plist::Format::Binary);
    if (!serialized) return nullptr;
    bytes = std::move(*serialized);
    return platform::plist::parse(bytes, false);
}
}  // namespace

Class NSUserDefaults::cls() { return objc::namedClass<"NSUserDefaults">(); }

std::atomic<NSUserDefaults*> NSUserDefaults::current_{nullptr};

NSUserDefaults& NSUserDefaults::loadStandard() {
    std::lock_guard guard(standardLock());
    if (NSUserDefaults* current = current_.load(std::memory_order_acquire)) return *current;
    [[maybe_unused]] static const bool flushAtExit = std::atexit(&NSUserDefaults::flushStandard) == 0;
    auto fresh = objc::createInstance<NSUserDefaults>(cls());
    fresh->load();
    current_.store(fresh.get(), std::memory_order_release);
    retiredInstances().push_back(fresh);
    return *fresh;
}

void NSUserDefaults::resetStandard() {
    std::lock_guard guard(standardLock());
    if (NSUserDefaults* current = current_.exchange(nullptr, std::memory_order_acq_rel)) {
        current->synchronize();
        std::lock_guard changes(current->changeLock_);
        current->journal_->close();
    }
}

void NSUserDefaults::flushStandard() {
    if (NSUserDefaults* current = current_.load(std::memory_order_acquire)) current->synchronize();
}

platform::SerialQueue& NSUserDefaults::writeQueue() {
    static auto* queue = new platform::SerialQueue("user defaults");
    return *queue;
}

fs::path NSUserDefaults::storePath() {
    auto& containers = platform::Containers::shared();
    return containers.preferences() / (containers.bundleIdentifier + ".plist");
}

void NSUserDefaults::load() {
    // The path of this life of the process, even if the container moves later (tests).
    path_ = storePath();
    journal_ = std::make_unique<platform::DefaultsJournal>(path_);
    auto contents = platform::stored::read(path_);
    ObjectRef stored;
    if (contents.status == platform::stored::Status::Read) stored = platform::plist::parse(contents.bytes, false);
    if (auto* dict = objc::as<NSDictionary>(stored)) {
        for (auto& [key, value] : dict->entries) store_.set(key, value);
    } else if (contents.status != platform::stored::Status::Missing) {
        // Never overwrite what cannot be read: keep it aside and start empty.
        platform::stored::setAside(path_, "user defaults");
        platform::NSLog("user defaults: starting with empty defaults");
    }
    savedVersion_ = store_.version();
    // The changes made since the file was written, by a life of the process that ended before writing it.
    for (auto& change : journal_->replay()) store_.set(change.key, std::move(change.value));
}

void NSUserDefaults::setObject(std::string_view key, id value) {
    ObjectRef copy;
    std::string bytes;
    if (isBool(value)) {
        copy = value;  // a bool needs no copy
    } else if (value && !(copy = immutableCopy(value, bytes))) {
        platform::NSLog("user defaults: the value for " + std::string(key) +
                        " is not a property-list object; not stored");
        return;
    }
    {
        std::lock_guard guard(changeLock_);
        store_.set(key, copy);
        if (isBool(copy.get()))
            journal_->appendBool(key, objc::as<NSNumber>(copy.get())->boolValue());
        else
            journal_->appendValue(key, copy ? &bytes : nullptr);
    }
    scheduleWrite();
}

void NSUserDefaults::setBool(const void* keyObject, std::string_view key, bool on) {
    {
        std::lock_guard guard(changeLock_);
        store_.setBool(keyObject, key, on);
        journal_->appendBool(key, on);
    }
    scheduleWrite();
}

void NSUserDefaults::scheduleWrite() {
    // One write waiting is enough: it takes every change made before it starts.
    if (writeQueued_.exchange(true, std::memory_order_acq_rel)) return;
    writeQueue().async([self = objc::Ref<NSUserDefaults>(this)] {
        // Cleared before the snapshot, so a change made after it queues the next write.
        self->writeQueued_.exchange(false, std::memory_order_acq_rel);
        self->synchronize();
    });
}

bool NSUserDefaults::synchronize() {
    std::lock_guard guard(fileLock_);
    uint64_t version = 0;
    uint64_t foldMark = 0;
    objc::Ref<NSDictionary> values;
    {
        std::lock_guard changes(changeLock_);
        if (store_.version() == savedVersion_ && !journal_->pending()) return true;
        values = store_.snapshot(&version);
        foldMark = journal_->beginFold();
    }
    bool written = false;
    try {
        // Into the folder the container made: a folder removed since (the process
        // ending after its data went) is not made again.
        written = platform::plist::writeFile(path_, values, platform::plist::Format::Binary);
    } catch (const std::exception&) {
        written = false;  // reported below like any other failed write
    }
    if (!written) {
        platform::NSLog("user defaults could not be saved to " + path_.string());
        return false;
    }
    savedVersion_ = version;
    std::lock_guard changes(changeLock_);
    journal_->endFold(foldMark);  // the file holds their changes now
    return true;
}

namespace {

std::string_view keyText(id key) {
    auto* text = objc::as<NSString>(key);
    return text ? std::string_view(text->text) : std::string_view();
}

ObjectRef standardUserDefaults(id, SEL) { return &NSUserDefaults::standard(); }
bool boolForKey(id obj, SEL, id key) {
    // Every hooked call comes here: the class test is made without a call.
    static constinit objc::ClassHandle stringClass{"NSString"};
    auto* text = key && key->isa == stringClass.get() ? static_cast<NSString*>(key) : objc::as<NSString>(key);
    return text && objc::self<NSUserDefaults>(obj).boolForKey(key, text->text);
}
void setBoolForKey(id obj, SEL, bool value, id key) { objc::self<NSUserDefaults>(obj).setBool(key, keyText(key), value); }
ObjectRef objectForKey(id obj, SEL, id key) { return objc::self<NSUserDefaults>(obj).objectForKey(keyText(key)); }
void setObjectForKey(id obj, SEL, id value, id key) { objc::self<NSUserDefaults>(obj).setObject(keyText(key), value); }
void removeObjectForKey(id obj, SEL, id key) { objc::self<NSUserDefaults>(obj).setObject(keyText(key), nullptr); }
bool synchronize(id obj, SEL) { return objc::self<NSUserDefaults>(obj).synchronize(); }

objc::ClassRegistration defaultsClass("NSObject", [] {
    objc::ClassBuilder("NSUserDefaults", "NSObject")
        .instances<NSUserDefaults>(objc::PlainInit::givesNil)
        .classMethod("standardUserDefaults", &standardUserDefaults)
        .method("boolForKey:", &boolForKey)
        .method("setBool:forKey:", &setBoolForKey)
        .method("objectForKey:", &objectForKey)
        .method("setObject:forKey:", &setObjectForKey)
        .method("removeObjectForKey:", &removeObjectForKey)
        .method("synchronize", &synchronize)
        .build();
});

}  // namespace
