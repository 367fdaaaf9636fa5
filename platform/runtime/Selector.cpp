#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "Runtime.h"
#include "RuntimeLock.h"

// Interned: one record per name, for the whole process, so selectors compare by address.
struct Selector {
    std::string name;
};

namespace {
using SelectorTable = objc::internal::Guarded<std::unordered_map<std::string_view, Selector*>>;

SelectorTable& table() {
    static auto* t = new SelectorTable("the selector table");  // lives for the whole process
    return *t;
}
}  // namespace

SEL sel_registerName(std::string_view name) {
    auto& t = table();
    std::lock_guard guard(t.lock());
    auto& byName = t.locked();
    if (auto it = byName.find(name); it != byName.end()) return it->second;
    auto* sel = new Selector{std::string(name)};
    // A method cache keeps a signature's code above a selector's address.
    if (reinterpret_cast<std::uintptr_t>(sel) >> objc::detail::kCodeShift) {
        std::fprintf(stderr, "objc: selector record for %s lies above 2^48\n", sel->name.c_str());
        std::abort();
    }
    byName.emplace(sel->name, sel);
    return sel;
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }
