/*
 * Registers NSIndexPath under NSObject with a class constructor, accessors, and equality and
 * hashing over section and row.
 */
#include "NSIndexPath.h"

using objc::ObjectRef;

Class NSIndexPath::cls() { return objc::namedClass<"NSIndexPath">(); }

objc::Ref<NSIndexPath> NSIndexPath::make(long row, long section) {
    auto path = objc::make<NSIndexPath>(cls());
    path->row = row;
    path->section = section;
    return path;
}

namespace {

// The selector gives row first, and make takes the same order.
ObjectRef indexPathForRow(id, SEL, long row, long section) { return NSIndexPath::make(row, section); }
long section(id obj, SEL) { return objc::self<NSIndexPath>(obj).section; }
long row(id obj, SEL) { return objc::self<NSIndexPath>(obj).row; }
bool isEqual(id obj, SEL, id other) {
    auto* that = objc::as<NSIndexPath>(other);
    // Equal only to another NSIndexPath with the same section and row; nil or an object of any
    // other class gives false.
    return that && that->section == objc::self<NSIndexPath>(obj).section && that->row == objc::self<NSIndexPath>(obj).row;
}
unsigned long hash(id obj, SEL) {
    auto& p = objc::self<NSIndexPath>(obj);
    // Example: section 2, row 5 hashes to 2 * 1000003 + 5 = 2000011, so paths that are equal by
    // isEqual: always hash alike.
    return static_cast<unsigned long>(p.section) * 1'000'003UL + static_cast<unsigned long>(p.row);
}

objc::ClassRegistration indexPathClass("NSObject", [] {
    objc::ClassBuilder("NSIndexPath", "NSObject")
        .instances<NSIndexPath>()
        .classMethod("indexPathForRow:inSection:", &indexPathForRow)
        .method("section", &section)
        .method("row", &row)
        .method("isEqual:", &isEqual)
        .method("hash", &hash)
        .build();
});

}  // namespace
