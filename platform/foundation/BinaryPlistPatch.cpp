#include "BinaryPlistPatch.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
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
// lead to each object, which object is `true`, if one is reached, and how
// many of the objects reached hold bytes of each reference to be changed.
class Walk {
public:
    // `slots`: where the references to be changed start, in ascending order.
    Walk(const BinaryLayout& layout, const std::vector<uint64_t>& slots)
        : l_(layout),
          objects_(layout.count()),
          slots_(slots),
          holders_(slots.size()),
          marked_(slots.empty() ? 0 : layout.table() / kBlock + 1) {
        for (uint64_t slot : slots)
            for (uint64_t block = slot / kBlock; block <= (slot + layout.refWidth() - 1) / kBlock; ++block)
                marked_[block] = true;
    }

    // Every object reached from the root valid as the reader reads it, no
    // loop, no container deeper than kMaxDepth, and no more objects made than
    // the list has bytes (shared containers unfold once per reference).
    bool readable() { return visit(l_.root(), 0) && objects_[l_.root()].made <= l_.bytes().size(); }

    // References to `index` from the containers reached, counted up to two.
    unsigned references(uint64_t index) const { return objects_[index].references; }
    std::optional<uint64_t> trueObject() const { return true_; }

    // Whether the reference at `slot` (one of the slots given) lies in one object reached only
    // (objects may overlap in a list made by hand: changing them would change another).
    bool alone(uint64_t slot) const {
        auto found = std::lower_bound(slots_.begin(), slots_.end(), slot);
        return found != slots_.end() && *found == slot && holders_[found - slots_.begin()] == 1;
    }

private:
    enum State : uint8_t { kUnseen, kOpen, kDone };
    // Eight bytes each, as there is one for every object of the list.
    struct Object {
        uint64_t made : 48 = 0;    // objects the reader makes for it, itself included (up to cap())
        uint64_t height : 10 = 0;  // containers nested in it, itself included (at most kMaxDepth)
        uint64_t state : 2 = kUnseen;
        uint64_t references : 2 = 0;  // up to 2
        uint64_t text : 1 = 0;        // a text object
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
            o = {1, 0, kDone, o.references, kind == 0x5 || kind == 0x6};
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
        o.height = height + 1;
        o.state = kDone;
        return true;
    }

    // A dictionary key: a text object.
    bool isText(uint64_t index) {
        Object& o = objects_[index];
        if (o.state == kDone && o.height == 0) return o.text;
        auto offset = o.state == kUnseen ? l_.offsetOf(index) : std::nullopt;
        unsigned kind = offset ? l_.markerAt(*offset) >> 4 : 0;
        auto end = kind == 0x5 || kind == 0x6 ? scalarEnd(index, *offset) : std::nullopt;
        if (!end) return false;
        cover(*offset, *end);
        o = {1, 0, kDone, o.references, true};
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
            case 0x5: {
                auto counted = l_.countAndStart(at);
                auto chars = counted ? l_.span(counted->second, counted->first) : std::nullopt;
                if (!chars || !BinaryLayout::isAscii(*chars)) return std::nullopt;
                return counted->second + counted->first;
            }
            case 0x6: {
                if (!l_.text(index, scratch_)) return std::nullopt;
                auto counted = *l_.countAndStart(at);
                return counted.second + counted.first * 2;
            }
            case 0x8:
                if (low > 7) return std::nullopt;
                return ends(at + 1, low + 1);
            default: return std::nullopt;
        }
    }

    // An object reached holds the bytes from `from` to `to`: it holds every slot it shares a byte with.
    void cover(uint64_t from, uint64_t to) {
        if (slots_.empty() || to <= from || !marked(from, to)) return;
        uint64_t width = l_.refWidth();
        auto first = std::partition_point(slots_.begin(), slots_.end(), [&](uint64_t s) { return s + width <= from; });
        for (auto slot = first; slot != slots_.end() && *slot < to; ++slot)
            if (uint8_t& held = holders_[slot - slots_.begin()]; held < 2) ++held;
    }

    // Whether a block that holds a byte of a slot lies between `from` and `to`: most objects hold none,
    // and this spares them the search among the slots.
    bool marked(uint64_t from, uint64_t to) const {
        for (uint64_t block = from / kBlock; block <= (to - 1) / kBlock; ++block)
            if (block < marked_.size() && marked_[block]) return true;
        return false;
    }

    // One more than the list has bytes (no list comes near the most an Object holds).
    uint64_t cap() const { return std::min<uint64_t>(l_.bytes().size() + 1, (uint64_t{1} << 48) - 1); }

    const BinaryLayout& l_;
    std::vector<Object> objects_;
    std::optional<uint64_t> true_;
    const std::vector<uint64_t>& slots_;
    std::vector<uint8_t> holders_;  // per slot: objects reached that hold a byte of it, up to 2
    static constexpr uint64_t kBlock = 64;
    std::vector<bool> marked_;  // per block of kBlock bytes before the offset table: whether it holds a slot's byte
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
    // Its references lie in the list (it may not have been checked yet).
    if (!counted || counted->first > UINT64_MAX / 2 / l.refWidth() ||
        !l.span(counted->second, counted->first * 2 * l.refWidth()))
        return std::nullopt;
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
            if (low != 2 && low != 3) return std::nullopt;  // read before the walk refuses it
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

