// Arbitrary bytes as the catalogue feed. Besides not crashing: bytes that are
// not JSON never decode, and a document that decodes holds exactly the
// strings the JSON text has under the exact keys.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "FeedChecks.h"
#include "screens/MLTweaks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto result = MLTweaks::decode(data, size);
    require(result.value.has_value() != (result.error != nullptr));
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) require(!result.value);
    if (!result.value) return 0;

    const MLTweaks& feed = **result.value;
    require(document.is_object());
    requireSame(feed.messageUpdate, document, "messageUpdate");
    auto list = document.find("tweakDesc");
    require(feed.tweakDesc.has_value() == (list != document.end() && !list->is_null()));
    if (!feed.tweakDesc) return 0;
    require(feed.tweakDesc->size() == list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const TweakDesc& entry = *(*feed.tweakDesc)[i];
        const nlohmann::json& object = (*list)[i];
        requireSame(entry.emoji, object, "emoji");
        requireSame(entry.forApp, object, "forApp");
        requireSame(entry.link, object, "link");
        requireSame(entry.title, object, "title");
        require(entry.name().empty() == !(entry.emoji && entry.title && entry.forApp));
    }
    return 0;
}
