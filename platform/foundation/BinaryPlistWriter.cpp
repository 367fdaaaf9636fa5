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

// Writes each object once its children are written (so that their places
// are known), in one walk: the root comes last, which the trailer names.
class Writer {
public:
    std::optional<std::string> write(id root) {
        // References are as wide as the most objects the tree could make need.
        std::size_t most = mostObjects(root, 0);
        refWidth_ = widthFor(most);
        offsets_.reserve(most);
        out_.reserve(64 + 16 * most);
        out_ = "bplist00";
        auto top = place(root, 0);
        if (!top) return std::nullopt;
        uint64_t table = out_.size();
        unsigned offsetWidth = widthFor(offsets_.back());
        for (uint64_t offset : offsets_) appendNumber(offset, offsetWidth);
        out_.append(6, '\0');
        out_ += static_cast<char>(offsetWidth);
        out_ += static_cast<char>(refWidth_);
        appendNumber(offsets_.size(), 8);
        appendNumber(*top, 8);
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

    // Writes the object (after its children) and gives its place in the
    // offset table; nothing when it cannot be written.
    std::optional<uint64_t> place(id object, int depth) {
        if (auto* s = objc::as<NSString>(object)) return placeText(s->text);
        if (auto* n = objc::as<NSNumber>(object)) {
            if (auto* b = std::get_if<bool>(&n->value)) {
                int64_t& shared = *b ? trueIndex_ : falseIndex_;
                if (shared < 0) {
                    shared = static_cast<int64_t>(start());
                    out_ += static_cast<char>(*b ? kTrue : kFalse);
                }
                return static_cast<uint64_t>(shared);
            }
            uint64_t index = start();
            emitNumber(*n);
            return index;
        }
        if (auto* data = objc::as<NSData>(object)) {
            uint64_t index = start();
            appendMarker(kData, data->bytes.size());
            out_.append(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size());
            return index;
        }
        if (auto* date = objc::as<NSDate>(object)) {
            uint64_t index = start();
            out_ += static_cast<char>(kDate);
            appendNumber(std::bit_cast<uint64_t>(date->secondsSinceReferenceDate), 8);
            return index;
        }
        if (auto* uid = objc::as<KeyedArchiverUID>(object)) {
            uint64_t index = start();
            unsigned width = widthFor(uid->value);
            out_ += static_cast<char>(kUid | (width - 1));
            appendNumber(uid->value, width);
            return index;
        }
        if (depth >= kMaxDepth) return std::nullopt;
        if (auto* dict = objc::as<NSDictionary>(object)) {
            // Keys' references first, then the values', as the format lays them out.
            std::size_t count = dict->entries.size(), first = refs_.size();
            refs_.resize(first + 2 * count);
            for (std::size_t i = 0; i < count; ++i) {
                auto key = placeText(dict->entries[i].first);
                auto value = key ? place(dict->entries[i].second.get(), depth + 1) : std::nullopt;
                if (!value) return std::nullopt;
                refs_[first + i] = *key;
                refs_[first + count + i] = *value;
            }
            return placeContainer(kDict, count, first);
        }
        if (auto* array = objc::as<NSArray>(object)) {
            std::size_t count = array->items.size(), first = refs_.size();
            refs_.resize(first + count);
            for (std::size_t i = 0; i < count; ++i) {
                auto item = place(array->items[i].get(), depth + 1);
                if (!item) return std::nullopt;
                refs_[first + i] = *item;
            }
            return placeContainer(kArray, count, first);
        }
        return std::nullopt;
    }

    // Equal texts (keys or strings) are written once.
    std::optional<uint64_t> placeText(std::string_view text) {
        auto [at, fresh] = texts_.try_emplace(text, 0);
        if (fresh) {
            if (!representable(text)) return std::nullopt;
            at->second = start();
            emitText(text);
        }
        return at->second;
    }

    // The container's references are the last ones gathered, from `first` on.
    uint64_t placeContainer(uint8_t kind, std::size_t count, std::size_t first) {
        uint64_t index = start();
        appendMarker(kind, count);
        for (std::size_t i = first; i < refs_.size(); ++i) appendNumber(refs_[i], refWidth_);
        refs_.resize(first);
        return index;
    }

    // The next object starts here.
    uint64_t start() {
        offsets_.push_back(out_.size());
        return offsets_.size() - 1;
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

    // A number other than a bool (those are shared).
    void emitNumber(const NSNumber& n) {
        if (auto* l = std::get_if<long>(&n.value)) {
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

    void appendNumber(uint64_t value, unsigned width) {
        char bytes[8];
        for (unsigned i = 0; i < width; ++i) bytes[i] = static_cast<char>(value >> (8 * (width - 1 - i)));
        out_.append(bytes, width);
    }

    std::vector<uint64_t> offsets_;  // where each object starts, by place
    std::vector<uint64_t> refs_;     // references of the containers being written, innermost last
    std::unordered_map<std::string_view, uint64_t> texts_;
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