// The flags to switch on, found before the list is checked as a whole: every
// look-up stays inside the list, and the walk then says whether they may be changed.
struct Plan {
    std::optional<uint64_t> group;  // the configuration dictionary, when there is one
    std::vector<uint64_t> entries;  // the entries to change
    std::vector<uint64_t> slots;    // where each one references its flag
};

// Nothing when a flag cannot be switched in place.
std::optional<Plan> planSwitch(const BinaryLayout& l, const FlagSwitch& flags) {
    Plan plan;
    auto root = dictionaryAt(l, l.root());
    if (!root) return std::nullopt;
    auto groupSlot = lastValueSlot(l, *root, flags.group);
    auto groupRef = groupSlot ? l.ref(*groupSlot) : std::nullopt;
    auto group = groupRef ? dictionaryAt(l, *groupRef) : std::nullopt;
    if (!group) return plan;
    plan.group = groupRef;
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
        plan.entries.push_back(*entryRef);
        plan.slots.push_back(*flagSlot);
    }
    return plan;
}

// Whether changing the planned references changes nothing else: the
// configuration and each entry to change are reached from one place only,
// and no other object reached holds a byte of a reference to change.
bool changesOnlyThePlan(const Walk& walk, const Plan& plan) {
    if (plan.group && walk.references(*plan.group) > 1) return false;
    for (std::size_t i = 0; i < plan.slots.size(); ++i)
        if (walk.references(plan.entries[i]) > 1 || !walk.alone(plan.slots[i])) return false;
    return true;
}

unsigned widthFor(uint64_t value) { return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFFFFFF ? 4 : 8; }

bool fits(uint64_t value, uint64_t width) { return width >= 8 || (value >> (8 * width)) == 0; }

void putNumber(char* at, uint64_t value, uint64_t width) {
    for (uint64_t i = width; i > 0; --i) *at++ = static_cast<char>(value >> (8 * (i - 1)));
}

uint64_t numberAt(const char* at, uint64_t width) {
    uint64_t value = 0;
    for (uint64_t i = 0; i < width; ++i) value = value << 8 | static_cast<unsigned char>(at[i]);
    return value;
}

// Adds one `true` object just before the offset table, and its offset as the
// table's last entry (the table widened when the new offset needs it), in
// `bytes` themselves; false, with `bytes` untouched, when references are too
// narrow to name one more object. Any bytes between the table and the
// trailer are dropped.
bool appendTrue(std::string& bytes, const BinaryLayout& l) {
    uint64_t count = l.count(), table = l.table(), width = l.offsetWidth(), refWidth = l.refWidth(), root = l.root();
    if (!fits(count, refWidth)) return false;
    uint64_t newWidth = fits(table, width) ? width : widthFor(table);
    char kept[6];
    bytes.copy(kept, 6, bytes.size() - BinaryLayout::kTrailer);
    // The table ends before the trailer, so shrinking to the new size keeps all of it.
    bytes.resize(table + 1 + (count + 1) * newWidth + BinaryLayout::kTrailer);
    char* data = bytes.data();
    if (newWidth == width) {
        std::memmove(data + table + 1, data + table, count * width);
    } else {
        // From the last entry back, so that no entry is overwritten before it is read.
        for (uint64_t i = count; i-- > 0;)
            putNumber(data + table + 1 + i * newWidth, numberAt(data + table + i * width, width), newWidth);
    }
    data[table] = static_cast<char>(kTrue);
    char* end = data + table + 1 + count * newWidth;
    putNumber(end, table, newWidth);
    char* trailer = end + newWidth;
    std::memcpy(trailer, kept, 6);
    trailer[6] = static_cast<char>(newWidth);
    trailer[7] = static_cast<char>(refWidth);
    putNumber(trailer + 8, count + 1, 8);
    putNumber(trailer + 16, root, 8);
    putNumber(trailer + 24, table + 1, 8);
    return true;
}

}  // namespace

bool switchOnFlagsInPlace(std::string& bytes, const FlagSwitch& flags) {
    auto layout = BinaryLayout::open(bytes);
    if (!layout) return false;
    auto plan = planSwitch(*layout, flags);
    if (!plan) return false;
    std::vector<uint64_t> sortedSlots = plan->slots;
    std::sort(sortedSlots.begin(), sortedSlots.end());
    Walk walk(*layout, sortedSlots);
    if (!walk.readable() || !changesOnlyThePlan(walk, *plan)) return false;
    if (plan->slots.empty()) return true;

    uint64_t on = walk.trueObject().value_or(layout->count());
    char reference[8];
    putNumber(reference, on, layout->refWidth());
    // Everything the layout says is read before the bytes change under it.
    uint64_t refWidth = layout->refWidth();
    if (!walk.trueObject() && !appendTrue(bytes, *layout)) return false;
    for (uint64_t slot : plan->slots) std::memcpy(bytes.data() + slot, reference, refWidth);
    return true;
}

}  // namespace platform::plist
