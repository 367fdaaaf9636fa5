#include "BinaryPlistWriter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// Object markers: the kind in the high four bits, a size or count in the low four.
enum Marker : uint8_t {
    kFalse = 0x08,
    kTrue = 0x09,
    kInt = 0x10,
    kReal = 0x20,
    kDate = 0x33,
    kData = 0x40,
    kAscii = 0x50,
    kUtf16 = 0x60,
    kUid = 0x80,
    kArray = 0xA0,
    kDict = 0xD0,
};

// Bytes needed for `value` as a big-endian number of 1, 2, 4 or 8 bytes.
unsigned widthFor(uint64_t value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8;
}

// One object of the list, in the order of the object table.
struct Planned {
    id object = nullptr;     // nil for a text shared by keys and strings
    std::string_view text;   // its text when it is one
    uint32_t firstRef = 0;   // containers: where their references start in `refs`
};

class Writer {
public:
    std::optional<std::string> write(id root) {
        // Sized once: growing these by doubling costs more than counting first.
        std::size_t most = mostObjects(root, 0);
        objects_.reserve(most);
        refs_.reserve(most);
        if (!plan(root, 0)) return std::nullopt;
        refWidth_ = widthFor(objects_.size() - 1);
        out_.reserve(64 + 16 * objects_.size());
        out_ = "bplist00";
        std::vector<uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Planned& planned : objects_) {
            offsets.push_back(out_.size());
            emit(planned);
        }
        uint64_t table = out_.size();
        unsigned offsetWidth = widthFor(offsets.back());
        for (uint64_t offset : offsets) appendNumber(offset, offsetWidth);
        out_.append(6, '\0');
        out_ += static_cast<char>(offsetWidth);
        out_ += static_cast<char>(refWidth_);
        appendNumber(objects_.size(), 8);
        appendNumber(0, 8);  // the root is the first object
        appendNumber(table, 8);
        return std::move(out_);
    }

