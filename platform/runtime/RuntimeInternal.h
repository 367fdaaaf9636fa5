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

// Records in `cls`'s cache what a send of `sel` finds (`m`, or nothing). Lock held.
void cacheLocked(Class cls, SEL sel, Method m);

// Frees replaced caches once no send can be probing them. Lock held.
void retireCaches(std::vector<const MethodCache*> caches);

// Replaced caches not yet freed; for tests. Lock held.
std::size_t retiredCachesPending();

// Lock held.
Method ownMethodLocked(Class cls, SEL sel);

}  // namespace objc::internal
