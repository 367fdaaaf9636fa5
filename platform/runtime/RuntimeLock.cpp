/*
 * Defines the runtime's one checked lock and the report that aborts when guarded state is reached
 * without holding its lock.
 */
#include "RuntimeLock.h"

#include <cstdio>
#include <cstdlib>

namespace objc::internal {

void lockNotHeld(const char* what) {
    std::fprintf(stderr, "objc: %s reached without holding its lock\n", what);
    std::abort();
}

CheckedMutex& runtimeLock() {
    // Never deleted, so it outlives every static destructor.
    static auto* lock = new CheckedMutex;
    return *lock;
}

}  // namespace objc::internal

namespace objc::detail {

void assertRuntimeLocked(const char* what) { internal::assertRuntimeLocked(what); }

}  // namespace objc::detail
