#pragma once

// Objects, reference counting and weak references.
//
// Ownership convention of this runtime:
//  - receivers and object arguments are borrowed (`id`);
//  - every object result is owned by the caller (`Ref<...>`), initialisers included;
//  - an initialiser borrows its receiver: the reference `alloc` returned stays with
//    whoever allocated it, so an initialiser that refuses simply returns nil and the
//    allocation is freed when its creator lets go of that reference.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

struct objc_object;
struct objc_class;
struct Selector;
using id = objc_object*;
using Class = objc_class*;
using SEL = const Selector*;

void objc_retain(id obj) noexcept;
void objc_release(id obj) noexcept;

namespace objc {

class WeakLink;

// The count of an object whose dealloc is running: far from zero, so that a
// reference taken and dropped inside dealloc does not free the object again,
// and below zero, so that a weak reference can no longer retain it.
inline constexpr int32_t kDeallocating = INT32_MIN / 2;

// Strong, intrusive reference. Constructing from a raw pointer retains it.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* ptr) noexcept : ptr_(ptr) { objc_retain(toId(ptr_)); }
    Ref(const Ref& other) noexcept : Ref(other.ptr_) {}
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) noexcept : Ref(other.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : ptr_(other.leak()) {}
    ~Ref() { objc_release(toId(ptr_)); }

    Ref& operator=(Ref other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }

    // Takes over a reference the caller already owns (the +1 of a fresh object).
    static Ref adopt(T* ptr) noexcept {
        Ref r;
        r.ptr_ = ptr;
        return r;
    }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    operator T*() const noexcept { return ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    T* leak() noexcept { return std::exchange(ptr_, nullptr); }

private:
    static id toId(T* p) noexcept { return p; }
    T* ptr_ = nullptr;
};

// Weak reference: reads nothing once the object has been deallocated.
template <class T>
class WeakRef {
public:
    WeakRef() noexcept = default;
    WeakRef(T* ptr);
    WeakRef(const Ref<T>& ref) : WeakRef(ref.get()) {}
    WeakRef(const WeakRef& other) noexcept;
    WeakRef(WeakRef&& other) noexcept : link_(std::exchange(other.link_, nullptr)) {}
    WeakRef& operator=(WeakRef other) noexcept {
        std::swap(link_, other.link_);
        return *this;
    }
    ~WeakRef();

    // A strong reference to the object, or nothing when it is gone.
    Ref<T> lock() const;
    bool expired() const { return !lock(); }

private:
    WeakLink* link_ = nullptr;
};

}  // namespace objc

// Every object of the runtime. Instances of C++-backed classes derive from it.
struct objc_object {
    objc_object() = default;
    objc_object(const objc_object&) = delete;
    objc_object& operator=(const objc_object&) = delete;
    virtual ~objc_object();

    Class isa = nullptr;
    std::atomic<int32_t> refcount{1};
    std::atomic<objc::WeakLink*> weakLink{nullptr};
    // Named instance variables declared on the runtime class (object-typed).
    std::vector<objc::Ref<objc_object>> ivarStorage;
};

namespace objc {

// One per object that has ever been weakly referenced; shared by its weak refs.
class WeakLink {
public:
    explicit WeakLink(id obj) : target_(obj) {}
    void retainLink() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    void releaseLink() noexcept {
        if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // Retains and returns the object when it is still alive.
    id tryRetain() noexcept;
    // Called once the object's count has reached zero, before it is destroyed.
    void clear() noexcept;
    static WeakLink* of(id obj);

private:
    std::atomic<int32_t> count_{1};
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    id target_;
};

template <class T>
WeakRef<T>::WeakRef(T* ptr) : link_(ptr ? WeakLink::of(ptr) : nullptr) {}

template <class T>
WeakRef<T>::WeakRef(const WeakRef& other) noexcept : link_(other.link_) {
    if (link_) link_->retainLink();
}

template <class T>
WeakRef<T>::~WeakRef() {
    if (link_) link_->releaseLink();
}

template <class T>
Ref<T> WeakRef<T>::lock() const {
    if (!link_) return nullptr;
    id obj = link_->tryRetain();
    return Ref<T>::adopt(static_cast<T*>(obj));
}

using ObjectRef = Ref<objc_object>;

}  // namespace objc
