#include "BinaryPlistPatch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "BinaryPlistLayout.h"
#include "BinaryPlistWriter.h"
#include "NSString.h"

namespace platform::plist {

namespace {

constexpr unsigned char kTrue = 0x09;
constexpr unsigned kArray = 0xA, kDict = 0xD;

// One walk over every object the reader would read, without making any:
// it says whether the reader would accept the list, how many references
// lead to each object, and which object is `true`, if one is reached.
class Walk {
public:
    explicit Walk(const BinaryLayout& layout) : l_(layout), objects_(layout.count()), cover_(layout.table()) {}

    // Every object reached from the root valid as the reader reads it, no
    // loop, no container deeper than kMaxDepth, and no more objects made than
    // the list has bytes (shared containers unfold once per reference).
    bool readable() { return visit(l_.root(), 0) && objects_[l_.root()].made <= l_.bytes().size(); }

    // References to `index` from the containers reached, counted up to two.
    unsigned references(uint64_t index) const { return objects_[index].references; }
    std::optional<uint64_t> trueObject() const { return true_; }

    // Whether the `width` bytes at `at` belong to one object reached only
    // (objects may overlap in a list made by hand: changing them would change another).
    bool alone(uint64_t at, uint64_t width) const {
        for (uint64_t i = at; i < at + width; ++i)
            if (i >= cover_.size() || cover_[i] != 1) return false;
        return true;
    }

private:
    enum State : uint8_t { kUnseen, kOpen, kDone };
    struct Object {
        uint64_t made = 0;       // objects the reader makes for it, itself included (capped)
        uint16_t height = 0;     // containers nested in it, itself included
        State state = kUnseen;
        uint8_t references = 0;  // up to 2
    };

    bool visit(uint64_t index, uint64_t depth) {
        Object& o = objects_[index];
        if (o.state == kOpen) return false;  // the container holds itself
        if (o.state == kDone) return depth + o.height <= kMaxDepth;
        auto offset = l_.offsetOf(index);
        if (!offset) return false;
        unsigned char marker = l_.markerAt(*offset);
        unsigned kind = marker >> 4;
        if (kind != kArray && kind != kDict) {
            auto end = scalarEnd(index, *offset);
            if (!end) return false;
            cover(*offset, *end);
            if (marker == kTrue && !true_) true_ = index;
            o = {1, 0, kDone, o.references};
            return true;
        }
        if (depth >= kMaxDepth) return false;
        auto counted = l_.countAndStart(*offset);
        if (!counted) return false;
        auto [count, start] = *counted;
        uint64_t refs = kind == kDict ? 2 : 1, width = l_.refWidth();
        if (count > UINT64_MAX / refs / width || !l_.span(start, count * refs * width)) return false;
        cover(*offset, start + count * refs * width);
        o.state = kOpen;
        uint64_t made = 1, height = 0, values = kind == kDict ? start + count * width : start;
        for (uint64_t i = 0; i < count; ++i) {
            if (kind == kDict) {
                auto key = l_.ref(start + i * width);
                if (!key || !isText(*key)) return false;
            }
            auto value = l_.ref(values + i * width);
            if (!value || !visit(*value, depth + 1)) return false;
            Object& child = objects_[*value];
            if (child.references < 2) ++child.references;
            made = std::min(made + child.made, cap());
            height = std::max<uint64_t>(height, child.height);
        }
        o.made = made;
        o.height = static_cast<uint16_t>(height + 1);
        o.state = kDone;
        return true;
    }

    // A dictionary key: a text object.
    bool isText(uint64_t index) {
        Object& o = objects_[index];
        if (o.state == kDone && o.height == 0) {
            unsigned kind = l_.markerAt(*l_.offsetOf(index)) >> 4;
            return kind == 0x5 || kind == 0x6;
        }
        auto offset = o.state == kUnseen ? l_.offsetOf(index) : std::nullopt;
        unsigned kind = offset ? l_.markerAt(*offset) >> 4 : 0;
        auto end = kind == 0x5 || kind == 0x6 ? scalarEnd(index, *offset) : std::nullopt;
        if (!end) return false;
        cover(*offset, *end);
        o = {1, 0, kDone, o.references};
        return true;
    }

