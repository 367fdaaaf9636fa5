#pragma once

// One page of the feature tour as the tour feed describes it: a picture's
// address, a heading and a text. Never changes once made.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/JSONDecoding.h"

class TweakOSPage {
public:
    enum class CodingKeys { imageURL, subheading, title };
    static const char* stringValue(CodingKeys key);
    // Nothing for a text that is none of the keys (matched exactly).
    static std::optional<CodingKeys> codingKey(std::string_view text);

    using Pages = std::vector<std::shared_ptr<const TweakOSPage>>;

    TweakOSPage(std::optional<std::string> imageURL, std::optional<std::string> subheading,
                std::optional<std::string> title);
    // Reads "imageURL", "subheading" and "title", in that order, each an optional
    // string; throws platform::json::DecodingError.
    explicit TweakOSPage(platform::json::Decoder& decoder);
    virtual ~TweakOSPage() = default;

    // The tour feed's bytes: an array of pages, or the decoder's error (one bad page fails them all).
    static platform::json::Result<Pages> decodeFeed(const uint8_t* bytes, std::size_t size);

    const std::optional<std::string> imageURL;
    const std::optional<std::string> subheading;
    const std::optional<std::string> title;

private:
    explicit TweakOSPage(platform::json::KeyedContainer page);
};
