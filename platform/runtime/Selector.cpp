#include <mutex>
#include <unordered_map>

#include "Runtime.h"

namespace {
struct SelectorTable {
    std::mutex lock;
    std::unordered_map<std::string_view, Selector*> byName;
};

SelectorTable& table() {
    static auto* t = new SelectorTable;  // lives for the whole process
    return *t;
}
}  // namespace

SEL sel_registerName(std::string_view name) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    if (auto it = t.byName.find(name); it != t.byName.end()) return it->second;
    auto* sel = new Selector{std::string(name), std::hash<std::string_view>{}(name)};
    t.byName.emplace(sel->name, sel);
    return sel;
}

const char* sel_getName(SEL sel) { return sel ? sel->name.c_str() : "<null selector>"; }
