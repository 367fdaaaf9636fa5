#include "Block.h"

Class objc::BlockBase::cls() {
    static Class c = objc::requireClass("NSBlock");
    return c;
}

namespace {
objc::ClassRegistration blockClass("NSObject", [] { objc::ClassBuilder("NSBlock", "NSObject").build(); });
}  // namespace
