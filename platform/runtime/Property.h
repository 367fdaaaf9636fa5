#pragma once

// Declared properties: what a class says it offers to be read (and perhaps
// written) under a name, with the platform's attribute text, e.g.
// T@"NSMutableString",R,N for a read-only, non-atomic object property.
// Declaring one adds no method; its getter is a method like any other.

#include <vector>

#include "Runtime.h"

struct objc_property;
using objc_property_t = const objc_property*;

struct objc_property_attribute_t {
    const char* name;   // "T" type, "R" read-only, "N" non-atomic, "G" getter, ...
    const char* value;  // "" when the attribute has none
};

// Declares a property on `cls`; false when the class itself already declares
// one under that name, which then stays as it was.
bool class_addProperty(Class cls, const char* name, const objc_property_attribute_t* attributes, unsigned int count);
// The property declared under `name` on the class or its nearest superclass; nullptr when none.
objc_property_t class_getProperty(Class cls, const char* name);
// The properties the class itself declares, in the order they were declared.
std::vector<objc_property_t> class_copyPropertyList(Class cls);

const char* property_getName(objc_property_t property);
// The attributes in declaration order, each name followed by its value, joined by commas.
const char* property_getAttributes(objc_property_t property);
