#pragma once

// One entry of the catalogue feed: a related extension, its symbol, the app it
// is for and the address that tells more. Never changes once made.

#include <optional>
#include <string>

#include "platform/foundation/JSONDecoding.h"

class TweakDesc {
public:
    TweakDesc(std::optional<std::string> emoji, std::optional<std::string> forApp, std::optional<std::string> link,
              std::optional<std::string> title);
    // Reads "emoji", "forApp", "link" and "title", in that order, each an optional string;
    // throws platform::json::DecodingError.
    explicit TweakDesc(platform::json::Decoder& decoder);
    virtual ~TweakDesc() = default;

    // What the catalogue shows: "<emoji>  <title> for <forApp>" when all three are
    // present (an empty one counts as present), else the empty text.
    virtual std::string name() const;

    const std::optional<std::string> emoji;
    const std::optional<std::string> forApp;
    const std::optional<std::string> link;
    const std::optional<std::string> title;

private:
    explicit TweakDesc(platform::json::KeyedContainer entry);
};
