/*
 * Keeps each class's declared properties as heap records in a lock-guarded map from class to
 * vector, kept for the program's lifetime. Adding flattens the attribute pairs into one text and
 * refuses a name the class already declares. Lookup walks from the class up through its
 * superclasses, so a subclass's declaration hides an inherited one.
 */
#include "Property.h"

#include <map>
#include <mutex>
#include <string>

#include "RuntimeLock.h"

struct objc_property {
    std::string name;
    std::string attributes;
};

namespace {

// Declared properties per class, never freed (like classes).
using PropertyTable = objc::internal::Guarded<std::map<Class, std::vector<objc_property*>>>;
PropertyTable& properties() {
    static auto* table = new PropertyTable("the property table");
    return *table;
}

// The caller must already hold the table's lock. It searches only this class's own list.
objc_property_t ownPropertyLocked(Class cls, const char* name) {
    auto& declared = properties().locked();
    auto it = declared.find(cls);
    if (it == declared.end()) return nullptr;
    for (objc_property* p : it->second)
        if (p->name == name) return p;
    return nullptr;
}

}  // namespace

bool class_addProperty(Class cls, const char* name, const objc_property_attribute_t* attributes, unsigned int count) {
    if (!cls || !name || (count && !attributes)) return false;
    std::string text;
    // Pairs {"T","@\"NSString\""} and {"R",""} give T@"NSString",R. A null name or value adds
    // nothing.
    for (unsigned int i = 0; i < count; ++i) {
        if (i) text += ',';
        text += attributes[i].name ? attributes[i].name : "";
        text += attributes[i].value ? attributes[i].value : "";
    }
    std::lock_guard guard(properties().lock());
    if (ownPropertyLocked(cls, name)) return false;
    properties().locked()[cls].push_back(new objc_property{name, std::move(text)});
    return true;
}

objc_property_t class_getProperty(Class cls, const char* name) {
    if (!name) return nullptr;
    std::lock_guard guard(properties().lock());
    for (; cls; cls = class_getSuperclass(cls))
        if (objc_property_t p = ownPropertyLocked(cls, name)) return p;
    return nullptr;
}

std::vector<objc_property_t> class_copyPropertyList(Class cls) {
    std::lock_guard guard(properties().lock());
    auto& declared = properties().locked();
    auto it = declared.find(cls);
    if (it == declared.end()) return {};
    // Copies the record pointers in declaration order. A class with no properties gives an empty
    // vector.
    return {it->second.begin(), it->second.end()};
}

const char* property_getName(objc_property_t property) { return property ? property->name.c_str() : nullptr; }
const char* property_getAttributes(objc_property_t property) {
    return property ? property->attributes.c_str() : nullptr;
}
