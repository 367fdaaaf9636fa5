/*
 * Hands out a hidden subclass whose value returns x + 1.
 */
#include "VirtualBaseline.h"

namespace {
struct Concrete final : Virtual {
    long value(long x) const override { return x + 1; }
};
}  // namespace

std::unique_ptr<Virtual> makeVirtual() { return std::make_unique<Concrete>(); }
