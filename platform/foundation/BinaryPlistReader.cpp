#include "BinaryPlistReader.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "BinaryPlistWriter.h"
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

constexpr std::string_view kHeader = "bplist00";
constexpr std::size_t kTrailer = 32;

class Reader {
public:
    Reader(std::string_view bytes, bool mutableContainers)
        : bytes_(bytes), mutable_(mutableContainers), budget_(bytes.size()) {}

    ObjectRef read() {
        if (bytes_.size() < kHeader.size() + kTrailer || !bytes_.starts_with(kHeader)) return nullptr;
        uint64_t trailer = bytes_.size() - kTrailer;
        offsetWidth_ = number(trailer + 6, 1).value_or(0);
        refWidth_ = number(trailer + 7, 1).value_or(0);
        count_ = *number(trailer + 8, 8);
        uint64_t root = *number(trailer + 16, 8);
        table_ = *number(trailer + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || refWidth_ < 1 || refWidth_ > 8) return nullptr;
        if (table_ <= kHeader.size() || table_ > trailer || count_ == 0 || count_ > (trailer - table_) / offsetWidth_)
            return nullptr;
        if (root >= count_) return nullptr;
        open_.assign(count_, false);
        return object(root, 0);
    }

private:
    // A big-endian unsigned number of `width` bytes at `at`; nothing when it lies outside.
    std::optional<uint64_t> number(uint64_t at, uint64_t width) const {
        if (at > bytes_.size() || width > bytes_.size() - at) return std::nullopt;
        uint64_t value = 0;
        for (uint64_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }

    // Where object `index` starts; objects lie between the header and the offset table.
    std::optional<uint64_t> offsetOf(uint64_t index) const {
        auto offset = number(table_ + index * offsetWidth_, offsetWidth_);
        if (!offset || *offset < kHeader.size() || *offset >= table_) return std::nullopt;
        return offset;
    }

    // `width` bytes at `at`, when they end before the offset table.
    std::optional<std::string_view> span(uint64_t at, uint64_t width) const {
        if (at > table_ || width > table_ - at) return std::nullopt;
        return bytes_.substr(at, width);
    }

    // The marker's count and where the object's contents start.
    std::optional<std::pair<uint64_t, uint64_t>> countAndStart(uint64_t at) const {
        auto marker = static_cast<unsigned char>(bytes_[at]);
        uint64_t count = marker & 0x0F;
        if (count != 0x0F) return std::pair{count, at + 1};
        auto lengthMarker = number(at + 1, 1);
        if (!lengthMarker || (*lengthMarker & 0xF0) != 0x10 || (*lengthMarker & 0x0F) > 3) return std::nullopt;
        uint64_t width = uint64_t{1} << (*lengthMarker & 0x0F);
        if (at + 2 > table_ || width > table_ - (at + 2)) return std::nullopt;
        return std::pair{*number(at + 2, width), at + 2 + width};
    }

    std::optional<uint64_t> ref(uint64_t at) const {
        auto value = number(at, refWidth_);
        if (!value || *value >= count_) return std::nullopt;
        return value;
    }

    // The text object `index`, for a dictionary key.
    std::optional<std::string> text(uint64_t index) {
        auto offset = offsetOf(index);
        if (!offset) return std::nullopt;
        auto kind = static_cast<unsigned char>(bytes_[*offset]) >> 4;
        if (kind != 0x5 && kind != 0x6) return std::nullopt;
        auto counted = countAndStart(*offset);
        if (!counted) return std::nullopt;
        auto [count, start] = *counted;
        if (kind == 0x5) {
            auto chars = span(start, count);
            if (!chars) return std::nullopt;
            for (char c : *chars)
                if (c == 0 || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
            return std::string(*chars);
        }
        if (count > UINT64_MAX / 2) return std::nullopt;
        auto units = span(start, 2 * count);
        if (!units) return std::nullopt;
        return fromUtf16BigEndian(*units);
    }

    ObjectRef object(uint64_t index, int depth) {
        if (budget_ == 0) return nullptr;
        --budget_;
        auto offset = offsetOf(index);
        if (!offset) return nullptr;
        uint64_t at = *offset;
        auto marker = static_cast<unsigned char>(bytes_[at]);
        unsigned low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return NSNumber::make(marker == 0x09);
                return nullptr;
            case 0x1: return integer(at + 1, low);
            case 0x2: {
                if (low != 2 && low != 3) return nullptr;
                auto bits = span(at + 1, uint64_t{1} << low) ? number(at + 1, uint64_t{1} << low) : std::nullopt;
                if (!bits) return nullptr;
                if (low == 2) return NSNumber::make(double(std::bit_cast<float>(static_cast<uint32_t>(*bits))));
                return NSNumber::make(std::bit_cast<double>(*bits));
            }
            case 0x3: {
                auto bits = marker == 0x33 && span(at + 1, 8) ? number(at + 1, 8) : std::nullopt;
                if (!bits) return nullptr;
                return NSDate::make(std::bit_cast<double>(*bits));
            }
            case 0x4: {
                auto counted = countAndStart(at);
                auto contents = counted ? span(counted->second, counted->first) : std::nullopt;
                if (!contents) return nullptr;
                return NSData::make(std::vector<uint8_t>(contents->begin(), contents->end()));
            }
            case 0x5:
            case 0x6: {
                auto t = text(index);
                if (!t) return nullptr;
                return objc::str(std::move(*t));
            }
            case 0x8: {
                if (low > 7 || !span(at + 1, low + 1)) return nullptr;
                return KeyedArchiverUID::make(*number(at + 1, low + 1));
            }
            case 0xA: return container(index, at, depth, false);
            case 0xD: return container(index, at, depth, true);
            default: return nullptr;
        }
    }

    // 1, 2 and 4-byte whole numbers are unsigned, 8-byte ones signed; 16-byte
    // ones are kept when they fit in 64 bits, signed or not.
    ObjectRef integer(uint64_t at, unsigned sizeLog2) {
        if (sizeLog2 > 4 || !span(at, uint64_t{1} << sizeLog2)) return nullptr;
        if (sizeLog2 < 4) {
            uint64_t value = *number(at, uint64_t{1} << sizeLog2);
            return NSNumber::make(static_cast<long>(value));
        }
        uint64_t high = *number(at, 8), low = *number(at + 8, 8);
        if (high == 0) return NSNumber::makeUnsigned(low);
        if (high == UINT64_MAX && (low >> 63)) return NSNumber::make(static_cast<long>(low));
        return nullptr;
    }

    ObjectRef container(uint64_t index, uint64_t at, int depth, bool isDict) {
        if (depth >= kMaxDepth || open_[index]) return nullptr;  // too deep, or holding itself
        auto counted = countAndStart(at);
        if (!counted) return nullptr;
        auto [count, start] = *counted;
        uint64_t refs = isDict ? 2 : 1;
        if (count > UINT64_MAX / refs / refWidth_ || !span(start, count * refs * refWidth_)) return nullptr;
        if (count > budget_) return nullptr;
        open_[index] = true;
        ObjectRef result = isDict ? dictionary(start, count, depth) : array(start, count, depth);
        open_[index] = false;
        return result;
    }

    ObjectRef dictionary(uint64_t start, uint64_t count, int depth) {
        objc::Ref<NSDictionary> dict = mutable_ ? NSMutableDictionary::make() : NSDictionary::make();
        dict->entries.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            auto keyRef = ref(start + i * refWidth_);
            auto valueRef = ref(start + (count + i) * refWidth_);
            if (!keyRef || !valueRef) return nullptr;
            auto key = text(*keyRef);
            if (!key) return nullptr;
            ObjectRef value = object(*valueRef, depth + 1);
            if (!value) return nullptr;
            // A key written twice keeps its first place and its last value.
            dict->entries.set(std::move(*key), std::move(value));
        }
        return dict;
    }

    ObjectRef array(uint64_t start, uint64_t count, int depth) {
        objc::Ref<NSArray> list = mutable_ ? NSMutableArray::make() : NSArray::make();
        list->items.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            auto itemRef = ref(start + i * refWidth_);
            ObjectRef item = itemRef ? object(*itemRef, depth + 1) : nullptr;
            if (!item) return nullptr;
            list->items.push_back(std::move(item));
        }
        return list;
    }

    std::string_view bytes_;
    bool mutable_;
    uint64_t budget_;  // objects still to be made: shared containers must not unfold without end
    uint64_t offsetWidth_ = 0, refWidth_ = 0, count_ = 0, table_ = 0;
    std::vector<bool> open_;  // containers being read, to refuse a reference loop
};

}  // namespace

ObjectRef readBinary(std::string_view bytes, bool mutableContainers) {
    return Reader(bytes, mutableContainers).read();
}

}  // namespace platform::plist
