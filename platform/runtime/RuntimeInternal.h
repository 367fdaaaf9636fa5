#pragma once

// State shared by the runtime's own files: one lock for every change to the
// class table and the method tables; lookups through the caches take none.

#include <mutex>
#include <unordered_map>
#include <vector>

#include "Runtime.h"

namespace objc::internal {

std::mutex& runtimeLock();

// Classes by name; guarded by runtimeLock().
std::unordered_map<std::string_view, Class>& classTable();

// Registers the root class once; called before the table is first used.
void ensureRootClass();

// Drops the lookup caches of `cls` and of every class below it. Lock held.
void flushCaches(Class cls);

// Records in `cls`'s cache what a send of `sel` with signature record `sig`
// finds (`m`, or nothing: then `sig` is nullptr). Lock held.
void cacheLocked(Class cls, SEL sel, const Signature* sig, Method m);

// Lock held.
Method ownMethodLocked(Class cls, SEL sel);

}  // namespace objc::internal
