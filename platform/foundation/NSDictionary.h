#pragma once

#include <string>

#include "DictionaryEntries.h"
#include "platform/runtime/Runtime.h"

// Objects under text keys, kept in insertion order.
struct NSDictionary : objc_object {
    DictionaryEntries entries;
    // Read from a binary property list: writing it back keeps that format.
    bool readFromBinary = false;
    static Class cls();
    static objc::Ref<NSDictionary> make();
    id find(std::string_view key) const;  // borrowed; nil when absent
    void set(const std::string& key, id value);
    void remove(const std::string& key);
};

struct NSMutableDictionary : NSDictionary {
    static Class cls();
    static objc::Ref<NSMutableDictionary> make();
};