private:
    // How many objects the tree can make at most (texts not yet shared).
    static std::size_t mostObjects(id object, int depth) {
        std::size_t n = 1;
        if (depth >= kMaxDepth) return n;
        if (auto* dict = objc::as<NSDictionary>(object)) {
            for (auto& entry : dict->entries) n += 1 + mostObjects(entry.second.get(), depth + 1);
        } else if (auto* array = objc::as<NSArray>(object)) {
            for (auto& item : array->items) n += mostObjects(item.get(), depth + 1);
        }
        return n;
    }

    // Gives the object its place (and its children theirs); nothing when it
    // cannot be written.
    std::optional<uint32_t> plan(id object, int depth) {
        if (auto* s = objc::as<NSString>(object)) return planText(s->text);
        if (auto* n = objc::as<NSNumber>(object)) {
            if (auto* b = std::get_if<bool>(&n->value)) {
                int64_t& shared = *b ? trueIndex_ : falseIndex_;
                if (shared < 0) shared = add({object, {}, 0});
                return static_cast<uint32_t>(shared);
            }
            return add({object, {}, 0});
        }
        if (objc::as<NSData>(object) || objc::as<NSDate>(object) || objc::as<KeyedArchiverUID>(object))
            return add({object, {}, 0});
        if (depth >= kMaxDepth) return std::nullopt;
        if (auto* dict = objc::as<NSDictionary>(object)) {
            uint32_t index = add({object, {}, static_cast<uint32_t>(refs_.size())});
            std::size_t count = dict->entries.size(), first = refs_.size();
            refs_.resize(first + 2 * count);
            for (std::size_t i = 0; i < count; ++i) {
                auto key = planText(dict->entries[i].first);
                auto value = key ? plan(dict->entries[i].second.get(), depth + 1) : std::nullopt;
                if (!value) return std::nullopt;
                refs_[first + i] = *key;
                refs_[first + count + i] = *value;
            }
            return index;
        }
        if (auto* array = objc::as<NSArray>(object)) {
            uint32_t index = add({object, {}, static_cast<uint32_t>(refs_.size())});
            std::size_t count = array->items.size(), first = refs_.size();
            refs_.resize(first + count);
            for (std::size_t i = 0; i < count; ++i) {
                auto item = plan(array->items[i].get(), depth + 1);
                if (!item) return std::nullopt;
                refs_[first + i] = *item;
            }
            return index;
        }
        return std::nullopt;
    }

    std::optional<uint32_t> planText(std::string_view text) {
        auto [at, fresh] = texts_.try_emplace(text, 0);
        if (fresh) {
            if (!representable(text)) return std::nullopt;
            at->second = add({nullptr, text, 0});
        }
        return at->second;
    }

    uint32_t add(Planned planned) {
        objects_.push_back(planned);
        return static_cast<uint32_t>(objects_.size() - 1);
    }

    void emit(const Planned& planned) {
        id object = planned.object;
        if (!object) return emitText(planned.text);
        if (auto* n = objc::as<NSNumber>(object)) return emitNumber(*n);
        if (auto* data = objc::as<NSData>(object)) {
            appendMarker(kData, data->bytes.size());
            out_.append(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size());
            return;
        }
        if (auto* date = objc::as<NSDate>(object)) {
            out_ += static_cast<char>(kDate);
            return appendNumber(std::bit_cast<uint64_t>(date->secondsSinceReferenceDate), 8);
        }
        if (auto* uid = objc::as<KeyedArchiverUID>(object)) {
            unsigned width = widthFor(uid->value);
            out_ += static_cast<char>(kUid | (width - 1));
            return appendNumber(uid->value, width);
        }
        if (auto* dict = objc::as<NSDictionary>(object)) {
            appendMarker(kDict, dict->entries.size());
            return appendRefs(planned.firstRef, 2 * dict->entries.size());
        }
        auto* array = objc::as<NSArray>(object);
        appendMarker(kArray, array->items.size());
        appendRefs(planned.firstRef, array->items.size());
    }

    void emitText(std::string_view text) {
        bool ascii = true;
        for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) {
            appendMarker(kAscii, text.size());
            out_.append(text);
            return;
        }
        std::string units = utf16BigEndian(text);
        appendMarker(kUtf16, units.size() / 2);
        out_ += units;
    }

    void emitNumber(const NSNumber& n) {
        if (auto* b = std::get_if<bool>(&n.value)) {
            out_ += static_cast<char>(*b ? kTrue : kFalse);
        } else if (auto* l = std::get_if<long>(&n.value)) {
            appendInteger(*l);
        } else if (auto* u = std::get_if<unsigned long>(&n.value)) {
            // From 2^63 on, a whole number takes 16 bytes (the format's 8-byte ones are signed).
            out_ += static_cast<char>(kInt | 4);
            appendNumber(0, 8);
            appendNumber(*u, 8);
        } else {
            out_ += static_cast<char>(kReal | 3);
            appendNumber(std::bit_cast<uint64_t>(std::get<double>(n.value)), 8);
        }
    }

    // 1, 2 and 4-byte whole numbers are unsigned, 8-byte ones signed.
    void appendInteger(int64_t value) {
        unsigned width = value < 0 ? 8 : widthFor(static_cast<uint64_t>(value));
        out_ += static_cast<char>(kInt | std::countr_zero(width));
        appendNumber(static_cast<uint64_t>(value), width);
    }

    // A marker with its count: in its low four bits, or after it as a whole number.
    void appendMarker(uint8_t kind, std::size_t count) {
        if (count < 15) {
            out_ += static_cast<char>(kind | count);
            return;
        }
        out_ += static_cast<char>(kind | 0x0F);
        appendInteger(static_cast<int64_t>(count));
    }

    void appendRefs(uint32_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) appendNumber(refs_[first + i], refWidth_);
    }

    void appendNumber(uint64_t value, unsigned width) {
        char bytes[8];
        for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<char>(value >> (8 * (width - 1 - i)));
        out_.append(bytes, width);
    }

    std::vector<Planned> objects_;
    std::vector<uint32_t> refs_;
    std::unordered_map<std::string_view, uint32_t> texts_;
    int64_t trueIndex_ = -1, falseIndex_ = -1;
    unsigned refWidth_ = 1;
    std::string out_;
};

}  // namespace

std::optional<std::string> writeBinary(id root) {
    if (!root) return std::nullopt;
    return Writer().write(root);
}

}  // namespace platform::plist
