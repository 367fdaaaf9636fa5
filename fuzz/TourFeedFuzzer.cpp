// Arbitrary bytes as the tour feed. Besides not crashing: bytes that are not
// JSON never decode, and pages that decode hold exactly the strings the JSON
// text has under the exact keys, one page per element.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "FeedChecks.h"
#include "screens/TweakOSPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto result = TweakOSPage::decodeFeed(data, size);
    require(result.value.has_value() != (result.error != nullptr));
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) require(!result.value);
    if (!result.value) return 0;

    require(document.is_array() && document.size() == result.value->size());
    for (std::size_t i = 0; i < document.size(); ++i) {
        const TweakOSPage& page = *(*result.value)[i];
        requireSame(page.imageURL, document[i], "imageURL");
        requireSame(page.subheading, document[i], "subheading");
        requireSame(page.title, document[i], "title");
    }
    return 0;
}
