#pragma once

// Property lists (binary and XML), to and from objects: dictionaries, arrays,
// strings, numbers (bools, whole and real numbers), data, dates and keyed
// archive UIDs. Every value comes back as it was read: whole numbers up to
// 2^64-1, any date (with its fraction in binary lists). Binary lists are read
// and written here; XML goes through libplist.

#include <filesystem>
#include <optional>
#include <string>

#include "StoredFile.h"
#include "platform/runtime/Runtime.h"

namespace platform::plist {

enum class Format { Binary, Xml };

// The object tree of a property list; nil when the bytes are not one. With
// `mutableContainers`, dictionaries and arrays are the mutable classes.
objc::ObjectRef parse(const std::string& bytes, bool mutableContainers, Format* format = nullptr);
// nil when the file is missing, cannot be read (a folder in its place, a read
// error) or is not a property list; `status` tells the first two apart.
objc::ObjectRef readFile(const std::filesystem::path& path, bool mutableContainers, Format* format = nullptr,
                         stored::Status* status = nullptr);

// nullopt when the tree holds something a property list cannot.
std::optional<std::string> serialize(id root, Format format);
// Serialises and writes atomically; false when either step fails (the old file stays).
bool writeFile(const std::filesystem::path& path, id root, Format format);

}  // namespace platform::plist
