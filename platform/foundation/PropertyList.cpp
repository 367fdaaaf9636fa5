/*
 * Converts between property-list bytes and the runtime's objects. Binary input, recognised by its
 * eight-byte header, goes to the binary reader, and binary output always comes from the binary
 * writer; XML goes through libplist, whose node tree toObject walks and toNode builds. Dates and
 * whole numbers too large for libplist's getters and setters cross between the two as one-node
 * binary lists, through exactly and nodeFor. readFile and writeFile wrap parse and serialize with
 * the stored-file read and an atomic write.
 */
#include "PropertyList.h"

#include <plist/plist.h>

#include <climits>
#include <memory>
#include <string_view>

#include "BinaryPlistReader.h"
#include "BinaryPlistWriter.h"
#include "Containers.h"
#include "KeyedArchiverUID.h"
#include "NSArray.h"
#include "NSData.h"
#include "NSDate.h"
#include "NSDictionary.h"
#include "NSNumber.h"
#include "NSString.h"
#include "PropertyListText.h"

namespace platform::plist {

namespace {

using objc::ObjectRef;

// Lets a Node own a libplist tree, so each return in parse and serialize frees it.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using Node = std::unique_ptr<void, PlistFree>;

constexpr std::string_view kBinaryHeader = "bplist00";

// libplist keeps dates and large whole numbers exactly but hands them out
// cut down (32-bit seconds, no sign): its binary form of the one node has them whole.
ObjectRef exactly(plist_t node) {
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &out, &length);
    // When libplist writes nothing the value is nil, which makes the enclosing dictionary or array
    // nil as well.
    if (!out) return nullptr;
    ObjectRef value = readBinary(std::string_view(out, length), false);
    free(out);
    return value;
}

// The other way round: a node libplist cannot be given through its setters.
plist_t nodeFor(id value) {
    auto bytes = writeBinary(value);
    plist_t node = nullptr;
    // Bytes the binary writer refuses, or libplist cannot read, leave the node null, and toNode
    // then fails the whole tree.
    if (bytes) plist_from_bin(bytes->data(), static_cast<uint32_t>(bytes->size()), &node);
    return node;
}

// Containers are made mutable only when asked, and any child with no object form makes the whole
// result nil rather than leaving a gap.
ObjectRef toObject(plist_t node, bool mutableContainers) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            objc::Ref<NSDictionary> dict = mutableContainers ? NSMutableDictionary::make() : NSDictionary::make();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                // The end is signalled by a null value; a key handed out with it is still freed.
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    free(key);
                    break;
                }
                ObjectRef child = toObject(value, mutableContainers);
                // This early exit frees the current key and the iterator, which no Node owns.
                if (!child) {
                    free(key);
                    free(it);
                    return nullptr;
                }
                // A key read twice keeps its first place and its last value.
                dict->entries.set(key, child);
                free(key);
            }
            free(it);
            return dict;
        }
        case PLIST_ARRAY: {
            objc::Ref<NSArray> array = mutableContainers ? NSMutableArray::make() : NSArray::make();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t i = 0; i < n; ++i) {
                ObjectRef child = toObject(plist_array_get_item(node, i), mutableContainers);
                if (!child) return nullptr;
                array->items.push_back(child);
            }
            return array;
        }
        case PLIST_STRING: {
            // Not plist_get_string_val: it aborts the process on a string with a NUL inside.
            uint64_t length = 0;
            const char* s = plist_get_string_ptr(node, &length);
            return objc::str(s ? std::string(s, length) : std::string());
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return NSNumber::make(b != 0);
        }
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            if (v > LONG_MAX) return exactly(node);  // negative, or from 2^63 on
            return NSNumber::make(static_cast<long>(v));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return NSNumber::make(d);
        }
        case PLIST_DATA: {
            uint64_t length = 0;
            const char* bytes = plist_get_data_ptr(node, &length);
            auto* begin = reinterpret_cast<const uint8_t*>(bytes);
            // A null pointer gives empty data whatever length was reported.
            return NSData::make(std::vector<uint8_t>(begin, begin + (bytes ? length : 0)));
        }
        case PLIST_DATE:
            return exactly(node);
        case PLIST_UID: {
            uint64_t v = 0;
            plist_get_uid_val(node, &v);
            return KeyedArchiverUID::make(v);
        }
        // A node type not listed here gives nil, which carries up to the root.
        default:
            return nullptr;
    }
}

