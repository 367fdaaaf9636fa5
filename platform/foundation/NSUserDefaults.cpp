#include "NSUserDefaults.h"

#include "Containers.h"
#include "NSNumber.h"
#include "NSString.h"
#include "PropertyList.h"
#include "Transcript.h"

namespace fs = std::filesystem;
using objc::ObjectRef;

namespace {
std::mutex& standardLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
// Read on every switch check, so without a lock once it is set.
std::atomic<NSUserDefaults*>& standardInstance() {
    static std::atomic<NSUserDefaults*> instance{nullptr};
    return instance;
}
// Every instance made, kept for the life of the process: after a reset another
// thread may still be reading the one it replaced.
std::vector<objc::Ref<NSUserDefaults>>& retiredInstances() {
    static auto* list = new std::vector<objc::Ref<NSUserDefaults>>;
    return *list;
}
}  // namespace

Class NSUserDefaults::cls() {
    static Class c = objc::requireClass("NSUserDefaults");
    return c;
}

NSUserDefaults& NSUserDefaults::standard() {
    if (NSUserDefaults* current = standardInstance().load(std::memory_order_acquire)) return *current;
    std::lock_guard guard(standardLock());
    if (NSUserDefaults* current = standardInstance().load(std::memory_order_acquire)) return *current;
    auto fresh = objc::createInstance<NSUserDefaults>(cls());
    fresh->load();
    standardInstance().store(fresh.get(), std::memory_order_release);
    retiredInstances().push_back(fresh);
    return *fresh;
}

void NSUserDefaults::resetStandard() {
    std::lock_guard guard(standardLock());
    standardInstance().store(nullptr, std::memory_order_release);
}

fs::path NSUserDefaults::storePath() {
    return platform::Containers::shared().preferences() / "com.facebook.Facebook.plist";
}

void NSUserDefaults::load() {
    values_ = NSMutableDictionary::make();
    fs::path path = storePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    ObjectRef stored = platform::plist::readFile(path, true);
    if (auto* dict = objc::as<NSMutableDictionary>(stored)) {
        values_ = objc::Ref<NSMutableDictionary>(dict);
        return;
    }
    // Never overwrite what cannot be read: keep it aside and start empty.
    fs::path aside = path;
    aside += ".corrupt";
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = path;
        aside += ".corrupt." + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    platform::NSLog("user defaults at " + path.string() + " could not be read; kept as " + aside.filename().string() +
                    ", starting with empty defaults");
}

void NSUserDefaults::save() {
    fs::path path = storePath();
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!platform::plist::writeFile(path, values_, platform::plist::Format::Binary))
        platform::NSLog("user defaults could not be saved to " + path.string());
}

bool NSUserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard guard(lock_);
    id value = values_->find(key);
    if (auto* n = objc::as<NSNumber>(value)) return n->boolValue();
    if (auto* s = objc::as<NSString>(value)) return s->text == "YES" || s->text == "true" || s->text == "1";
    return false;
}

ObjectRef NSUserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard guard(lock_);
    return values_->find(key);
}

void NSUserDefaults::setObject(const std::string& key, id value) {
    // A copy of the value, through its property-list form: a later change to the
    // caller's object does not reach the defaults, and a value no property list
    // can hold is refused here rather than breaking every later save.
    ObjectRef copy;
    if (value) {
        auto bytes = platform::plist::serialize(value, platform::plist::Format::Binary);
        if (bytes) copy = platform::plist::parse(*bytes, false);
        if (!copy) {
            platform::NSLog("user defaults: the value for " + key + " is not a property-list object; not stored");
            return;
        }
    }
    std::lock_guard guard(lock_);
    values_->set(key, copy);
    save();
}

namespace {

NSUserDefaults& self(id obj) { return *static_cast<NSUserDefaults*>(obj); }

ObjectRef standardUserDefaults(id, SEL) { return &NSUserDefaults::standard(); }
bool boolForKey(id obj, SEL, id key) {
    auto* text = objc::as<NSString>(key);
    return text && self(obj).boolForKey(text->text);
}
void setBoolForKey(id obj, SEL, bool value, id key) { self(obj).setObject(objc::textOf(key), NSNumber::make(value)); }
ObjectRef objectForKey(id obj, SEL, id key) { return self(obj).objectForKey(objc::textOf(key)); }
void setObjectForKey(id obj, SEL, id value, id key) { self(obj).setObject(objc::textOf(key), value); }
void removeObjectForKey(id obj, SEL, id key) { self(obj).setObject(objc::textOf(key), nullptr); }
bool synchronize(id, SEL) { return true; }  // every change is already on disk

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
