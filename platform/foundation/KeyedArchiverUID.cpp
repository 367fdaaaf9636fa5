/*
 * Makes archive UID objects as instances of the runtime class "__NSCFKeyedArchiverUID", registered
 * as an NSObject subclass with KeyedArchiverUID's layout.
 */
#include "KeyedArchiverUID.h"

Class KeyedArchiverUID::cls() { return objc::namedClass<"__NSCFKeyedArchiverUID">(); }

objc::Ref<KeyedArchiverUID> KeyedArchiverUID::make(std::uint64_t value) {
    auto uid = objc::createInstance<KeyedArchiverUID>(cls());
    uid->value = value;
    return uid;
}

namespace {
objc::ClassRegistration uidClass("NSObject", [] {
    objc::ClassBuilder("__NSCFKeyedArchiverUID", "NSObject").instances<KeyedArchiverUID>().build();
});
}  // namespace
