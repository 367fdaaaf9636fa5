/*
 * Implements colours as clamped RGBA components plus an optional provider block for dynamic
 * colours. A colour without a provider resolves to itself; one with a provider resolves by calling
 * the block with a trait collection. resolvedIn takes that collection from the view or, with no
 * view, from the device. Below system 13 the dynamic initialiser raises unrecognized selector,
 * respondsToSelector: denies it, and labelColor is plain black.
 */
#include "UIColor.h"

#include <algorithm>

#include "UITraitCollection.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"

using objc::ObjectRef;

Class UIColor::cls() { return objc::namedClass<"UIColor">(); }

objc::Ref<UIColor> UIColor::make(double red, double green, double blue, double alpha) {
    auto color = objc::createInstance<UIColor>(cls());
    // Components are clamped to 0 through 1, so 1.4 is stored as 1 and -0.2 as 0.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    color->red = unit(red);
    color->green = unit(green);
    color->blue = unit(blue);
    color->alpha = unit(alpha);
    return color;
}

objc::Ref<UIColor> UIColor::resolvedIn(id color, id view) {
    // A nil colour resolves to nil without sending anything.
    if (!color) return nullptr;
    auto traits = view ? objc::send<ObjectRef>(view, SEL_("traitCollection")) : ObjectRef(UITraitCollection::ofDevice());
    return objc::send<objc::Ref<UIColor>>(color, SEL_("resolvedColorWithTraitCollection:"), traits);
}

namespace {

// Dynamic colours came with system 13.0; before it the class does not answer.
bool hasDynamicColors() { return platform::Device::shared().systemAtLeast(13); }

ObjectRef colorWithRGBA(id, SEL, double r, double g, double b, double a) { return UIColor::make(r, g, b, a); }
ObjectRef colorWithWhite(id, SEL, double w, double a) { return UIColor::make(w, w, w, a); }
ObjectRef blackColor(id, SEL) { return UIColor::make(0, 0, 0); }
ObjectRef whiteColor(id, SEL) { return UIColor::make(1, 1, 1); }
ObjectRef clearColor(id, SEL) { return UIColor::make(0, 0, 0, 0); }
ObjectRef lightGrayColor(id, SEL) { return UIColor::make(2.0 / 3, 2.0 / 3, 2.0 / 3); }

// Text in the system's own appearance-following colour: black when light,
// white when dark (plain black before dynamic colours existed).
ObjectRef labelColor(id, SEL) {
    if (!hasDynamicColors()) return UIColor::make(0, 0, 0);
    // The stored black components are a fallback; resolving through the provider answers a fresh
    // white or black colour.
    auto color = UIColor::make(0, 0, 0);
    color->provider = objc::makeBlock<ObjectRef(id)>([](id traits) -> ObjectRef {
        bool dark = objc::send<long>(traits, SEL_("userInterfaceStyle")) == UIUserInterfaceStyleDark;
        return dark ? UIColor::make(1, 1, 1) : UIColor::make(0, 0, 0);
    });
    return color;
}

ObjectRef initWithRGBA(id obj, SEL, double r, double g, double b, double a) {
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    objc::self<UIColor>(obj).red = unit(r);
    objc::self<UIColor>(obj).green = unit(g);
    objc::self<UIColor>(obj).blue = unit(b);
    objc::self<UIColor>(obj).alpha = unit(a);
    return obj;
}

ObjectRef initWithDynamicProvider(id obj, SEL cmd, id provider) {
    // Raises before touching the instance, as if the class did not answer this selector.
    if (!hasDynamicColors()) objc::throwUnrecognized(obj, cmd);
    objc::self<UIColor>(obj).provider = provider;
    return obj;
}

ObjectRef resolvedColorWithTraitCollection(id obj, SEL, id traits) {
    // A plain colour returns itself, not a copy.
    if (!objc::self<UIColor>(obj).provider) return obj;
    return objc::callBlock<ObjectRef>(objc::self<UIColor>(obj).provider.get(), traits);
}

bool respondsToSelector(id obj, SEL, SEL sel) {
    // Only this selector is hidden; every other query goes to the class's method table.
    if (sel == SEL_("initWithDynamicProvider:") && !hasDynamicColors()) return false;
    return class_respondsToSelector(object_getClass(obj), sel);
}

bool isEqual(id obj, SEL, id other) {
    auto* o = objc::as<UIColor>(other);
    if (!o) return false;
    // Two dynamic colours are equal only when they share one provider block; a dynamic and a plain
    // colour never match, since one provider is then nil.
    if (o->provider || objc::self<UIColor>(obj).provider) return o->provider == objc::self<UIColor>(obj).provider;
    // Plain colours compare their clamped components exactly, so reds of 1.2 and 1.0 are equal.
    return o->red == objc::self<UIColor>(obj).red && o->green == objc::self<UIColor>(obj).green && o->blue == objc::self<UIColor>(obj).blue &&
           o->alpha == objc::self<UIColor>(obj).alpha;
}

objc::ClassRegistration colorClass("NSObject", [] {
    objc::ClassBuilder("UIColor", "NSObject")
        .instances<UIColor>()
        .classMethod("colorWithRed:green:blue:alpha:", &colorWithRGBA)
        .classMethod("colorWithWhite:alpha:", &colorWithWhite)
        .classMethod("blackColor", &blackColor)
        .classMethod("whiteColor", &whiteColor)
        .classMethod("clearColor", &clearColor)
        .classMethod("lightGrayColor", &lightGrayColor)
        .classMethod("labelColor", &labelColor)
        .method("initWithRed:green:blue:alpha:", &initWithRGBA)
        .method("initWithDynamicProvider:", &initWithDynamicProvider)
        .method("resolvedColorWithTraitCollection:", &resolvedColorWithTraitCollection)
        .method("respondsToSelector:", &respondsToSelector)
        .method("isEqual:", &isEqual)
        .build();
});

}  // namespace
