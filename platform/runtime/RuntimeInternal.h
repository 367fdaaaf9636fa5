#pragma once

// What the runtime's own files share: the class table and the steps that
// change method tables and caches. Every `*Locked` function runs under
// runtimeLock() and checks that it does; lookups through the caches take no lock.

#include <string_view>
#include <unordered_map>

#include "ClassLayout.h"
#include "Runtime.h"
#include "RuntimeLock.h"

namespace objc::internal {

// Classes by name.
std::unordered_map<std::string_view, Class>& classTableLocked();

// Registers the root class once; called before the table is first used.
void ensureRootClass();

// Brings the cache entries for `sel` of `cls` and of every class below it up
// to date after the method `cls` answers `sel` with has changed.
void refreshCachesLocked(Class cls, SEL sel);

// Records in `cls`'s cache what a send of `sel` with signature record `sig`
// finds (`m`, or nothing: then `sig` is nullptr).
void cacheLocked(Class cls, SEL sel, const Signature* sig, Method m);

Method ownMethodLocked(Class cls, SEL sel);
// The method `cls` answers `sel` with: its own, or its nearest superclass's.
Method findInChainLocked(Class cls, SEL sel);

}  // namespace objc::internal
