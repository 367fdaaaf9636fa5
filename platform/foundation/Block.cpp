#include "Block.h"

Class objc::BlockBase::cls() {
    static constinit objc::ClassHandle c{"NSBlock"};
    return c;
}

namespace {
objc::ClassRegistration blockClass("NSObject", [] { objc::ClassBuilder("NSBlock", "NSObject").build(); });
}  // namespace
