#include "PropertyList.h"

#include <plist/plist.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "BinaryPlistScan.h"
#include "Containers.h"
#include "NSArray.h"
#include "NSData.h"
#include "NSDate.h"
#include "NSDictionary.h"
#include "NSNumber.h"
#include "NSString.h"

namespace platform::plist {

namespace {

using objc::ObjectRef;

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using Node = std::unique_ptr<void, PlistFree>;

ObjectRef toObject(plist_t node, bool mutableContainers) {
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            objc::Ref<NSDictionary> dict = mutableContainers ? NSMutableDictionary::make() : NSDictionary::make();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            // Where each key went, so that a large dictionary is read in linear time
            // (a key read twice keeps its first place and its last value).
            std::unordered_map<std::string, std::size_t> positions;
            for (;;) {
                char* key = nullptr;
                plist_t value = nullptr;
                plist_dict_next_item(node, it, &key, &value);
                if (!value) {
                    free(key);
                    break;
                }
                ObjectRef child = toObject(value, mutableContainers);
                if (!child) {
                    free(key);
                    free(it);
                    return nullptr;
                }
                auto [at, fresh] = positions.try_emplace(key, dict->entries.size());
                if (fresh) dict->entries.emplace_back(key, child);
                else dict->entries[at->second].second = child;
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
            return NSNumber::make(static_cast<long>(v));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return NSNumber::make(d);
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            auto data = NSData::make(std::vector<uint8_t>(bytes, bytes + length));
            free(bytes);
            return data;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            // libplist gives the lowest second for a date it cannot fit in 32 bits.
            if (sec == INT32_MIN) return nullptr;
            return NSDate::make(sec + usec / 1e6);
        }
        default:
            return nullptr;  // keys and UIDs do not occur in the files this platform reads
    }
}

// libplist writes text as C strings and converts it to UTF-16 for the binary
// format: a NUL inside, or bytes that are not UTF-8, would come out changed.
bool representable(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i++]);
        if (lead == 0) return false;
        if (lead < 0x80) continue;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (extra < 0 || lead > 0xF4 || i + static_cast<std::size_t>(extra) > text.size()) return false;
        uint32_t code = lead & (0x3F >> extra);
        for (int k = 0; k < extra; ++k) {
            auto next = static_cast<unsigned char>(text[i++]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    }
    return true;
}

plist_t toNode(id obj) {
    if (auto* dict = objc::as<NSDictionary>(obj)) {
        plist_t node = plist_new_dict();
        for (auto& [key, value] : dict->entries) {
            plist_t child = representable(key) ? toNode(value) : nullptr;
            if (!child) {
                plist_free(node);
                return nullptr;
            }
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
        if (auto* l = std::get_if<long>(&n->value)) return plist_new_uint(static_cast<uint64_t>(*l));
        return plist_new_real(std::get<double>(n->value));
    }
    if (auto* d = objc::as<NSData>(obj))
        return plist_new_data(reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size());
    if (auto* date = objc::as<NSDate>(obj)) {
        double seconds = date->secondsSinceReferenceDate;
        if (!(seconds > INT32_MIN && seconds < INT32_MAX)) return nullptr;  // libplist keeps 32-bit seconds
        auto sec = static_cast<int32_t>(seconds);
        auto usec = static_cast<int32_t>((seconds - sec) * 1e6);
        return plist_new_date(sec, usec);
    }
    return nullptr;
}

}  // namespace

ObjectRef parse(const std::string& bytes, bool mutableContainers, Format* format) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) return nullptr;
    bool binary = plist_is_binary(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (binary && binaryTextHoldsNul(bytes)) return nullptr;
    plist_t raw = nullptr;
    if (binary) plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    else plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &raw);
    Node root(raw);
    if (!root) return nullptr;
    if (format) *format = binary ? Format::Binary : Format::Xml;
    return toObject(root.get(), mutableContainers);
}

ObjectRef readFile(const std::filesystem::path& path, bool mutableContainers, Format* format) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return parse(bytes, mutableContainers, format);
}

std::optional<std::string> serialize(id root, Format format) {
    Node node(toNode(root));
    if (!node) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary) plist_to_bin(node.get(), &out, &length);
    else plist_to_xml(node.get(), &out, &length);
    if (!out) return std::nullopt;
    std::string bytes(out, length);
    free(out);
    return bytes;
}

bool writeFile(const std::filesystem::path& path, id root, Format format) {
    auto bytes = serialize(root, format);
    return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace platform::plist
