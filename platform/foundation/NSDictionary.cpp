/*
 * Backs NSDictionary with ordered text-keyed entries and exposes them as runtime methods;
 * NSMutableDictionary adds setting and removal on top. Reading and writing go through the
 * property-list reader and writer. The format a dictionary was read in is remembered on it, so
 * writing it back uses the same format.
 */
#include "NSDictionary.h"

#include "Block.h"
#include "NSArray.h"
#include "PropertyList.h"
#include "NSString.h"

using objc::ObjectRef;

Class NSDictionary::cls() { return objc::namedClass<"NSDictionary">(); }
Class NSMutableDictionary::cls() { return objc::namedClass<"NSMutableDictionary">(); }

objc::Ref<NSDictionary> NSDictionary::make() {
    return objc::createInstance<NSDictionary>(cls());
}
objc::Ref<NSMutableDictionary> NSMutableDictionary::make() {
    return objc::createInstance<NSMutableDictionary>(cls());
}

id NSDictionary::find(std::string_view key) const { return entries.find(key); }

// A nil value removes the key instead of being stored, so set never puts nil into the entries.
void NSDictionary::set(const std::string& key, id value) {
    if (!value) return remove(key);
    entries.set(key, value);
}

void NSDictionary::remove(const std::string& key) { entries.remove(key); }

namespace {

unsigned long count(id obj, SEL) { return objc::self<NSDictionary>(obj).entries.size(); }
ObjectRef objectForKey(id obj, SEL, id key) { return objc::self<NSDictionary>(obj).find(objc::textOf(key)); }
ObjectRef allKeys(id obj, SEL) {
    std::vector<ObjectRef> keys;
    // Each key becomes a fresh NSString, in the entries' iteration order.
    for (auto& e : objc::self<NSDictionary>(obj).entries) keys.push_back(objc::str(e.first));
    return NSArray::make(std::move(keys));
}
// In insertion order; the block may set `*stop` to end the walk early.
void enumerateKeysAndObjects(id obj, SEL, id block) {
    auto& entries = objc::self<NSDictionary>(obj).entries;
    bool stop = false;
    // The size is checked on every pass, so entries the block adds or removes change how far the
    // walk goes.
    for (std::size_t i = 0; i < entries.size() && !stop; ++i) {
        ObjectRef key = objc::str(entries[i].first);
        ObjectRef value = entries[i].second;  // held: the block may replace it
        objc::callBlock<void, id, id, bool*>(block, key.get(), value.get(), &stop);
    }
}
void setObjectForKey(id obj, SEL, id value, id key) {
    // Refuses nil values and non-text keys by throwing, rather than ignoring them.
    if (!value || !objc::as<NSString>(key)) throw std::invalid_argument("setObject:forKey: needs an object and a text key");
    objc::self<NSDictionary>(obj).set(objc::textOf(key), value);
}
void removeObjectForKey(id obj, SEL, id key) { objc::self<NSDictionary>(obj).remove(objc::textOf(key)); }

// Every dictionary and array inside is changeable when sent to NSMutableDictionary.
ObjectRef dictionaryWithContentsOfFile(id cls, SEL, id path) {
    // The receiver decides: sending the same selector to NSMutableDictionary gives changeable
    // containers.
    bool mutableContainers = cls == NSMutableDictionary::cls();
    platform::plist::Format format{};
    ObjectRef root = platform::plist::readFile(objc::textOf(path), mutableContainers, &format);
    auto* dict = objc::as<NSDictionary>(root);
    // A file whose top level is not a dictionary, such as an array, gives nil.
    if (!dict) return nullptr;
    dict->readFromBinary = format == platform::plist::Format::Binary;
    return root;
}

bool writeToFileAtomically(id obj, SEL, id path, bool) {
    // Always through a temporary file: a torn file is never left behind.
    auto format = objc::self<NSDictionary>(obj).readFromBinary ? platform::plist::Format::Binary : platform::plist::Format::Xml;
    return platform::plist::writeFile(objc::textOf(path), obj, format);
}

objc::ClassRegistration dictionaryClass("NSObject", [] {
    objc::ClassBuilder("NSDictionary", "NSObject")
        .instances<NSDictionary>()
        .method("count", &count)
        .method("objectForKey:", &objectForKey)
        .method("allKeys", &allKeys)
        .method("enumerateKeysAndObjectsUsingBlock:", &enumerateKeysAndObjects)
        .classMethod("dictionaryWithContentsOfFile:", &dictionaryWithContentsOfFile)
        .method("writeToFile:atomically:", &writeToFileAtomically)
        .build();
});

// Inherits every NSDictionary selector; only these two change its contents.
objc::ClassRegistration mutableDictionaryClass("NSDictionary", [] {
    objc::ClassBuilder("NSMutableDictionary", "NSDictionary")
        .instances<NSMutableDictionary>()
        .method("setObject:forKey:", &setObjectForKey)
        .method("removeObjectForKey:", &removeObjectForKey)
        .build();
});

}  // namespace
