#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.h"

// Each test defines classes under names of its own, since the class table is
// process-wide.
inline std::string uniqueName(const std::string& base) {
    static std::atomic<int> counter{0};
    return base + "_" + std::to_string(counter++);
}

// Captures the runtime's warnings for the life of the fixture.
class RuntimeLog {
public:
    RuntimeLog() {
        lines().clear();
        objc_setLogSink([](const std::string& line) { lines().push_back(line); });
    }
    ~RuntimeLog() { objc_setLogSink(nullptr); }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    bool contains(const std::string& text) const {
        for (auto& l : lines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};
