#include "NSArray.h"

#include <stdexcept>

using objc::ObjectRef;

Class NSArray::cls() {
    static constinit objc::ClassHandle c{"NSArray"};
    return c;
}
Class NSMutableArray::cls() {
    static constinit objc::ClassHandle c{"NSMutableArray"};
    return c;
}

objc::Ref<NSArray> NSArray::make(std::vector<ObjectRef> items) {
    auto a = objc::createInstance<NSArray>(cls());
    a->items = std::move(items);
    return a;
}
objc::Ref<NSMutableArray> NSMutableArray::make(std::vector<ObjectRef> items) {
    auto a = objc::createInstance<NSMutableArray>(cls());
    a->items = std::move(items);
    return a;
}

namespace {

NSArray& self(id obj) { return *static_cast<NSArray*>(obj); }

unsigned long count(id obj, SEL) { return self(obj).items.size(); }
ObjectRef objectAtIndex(id obj, SEL, unsigned long i) {
    if (i >= self(obj).items.size()) throw std::out_of_range("NSArray index " + std::to_string(i) + " beyond bounds");
    return self(obj).items[i];
}
ObjectRef firstObject(id obj, SEL) { return self(obj).items.empty() ? nullptr : self(obj).items.front(); }
ObjectRef lastObject(id obj, SEL) { return self(obj).items.empty() ? nullptr : self(obj).items.back(); }
bool containsObject(id obj, SEL, id item) {
    for (auto& o : self(obj).items)
        if (objc::send<bool>(o, SEL_("isEqual:"), item)) return true;
    return false;
}
void addObject(id obj, SEL, id item) {
    if (!item) throw std::invalid_argument("nil object added to an array");
    self(obj).items.emplace_back(item);
}
void removeAllObjects(id obj, SEL) { self(obj).items.clear(); }
void removeObjectAtIndex(id obj, SEL, unsigned long i) {
    if (i >= self(obj).items.size()) throw std::out_of_range("NSArray index " + std::to_string(i) + " beyond bounds");
    self(obj).items.erase(self(obj).items.begin() + static_cast<long>(i));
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
