#pragma once

// The product's identity: the product record `Tweaks` and `TweakInfo`, which
// adds the versions and composes the product's descriptive texts. Both hold
// constants only; create a fresh `TweakInfo` wherever a text is needed.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/runtime/Runtime.h"

// The product this library is; one case, compared and hashed by its case.
struct Tweaks {
    enum Case : std::uint8_t { facebook };
    Case value = facebook;

    std::string title() const;   // the product's title
    std::string forApp() const;  // the app it extends
    std::string emoji() const;   // the product's emoji: one character, four bytes in UTF-8
    friend bool operator==(Tweaks, Tweaks) = default;
};
static_assert(sizeof(Tweaks) == 1);

template <>
struct std::hash<Tweaks> {
    std::size_t operator()(Tweaks t) const noexcept { return std::hash<int>{}(t.value); }
};

// A runtime class ("TweakInfo"): `alloc`/`init` and each text reach it by message.
struct TweakInfo : objc_object {
    const Tweaks tweak{};
    const std::string version = "v2.1";
    const std::string appVersion = "v312.0";

    static Class cls();
    static objc::Ref<TweakInfo> make();

    // "Vorl v2.1" and "For Facebook v312.0" on two lines.
    virtual std::string fullDescription() const;
    // "Vorl For Facebook"
    virtual std::string mediumDescription() const;
    // "Vorl v2.1 " and the emoji.
    virtual std::string shortDescription() const;
    // "Vorl " and the emoji.
    virtual std::string introTitle() const;
};

namespace vorl {
// Defines the runtime class "TweakInfo"; run once by the library's load-time entry.
void defineTweakInfo();
}  // namespace vorl
