/*
 * Decodes the catalogue feed from JSON into an MLTweaks that never changes. The public decoder
 * constructor opens the top-level keyed container and passes it to the private one, which reads
 * both keys; decode wraps all of this for raw bytes.
 */
#include "MLTweaks.h"

MLTweaks::MLTweaks(std::optional<std::string> messageUpdate, std::optional<Entries> tweakDesc)
    : messageUpdate(std::move(messageUpdate)), tweakDesc(std::move(tweakDesc)) {}

MLTweaks::MLTweaks(platform::json::Decoder& decoder) : MLTweaks(decoder.keyedContainer()) {}

MLTweaks::MLTweaks(platform::json::KeyedContainer document)
    : messageUpdate(document.decodeStringIfPresent("messageUpdate")),
      tweakDesc(document.decodeArrayIfPresent("tweakDesc", [](platform::json::Decoder& entry) {
          // Each array element becomes its own shared, read-only entry.
          return std::shared_ptr<const TweakDesc>(std::make_shared<TweakDesc>(entry));
      })) {}

platform::json::Result<std::shared_ptr<const MLTweaks>> MLTweaks::decode(const uint8_t* bytes, std::size_t size) {
    return platform::json::decode(bytes, size, [](platform::json::Decoder& document) {
        return std::shared_ptr<const MLTweaks>(std::make_shared<MLTweaks>(document));
    });
}
