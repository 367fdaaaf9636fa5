/*
 * Backs NSArray and NSMutableArray with a std::vector of object references: the factories fill it,
 * and the functions below read or change it as runtime methods. NSArray registers the reading
 * selectors and NSMutableArray inherits them, adding only the ones that change the list.
 */
#include "NSArray.h"

#include <stdexcept>

using objc::ObjectRef;

Class NSArray::cls() { return objc::namedClass<"NSArray">(); }
Class NSMutableArray::cls() { return objc::namedClass<"NSMutableArray">(); }

// The vector is moved in without checks; only addObject: refuses nil.
objc::Ref<NSArray> NSArray::make(std::vector<ObjectRef> items) {
    auto a = objc::createInstance<NSArray>(cls());
    a->items = std::move(items);
    return a;
}
// Needs an instance of the NSMutableArray class itself so that the changing selectors are found on
// it.
objc::Ref<NSMutableArray> NSMutableArray::make(std::vector<ObjectRef> items) {
    auto a = objc::createInstance<NSMutableArray>(cls());
    a->items = std::move(items);
    return a;
}

namespace {

unsigned long count(id obj, SEL) { return objc::self<NSArray>(obj).items.size(); }
ObjectRef objectAtIndex(id obj, SEL, unsigned long i) {
    // Both index selectors check against the size first, so an index equal to count, such as 3 on
    // a three-item list, already throws.
    if (i >= objc::self<NSArray>(obj).items.size()) throw std::out_of_range("NSArray index " + std::to_string(i) + " beyond bounds");
    return objc::self<NSArray>(obj).items[i];
}
ObjectRef firstObject(id obj, SEL) { return objc::self<NSArray>(obj).items.empty() ? nullptr : objc::self<NSArray>(obj).items.front(); }
ObjectRef lastObject(id obj, SEL) { return objc::self<NSArray>(obj).items.empty() ? nullptr : objc::self<NSArray>(obj).items.back(); }
// Asks each element in turn whether it isEqual: to item and stops at the first yes, so the
// element's own equality decides.
bool containsObject(id obj, SEL, id item) {
    for (auto& o : objc::self<NSArray>(obj).items)
        if (objc::send<bool>(o, SEL_("isEqual:"), item)) return true;
    return false;
}
void addObject(id obj, SEL, id item) {
    if (!item) throw std::invalid_argument("nil object added to an array");
    objc::self<NSArray>(obj).items.emplace_back(item);
}
void removeAllObjects(id obj, SEL) { objc::self<NSArray>(obj).items.clear(); }
void removeObjectAtIndex(id obj, SEL, unsigned long i) {
    if (i >= objc::self<NSArray>(obj).items.size()) throw std::out_of_range("NSArray index " + std::to_string(i) + " beyond bounds");
    // Later elements move down one place: removing index 1 from [a, b, c] leaves [a, c].
    objc::self<NSArray>(obj).items.erase(objc::self<NSArray>(obj).items.begin() + static_cast<long>(i));
}

objc::ClassRegistration arrayClass("NSObject", [] {
    objc::ClassBuilder("NSArray", "NSObject")
        .instances<NSArray>()
        .method("count", &count)
        .method("objectAtIndex:", &objectAtIndex)
        .method("firstObject", &firstObject)
        .method("lastObject", &lastObject)
        .method("containsObject:", &containsObject)
        .build();
});

objc::ClassRegistration mutableArrayClass("NSArray", [] {
    objc::ClassBuilder("NSMutableArray", "NSArray")
        .instances<NSMutableArray>()
        .method("addObject:", &addObject)
        .method("removeAllObjects", &removeAllObjects)
        .method("removeObjectAtIndex:", &removeObjectAtIndex)
        .build();
});

}  // namespace
