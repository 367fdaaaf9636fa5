#include "Object.h"

#include "Runtime.h"

objc_object::~objc_object() {
    if (auto* link = weakLink.load(std::memory_order_acquire)) link->releaseLink();
}

void objc_retain(id obj) noexcept {
    if (obj) obj->refcount.fetch_add(1, std::memory_order_relaxed);
}

void objc_release(id obj) noexcept {
    if (!obj) return;
    if (obj->refcount.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (auto* link = obj->weakLink.load(std::memory_order_acquire)) link->clear();
    obj->refcount.store(objc::kDeallocating, std::memory_order_relaxed);
    // A message, so that subclasses and hooks see it; the root's dealloc frees the object.
    if (obj->isa) objc::send(obj, SEL_("dealloc"));
    else delete obj;
}

namespace objc {

namespace {
class SpinGuard {
public:
    explicit SpinGuard(std::atomic_flag& flag) : flag_(flag) {
        while (flag_.test_and_set(std::memory_order_acquire)) flag_.wait(true, std::memory_order_relaxed);
    }
    ~SpinGuard() {
        flag_.clear(std::memory_order_release);
        flag_.notify_one();
    }

private:
    std::atomic_flag& flag_;
};
}  // namespace

id WeakLink::tryRetain() noexcept {
    SpinGuard guard(busy_);
    if (!target_) return nullptr;
    // Only a living object may gain a reference: once its count reached zero it is dying.
    int32_t count = target_->refcount.load(std::memory_order_relaxed);
    while (count > 0) {
        if (target_->refcount.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return target_;
    }
    return nullptr;
}

void WeakLink::clear() noexcept {
    SpinGuard guard(busy_);
    target_ = nullptr;
}

WeakLink* WeakLink::of(id obj) {
    WeakLink* link = obj->weakLink.load(std::memory_order_acquire);
    if (!link) {
        auto* fresh = new WeakLink(obj);  // its first count belongs to the object
        if (obj->weakLink.compare_exchange_strong(link, fresh, std::memory_order_acq_rel)) {
            link = fresh;
        } else {
            delete fresh;
        }
    }
    link->retainLink();
    return link;
}

}  // namespace objc
