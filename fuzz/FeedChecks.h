#pragma once

// Checks the feed fuzzers share: a failed check aborts, which the fuzzer
// reports with the input that caused it.

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

inline void require(bool condition) {
    if (!condition) std::abort();
}

// A decoded field holds exactly the string the object has under `key`, and
// nothing when the key is absent or null.
inline void requireSame(const std::optional<std::string>& field, const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        require(!field);
    else
        require(field && found->is_string() && *field == found->get<std::string>());
}
