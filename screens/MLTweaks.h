#pragma once

// The catalogue feed, decoded: the entries in feed order and a note for the
// footer. Never changes once made; shared by whoever reads it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TweakDesc.h"
#include "platform/foundation/JSONDecoding.h"

class MLTweaks {
public:
    using Entries = std::vector<std::shared_ptr<const TweakDesc>>;

    MLTweaks(std::optional<std::string> messageUpdate, std::optional<Entries> tweakDesc);
    // Reads "messageUpdate" as an optional string, then "tweakDesc" as an optional
    // array of entries; throws platform::json::DecodingError.
    explicit MLTweaks(platform::json::Decoder& decoder);
    virtual ~MLTweaks() = default;

    // The feed's bytes as one document, or the decoder's error; nothing of a failed document is kept.
    static platform::json::Result<std::shared_ptr<const MLTweaks>> decode(const uint8_t* bytes, std::size_t size);

    const std::optional<std::string> messageUpdate;
    const std::optional<Entries> tweakDesc;

private:
    explicit MLTweaks(platform::json::KeyedContainer document);
};
