/*
 * Decodes tour pages from JSON. Each page is an object whose keys "imageURL", "subheading" and
 * "title" are optional strings. CodingKeys and stringValue give the key texts, and codingKey maps
 * a text back to its key. decodeFeed reads a top-level array and makes one page per element.
 */
#include "TweakOSPage.h"

const char* TweakOSPage::stringValue(CodingKeys key) {
    switch (key) {
        case CodingKeys::imageURL:
            return "imageURL";
        case CodingKeys::subheading:
            return "subheading";
        case CodingKeys::title:
            return "title";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// A linear scan over the three keys. For example, "title" gives CodingKeys::title, while an
// unknown or differently cased text gives nullopt.
std::optional<TweakOSPage::CodingKeys> TweakOSPage::codingKey(std::string_view text) {
    for (CodingKeys key : {CodingKeys::imageURL, CodingKeys::subheading, CodingKeys::title})
        if (text == stringValue(key)) return key;
    return std::nullopt;
}

TweakOSPage::TweakOSPage(std::optional<std::string> imageURL, std::optional<std::string> subheading,
                         std::optional<std::string> title)
    : imageURL(std::move(imageURL)), subheading(std::move(subheading)), title(std::move(title)) {}

TweakOSPage::TweakOSPage(platform::json::Decoder& decoder) : TweakOSPage(decoder.keyedContainer()) {}

// Members are initialised in the order they are declared, which is the order the keys are read in.
TweakOSPage::TweakOSPage(platform::json::KeyedContainer page)
    : imageURL(page.decodeStringIfPresent(stringValue(CodingKeys::imageURL))),
      subheading(page.decodeStringIfPresent(stringValue(CodingKeys::subheading))),
      title(page.decodeStringIfPresent(stringValue(CodingKeys::title))) {}

// Whatever platform::json::decode reports, the pages or its failure, is returned in the Result.
platform::json::Result<TweakOSPage::Pages> TweakOSPage::decodeFeed(const uint8_t* bytes, std::size_t size) {
    return platform::json::decode(bytes, size, [](platform::json::Decoder& document) {
        return document.unkeyedContainer().decodeEach([](platform::json::Decoder& page) {
            // Each page is shared and made const once it is decoded.
            return std::shared_ptr<const TweakOSPage>(std::make_shared<TweakOSPage>(page));
        });
    });
}