    // The checks the reader makes of an object that is not a container; where the object ends.
    std::optional<uint64_t> scalarEnd(uint64_t index, uint64_t at) {
        unsigned char marker = l_.markerAt(at);
        unsigned low = marker & 0x0F;
        auto ends = [&](uint64_t from, uint64_t width) -> std::optional<uint64_t> {
            if (!l_.span(from, width)) return std::nullopt;
            return from + width;
        };
        switch (marker >> 4) {
            case 0x0:
                if (marker != 0x08 && marker != kTrue) return std::nullopt;
                return at + 1;
            case 0x1: {
                if (low > 4 || !l_.span(at + 1, uint64_t{1} << low)) return std::nullopt;
                if (low == 4) {
                    uint64_t high = *l_.number(at + 1, 8), rest = *l_.number(at + 9, 8);
                    if (high != 0 && !(high == UINT64_MAX && (rest >> 63))) return std::nullopt;
                }
                return at + 1 + (uint64_t{1} << low);
            }
            case 0x2:
                if (low != 2 && low != 3) return std::nullopt;
                return ends(at + 1, uint64_t{1} << low);
            case 0x3:
                if (marker != 0x33) return std::nullopt;
                return ends(at + 1, 8);
            case 0x4: {
                auto counted = l_.countAndStart(at);
                if (!counted) return std::nullopt;
                return ends(counted->second, counted->first);
            }
            case 0x5:
            case 0x6: {
                if (!l_.text(index, scratch_)) return std::nullopt;
                auto counted = *l_.countAndStart(at);
                return counted.second + counted.first * ((marker >> 4) == 0x6 ? 2 : 1);
            }
            case 0x8:
                if (low > 7) return std::nullopt;
                return ends(at + 1, low + 1);
            default: return std::nullopt;
        }
    }

    void cover(uint64_t from, uint64_t to) {
        for (uint64_t i = from; i < to && i < cover_.size(); ++i)
            if (cover_[i] < 2) ++cover_[i];
    }

    uint64_t cap() const { return l_.bytes().size() + 1; }