// Builds a libplist tree from an object; a key or string that representable refuses, or an object
// of another class, frees the partly built tree and gives null.
plist_t toNode(id obj) {
    if (auto* dict = objc::as<NSDictionary>(obj)) {
        plist_t node = plist_new_dict();
        for (auto& [key, value] : dict->entries) {
            plist_t child = representable(key) ? toNode(value) : nullptr;
            if (!child) {
                plist_free(node);
                return nullptr;
            }
            // The dictionary takes the child, so only the parent is freed on a later failure.
            plist_dict_set_item(node, key.c_str(), child);
        }
        return node;
    }
    if (auto* array = objc::as<NSArray>(obj)) {
        plist_t node = plist_new_array();
        for (auto& value : array->items) {
            plist_t child = toNode(value);
            if (!child) {
                plist_free(node);
                return nullptr;
            }
            plist_array_append_item(node, child);
        }
        return node;
    }
    if (auto* s = objc::as<NSString>(obj)) return representable(s->text) ? plist_new_string(s->text.c_str()) : nullptr;
    if (auto* n = objc::as<NSNumber>(obj)) {
        if (auto* b = std::get_if<bool>(&n->value)) return plist_new_bool(*b);
        // A long goes in as its unsigned bit pattern, so -1 becomes 18446744073709551615; toObject
        // sends any value above LONG_MAX back through exactly.
        if (auto* l = std::get_if<long>(&n->value)) return plist_new_uint(static_cast<uint64_t>(*l));
        if (std::holds_alternative<unsigned long>(n->value)) return nodeFor(obj);
        return plist_new_real(std::get<double>(n->value));
    }
    if (auto* d = objc::as<NSData>(obj))
        return plist_new_data(reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size());
    if (objc::as<NSDate>(obj)) return nodeFor(obj);
    if (auto* uid = objc::as<KeyedArchiverUID>(obj)) return plist_new_uid(uid->value);
    // Any other class gives null, failing its container too.
    return nullptr;
}

}  // namespace

ObjectRef parse(const std::string& bytes, bool mutableContainers, Format* format) {
    // The header alone chooses the reader: text starting with it is never tried as XML, and a
    // failed binary read returns nil.
    if (bytes.starts_with(kBinaryHeader)) {
        ObjectRef root = readBinary(bytes, mutableContainers);
        // For binary, format is set only when the read succeeded.
        if (root && format) *format = Format::Binary;
        return root;
    }
    // libplist takes a 32-bit length, so empty or larger input is refused before the call.
    if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
    plist_t raw = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    Node root(raw);
    if (!root) return nullptr;
    // For XML, format is set once libplist has a tree, even if toObject then turns it down.
    if (format) *format = Format::Xml;
    return toObject(root.get(), mutableContainers);
}

ObjectRef readFile(const std::filesystem::path& path, bool mutableContainers, Format* format, stored::Status* status) {
    stored::Contents contents = stored::read(path);
    // The status is reported on every outcome, so a caller can tell a missing file from an
    // unparsable one, though both return nil.
    if (status) *status = contents.status;
    if (contents.status != stored::Status::Read) return nullptr;
    return parse(contents.bytes, mutableContainers, format);
}

std::optional<std::string> serialize(id root, Format format) {
    // Binary output never goes through libplist; only XML is built with toNode.
    if (format == Format::Binary) return writeBinary(root);
    Node node(toNode(root));
    if (!node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(node.get(), &out, &length);
    if (!out) return std::nullopt;
    std::string bytes(out, length);
    free(out);
    return bytes;
}

bool writeFile(const std::filesystem::path& path, id root, Format format) {
    auto bytes = serialize(root, format);
    // A value that cannot be serialized returns false without touching the file.
    return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace platform::plist
