#pragma once

// Blocks: closures that travel as objects (completion handlers, action handlers).

#include <functional>

#include "platform/runtime/Runtime.h"

namespace objc {

struct BlockBase : objc_object {
    static Class cls();
};

template <class Sig>
struct Block : BlockBase {
    std::function<Sig> fn;
};

// A block object running `fn`; what it captures it holds for the block's life.
template <class Sig, class F>
ObjectRef makeBlock(F&& fn) {
    auto* b = new Block<Sig>();
    b->isa = BlockBase::cls();
    b->fn = std::forward<F>(fn);
    return ObjectRef::adopt(b);
}

// Calls a block of the given signature; nil does nothing and gives a zero value.
template <class R, class... Args>
R callBlock(id block, Args... args) {
    if (!block) return R();
    auto* b = dynamic_cast<Block<R(Args...)>*>(block);
    if (!b) throw SignatureMismatch("block called with a signature it was not made for");
    return b->fn(args...);
}

}  // namespace objc
