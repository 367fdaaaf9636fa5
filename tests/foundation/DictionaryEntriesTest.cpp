/*
 * Checks `DictionaryEntries` against a vector of pairs searched end to end. It runs 20,000 random
 * sets and removals, each followed by a lookup of a random key. It then compares order and values
 * entry by entry, and checks that a copy still finds keys after the original is cleared. The model
 * appends new keys and updates replaced ones where they stand, so matching it means new keys go
 * last and replacements keep their place.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/foundation/DictionaryEntries.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

namespace {

using Model = std::vector<std::pair<std::string, long>>;

// -1 marks a missing entry, since stored values are step numbers and never negative.
long valueOf(id object) { return object ? objc::as<NSNumber>(object)->longValue() : -1; }

// Random sets, replacements and removals, against a plain list searched end
// to end: same order, same values, through the sizes where the index is
// built, grown and rebuilt.
TEST(DictionaryEntries, BehavesAsAnOrderedListOfUniqueKeys) {
    std::mt19937 random(7);
    DictionaryEntries entries;
    Model model;
    for (int step = 0; step < 20000; ++step) {
        // The first 10,000 steps draw from 40 keys, giving many replacements and removals of
        // present keys. Later steps draw from 3,000 keys, so the size grows.
        std::string key = "key " + std::to_string(random() % (step < 10000 ? 40 : 3000));
        auto inModel = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == key; });
        // About one step in five removes a key, whether or not it is present.
        if (random() % 5 == 0) {
            entries.remove(key);
            if (inModel != model.end()) model.erase(inModel);
        } else {
            long value = step;
            entries.set(key, NSNumber::make(value));
            if (inModel != model.end()) inModel->second = value;
            else model.emplace_back(key, value);
        }
        // Probes come from all 3,000 keys, so most lookups in the early steps must miss.
        std::string probe = "key " + std::to_string(random() % 3000);
        auto expected = std::find_if(model.begin(), model.end(), [&](auto& e) { return e.first == probe; });
        ASSERT_EQ(valueOf(entries.find(probe)), expected == model.end() ? -1 : expected->second) << "step " << step;
    }
    ASSERT_EQ(entries.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(entries[i].first, model[i].first);
        EXPECT_EQ(valueOf(entries[i].second), model[i].second);
        EXPECT_EQ(valueOf(entries.find(model[i].first)), model[i].second);
    }
    // The copy is taken before the clear, so it must keep both its entries and a working index of
    // its own.
    DictionaryEntries copy = entries;
    entries.clear();
    EXPECT_EQ(entries.find(model[0].first), nullptr);
    EXPECT_EQ(valueOf(copy.find(model.back().first)), model.back().second) << "a copy keeps a working index";
}

}  // namespace