    const BinaryLayout& l_;
    std::vector<Object> objects_;
    std::optional<uint64_t> true_;
    std::vector<uint8_t> cover_;  // per byte before the offset table: objects reached that hold it, up to 2
    std::string scratch_;
};

// A dictionary's references: keys from `keys` on, values from `values` on.
struct Dictionary {
    uint64_t count = 0, keys = 0, values = 0;
};

std::optional<Dictionary> dictionaryAt(const BinaryLayout& l, uint64_t index) {
    auto offset = l.offsetOf(index);
    if (!offset || (l.markerAt(*offset) >> 4) != kDict) return std::nullopt;
    auto counted = l.countAndStart(*offset);
    if (!counted) return std::nullopt;
    return Dictionary{counted->first, counted->second, counted->second + counted->first * l.refWidth()};
}

// The place of the last value under `key` (the one the reader keeps).
std::optional<uint64_t> lastValueSlot(const BinaryLayout& l, const Dictionary& d, std::string_view key) {
    std::string scratch;
    std::optional<uint64_t> found;
    for (uint64_t i = 0; i < d.count; ++i) {
        auto keyRef = l.ref(d.keys + i * l.refWidth());
        auto text = keyRef ? l.text(*keyRef, scratch) : std::nullopt;
        if (text && *text == key) found = d.values + i * l.refWidth();
    }
    return found;
}

// The bool value of an object as its number or text gives it; nothing for any other kind.
std::optional<bool> boolValue(const BinaryLayout& l, uint64_t index) {
    auto offset = l.offsetOf(index);
    if (!offset) return std::nullopt;
    unsigned char marker = l.markerAt(*offset);
    unsigned low = marker & 0x0F;
    switch (marker >> 4) {
        case 0x0: return marker == kTrue;
        case 0x1: {
            auto digits = l.span(*offset + 1, uint64_t{1} << std::min(low, 4u));
            return digits && digits->find_first_not_of('\0') != std::string_view::npos;
        }
        case 0x2: {
            auto bits = l.number(*offset + 1, uint64_t{1} << low);
            if (!bits) return std::nullopt;
            if (low == 2) return std::bit_cast<float>(static_cast<uint32_t>(*bits)) != 0;
            return std::bit_cast<double>(*bits) != 0;
        }
        case 0x5:
        case 0x6: {
            std::string scratch;
            auto text = l.text(index, scratch);
            if (!text) return std::nullopt;
            return objc::send<bool>(objc::str(std::string(*text)), SEL_("boolValue"));
        }
        default: return std::nullopt;
    }
}

// Where each flag to switch on is referenced; nothing when one cannot be switched in place.
std::optional<std::vector<uint64_t>> slotsToSwitch(const BinaryLayout& l, const Walk& walk, const FlagSwitch& flags) {
    std::vector<uint64_t> slots;
    auto root = dictionaryAt(l, l.root());
    if (!root) return std::nullopt;
    auto groupSlot = lastValueSlot(l, *root, flags.group);
    auto groupRef = groupSlot ? l.ref(*groupSlot) : std::nullopt;
    auto group = groupRef ? dictionaryAt(l, *groupRef) : std::nullopt;
    if (!group) return slots;
    if (walk.references(*groupRef) > 1) return std::nullopt;
    std::string scratch;
    for (uint64_t i = 0; i < group->count; ++i) {
        auto keyRef = l.ref(group->keys + i * l.refWidth());
        auto key = keyRef ? l.text(*keyRef, scratch) : std::nullopt;
        if (!key) return std::nullopt;
        if (!key->starts_with(flags.prefix)) continue;
        auto entryRef = l.ref(group->values + i * l.refWidth());
        auto entry = entryRef ? dictionaryAt(l, *entryRef) : std::nullopt;
        if (!entry) continue;
        auto flagSlot = lastValueSlot(l, *entry, flags.flag);
        if (!flagSlot) return std::nullopt;  // the entry would gain a key
        auto flagRef = l.ref(*flagSlot);
        auto on = flagRef ? boolValue(l, *flagRef) : std::nullopt;
        if (!on || *on) continue;
        if (walk.references(*entryRef) > 1 || !walk.alone(*flagSlot, l.refWidth())) return std::nullopt;
        slots.push_back(*flagSlot);
    }
    return slots;
}

unsigned widthFor(uint64_t value) { return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8; }

bool fits(uint64_t value, uint64_t width) { return width >= 8 || (value >> (8 * width)) == 0; }

void appendNumber(std::string& out, uint64_t value, uint64_t width) {
    for (uint64_t i = width; i > 0; --i) out += static_cast<char>(value >> (8 * (i - 1)));
}

// The end of the list from the offset table on, with one `true` object
// before the table and its offset as the table's last entry (the table
// widened when the new offset needs it); nothing when references are too
// narrow to name one more object.
std::optional<std::string> tailWithTrue(const BinaryLayout& l) {
    uint64_t count = l.count(), table = l.table(), width = l.offsetWidth();
    if (!fits(count, l.refWidth())) return std::nullopt;
    uint64_t newWidth = fits(table, width) ? width : widthFor(table);
    std::string tail;
    tail.reserve(1 + (count + 1) * newWidth + BinaryLayout::kTrailer);
    tail += static_cast<char>(kTrue);
    if (newWidth == width) {
        tail.append(l.bytes().substr(table, count * width));
    } else {
        for (uint64_t i = 0; i < count; ++i) appendNumber(tail, *l.number(table + i * width, width), newWidth);
    }
    appendNumber(tail, table, newWidth);
    uint64_t trailer = l.bytes().size() - BinaryLayout::kTrailer;
    tail.append(l.bytes().substr(trailer, 6));
    tail += static_cast<char>(newWidth);
    tail += static_cast<char>(l.refWidth());
    appendNumber(tail, count + 1, 8);
    appendNumber(tail, l.root(), 8);
    appendNumber(tail, table + 1, 8);
    return tail;
}

}  // namespace

bool switchOnFlagsInPlace(std::string& bytes, const FlagSwitch& flags) {
    auto layout = BinaryLayout::open(bytes);
    if (!layout) return false;
    Walk walk(*layout);
    if (!walk.readable()) return false;
    auto slots = slotsToSwitch(*layout, walk, flags);
    if (!slots) return false;
    if (slots->empty()) return true;

    uint64_t on = layout->count();
    std::optional<std::string> tail;
    if (auto existing = walk.trueObject()) {
        on = *existing;
    } else {
        tail = tailWithTrue(*layout);
        if (!tail) return false;
    }
    std::string reference;
    appendNumber(reference, on, layout->refWidth());
    for (uint64_t slot : *slots) bytes.replace(slot, reference.size(), reference);
    if (tail) {
        bytes.resize(layout->table());
        bytes += *tail;
    }
    return true;
}

}  // namespace platform::plist
