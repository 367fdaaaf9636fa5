/*
 * Turns a binary property list into an object tree: readBinary opens the layout, and Reader starts
 * at the root object, makes one object per marker and recurses into arrays and dictionaries
 * through their references. Offsets, spans and references are read through BinaryLayout, which
 * checks their bounds first, and any failed check returns nil up through every enclosing
 * container. Two pieces of state guard against hostile shapes: a budget of objects, starting at
 * the list's byte count, and a per-object open flag that refuses a container reached again while
 * it is being read. Depth is counted along the path and capped at kMaxDepth.
 */
#include "BinaryPlistReader.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "BinaryPlistLayout.h"
#include "BinaryPlistWriter.h"
#include "KeyedArchiverUID.h"
#include "NSArray.h"
#include "NSData.h"
#include "NSDate.h"
#include "NSDictionary.h"
#include "NSNumber.h"
#include "NSString.h"

namespace platform::plist {

namespace {

using objc::ObjectRef;

class Reader {
public:
    Reader(const BinaryLayout& layout, bool mutableContainers)
        : layout_(layout), mutable_(mutableContainers), budget_(layout.bytes().size()) {}

    ObjectRef read() {
        // Sized to the object count, so any index that a checked reference names can be flagged.
        open_.assign(layout_.count(), false);
        return object(layout_.root(), 0);
    }

private:
    std::optional<uint64_t> number(uint64_t at, uint64_t width) const { return layout_.number(at, width); }
    std::optional<std::string_view> span(uint64_t at, uint64_t width) const { return layout_.span(at, width); }

    // The text object `index`, for a dictionary key.
    std::optional<std::string> text(uint64_t index) {
        std::string scratch;
        auto t = layout_.text(index, scratch);
        if (!t) return std::nullopt;
        return std::string(*t);
    }

    ObjectRef object(uint64_t index, int depth) {
        // Each object made costs one unit, shared ones each time they are reached: a list of 40
        // bytes whose root array names the same 10-item array five times needs 1 + 5 × 11 = 56
        // objects and runs out partway.
        if (budget_ == 0) return nullptr;
        --budget_;
        auto offset = layout_.offsetOf(index);
        if (!offset) return nullptr;
        uint64_t at = *offset;
        auto marker = layout_.markerAt(at);
        unsigned low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                // Only false (0x08) and true (0x09) are objects of this kind; other markers here
                // give nil.
                if (marker == 0x08 || marker == 0x09) return NSNumber::make(marker == 0x09);
                return nullptr;
            case 0x1: return integer(at + 1, low);
            case 0x2: {
                if (low != 2 && low != 3) return nullptr;
                // span also requires the bytes to end before the offset table, which number alone
                // does not check.
                auto bits = span(at + 1, uint64_t{1} << low) ? number(at + 1, uint64_t{1} << low) : std::nullopt;
                if (!bits) return nullptr;
                if (low == 2) return NSNumber::make(double(std::bit_cast<float>(static_cast<uint32_t>(*bits))));
                return NSNumber::make(std::bit_cast<double>(*bits));
            }
            case 0x3: {
                auto bits = marker == 0x33 && span(at + 1, 8) ? number(at + 1, 8) : std::nullopt;
                if (!bits) return nullptr;
                // The eight bytes are the double's own bits, so fractions and large values are
                // kept.
                return NSDate::make(std::bit_cast<double>(*bits));
            }
            case 0x4: {
                auto counted = layout_.countAndStart(at);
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
                // Widths run from 1 to 8 bytes: marker 0x81 reads two.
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
            // Widths below 8 always fit; an 8-byte value is taken as signed, so all ones gives -1.
            return NSNumber::make(static_cast<long>(value));
        }
        uint64_t high = *number(at, 8), low = *number(at + 8, 8);
        // A zero high half keeps the low half as unsigned, up to 2^64 - 1; all ones with the low
        // half's top bit set is a negative number in 64 bits.
        if (high == 0) return NSNumber::makeUnsigned(low);
        if (high == UINT64_MAX && (low >> 63)) return NSNumber::make(static_cast<long>(low));
        return nullptr;
    }

    ObjectRef container(uint64_t index, uint64_t at, int depth, bool isDict) {
        if (depth >= kMaxDepth || open_[index]) return nullptr;  // too deep, or holding itself
        auto counted = layout_.countAndStart(at);
        if (!counted) return nullptr;
        auto [count, start] = *counted;
        uint64_t refWidth = layout_.refWidth();
        uint64_t refs = isDict ? 2 : 1;
        // Guards the product against wrapping: with refWidth 2, a dictionary count of 2^62 would
        // otherwise wrap to a small span.
        if (count > UINT64_MAX / refs / refWidth || !span(start, count * refs * refWidth)) return nullptr;
        // Every element costs at least one unit, so a larger count cannot succeed; refusing it
        // here keeps reserve below from taking a huge count.
        if (count > budget_) return nullptr;
        // Cleared after the elements are read, so a container shared by two paths is read again
        // rather than taken for a loop.
        open_[index] = true;
        ObjectRef result = isDict ? dictionary(start, count, depth) : array(start, count, depth);
        open_[index] = false;
        return result;
    }

    ObjectRef dictionary(uint64_t start, uint64_t count, int depth) {
        objc::Ref<NSDictionary> dict = mutable_ ? NSMutableDictionary::make() : NSDictionary::make();
        dict->entries.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            auto keyRef = layout_.ref(start + i * layout_.refWidth());
            // Values follow all the keys: value i lies at start + (count + i) × refWidth.
            auto valueRef = layout_.ref(start + (count + i) * layout_.refWidth());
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
            auto itemRef = layout_.ref(start + i * layout_.refWidth());
            ObjectRef item = itemRef ? object(*itemRef, depth + 1) : nullptr;
            if (!item) return nullptr;
            list->items.push_back(std::move(item));
        }
        return list;
    }

    const BinaryLayout& layout_;
    bool mutable_;
    uint64_t budget_;  // objects still to be made: shared containers must not unfold without end
    std::vector<bool> open_;  // containers being read, to refuse a reference loop
};

}  // namespace

ObjectRef readBinary(std::string_view bytes, bool mutableContainers) {
    auto layout = BinaryLayout::open(bytes);
    if (!layout) return nullptr;
    return Reader(*layout, mutableContainers).read();
}

}  // namespace platform::plist
