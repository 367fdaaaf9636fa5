/*
 * Registers the UIVisualEffect class and its UIBlurEffect subclass with the runtime, and gives the
 * blur a class method, effectWithStyle:, that builds the effect through make.
 */
#include "UIVisualEffect.h"

using objc::ObjectRef;

Class UIVisualEffect::cls() { return objc::namedClass<"UIVisualEffect">(); }

Class UIBlurEffect::cls() { return objc::namedClass<"UIBlurEffect">(); }

// Any long is stored as given, so a style number outside the enum's three values is kept
// unchanged.
objc::Ref<UIBlurEffect> UIBlurEffect::make(long style) {
    auto effect = objc::make<UIBlurEffect>(cls());
    effect->style = style;
    return effect;
}

namespace {

ObjectRef effectWithStyle(id, SEL, long style) { return UIBlurEffect::make(style); }

objc::ClassRegistration visualEffectClass("NSObject", [] {
    objc::ClassBuilder("UIVisualEffect", "NSObject").instances<UIVisualEffect>().build();
});

objc::ClassRegistration blurEffectClass("UIVisualEffect", [] {
    objc::ClassBuilder("UIBlurEffect", "UIVisualEffect")
        .instances<UIBlurEffect>()
        .classMethod("effectWithStyle:", &effectWithStyle)
        .build();
});

}  // namespace
