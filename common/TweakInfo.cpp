/*
 * Builds the product texts by joining the fixed strings of Tweaks with the two version fields of
 * TweakInfo. It also registers "TweakInfo" as a runtime class, and each text selector of that
 * class goes through one template adapter that turns the C++ string into a platform string.
 */
#include "TweakInfo.h"

#include "platform/foundation/NSString.h"

std::string Tweaks::title() const { return "Vorl"; }
std::string Tweaks::forApp() const { return "Facebook"; }
std::string Tweaks::emoji() const { return "\U0001F98A"; }  // fox face

Class TweakInfo::cls() { return objc::namedClass<"TweakInfo">(); }

objc::Ref<TweakInfo> TweakInfo::make() { return objc::make<TweakInfo>(cls()); }

std::string TweakInfo::fullDescription() const {
    // The chain starts from the std::string that title() returns, so every + joins strings rather
    // than adding pointers to literals.
    return tweak.title() + " " + version + "\nFor " + tweak.forApp() + " " + appVersion;
}

std::string TweakInfo::mediumDescription() const { return tweak.title() + " For " + tweak.forApp(); }

// The space before the emoji belongs to the text.
std::string TweakInfo::shortDescription() const { return tweak.title() + " " + version + " " + tweak.emoji(); }

std::string TweakInfo::introTitle() const { return tweak.title() + " " + tweak.emoji(); }

namespace {

objc::ObjectRef TweakInfo_init(id self, SEL) { return self; }

// Every text also answers as a message, so code outside the library (its tests) reads them as
// platform strings instead of calling into the library's C++ types.
template <std::string (TweakInfo::*text)() const>
objc::ObjectRef TweakInfo_text(id self, SEL) {
    // A call through the member pointer keeps virtual dispatch, so the message returns whatever an
    // override of the text method returns.
    return objc::str((objc::self<TweakInfo>(self).*text)());
}

}  // namespace

void vorl::defineTweakInfo() {
    // Each text selector maps to its own instantiation of the adapter, so adding a text means one
    // more line here and one more member function.
    objc::ClassBuilder("TweakInfo", "NSObject")
        .instances<TweakInfo>()
        .method("init", &TweakInfo_init)
        .method("shortDescription", &TweakInfo_text<&TweakInfo::shortDescription>)
        .method("fullDescription", &TweakInfo_text<&TweakInfo::fullDescription>)
        .method("mediumDescription", &TweakInfo_text<&TweakInfo::mediumDescription>)
        .method("introTitle", &TweakInfo_text<&TweakInfo::introTitle>)
        .build();
}
