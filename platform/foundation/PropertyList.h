#pragma once

// Property lists (binary and XML) through libplist, to and from objects:
// dictionaries, arrays, strings, numbers (bools, whole and real numbers), data
// and dates.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/runtime/Runtime.h"

namespace platform::plist {

enum class Format { Binary, Xml };

// The object tree of a property list; nil when the bytes are not one. With
// `mutableContainers`, dictionaries and arrays are the mutable classes.
objc::ObjectRef parse(const std::string& bytes, bool mutableContainers, Format* format = nullptr);
// nil when the file is missing or not a property list.
objc::ObjectRef readFile(const std::filesystem::path& path, bool mutableContainers, Format* format = nullptr);

// nullopt when the tree holds something a property list cannot.
std::optional<std::string> serialize(id root, Format format);
// Serialises and writes atomically; false when either step fails (the old file stays).
bool writeFile(const std::filesystem::path& path, id root, Format format);

}  // namespace platform::plist
