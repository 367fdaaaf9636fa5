/*
 * Registers NSBlock under NSObject; every block object takes that class.
 */
#include "Block.h"

Class objc::BlockBase::cls() { return objc::namedClass<"NSBlock">(); }

namespace {
objc::ClassRegistration blockClass("NSObject", [] { objc::ClassBuilder("NSBlock", "NSObject").build(); });
}  // namespace
