/*
 * Provides trait collections holding a light or dark appearance, and adds a `traitCollection`
 * method to every view that answers the device's appearance at the time it is asked.
 */
#include "UITraitCollection.h"

#include "platform/device/Device.h"

using objc::ObjectRef;

Class UITraitCollection::cls() { return objc::namedClass<"UITraitCollection">(); }

objc::Ref<UITraitCollection> UITraitCollection::make(long style) {
    // Built directly from the class with only the style set.
    auto traits = objc::createInstance<UITraitCollection>(cls());
    traits->userInterfaceStyle = style;
    return traits;
}

objc::Ref<UITraitCollection> UITraitCollection::ofDevice() {
    // Read from the device at each call, not kept.
    bool dark = platform::Device::shared().appearance == platform::Device::Appearance::Dark;
    return make(dark ? UIUserInterfaceStyleDark : UIUserInterfaceStyleLight);
}

namespace {

// Class method: a new collection with the given style, which is stored as passed.
ObjectRef withStyle(id, SEL, long style) { return UITraitCollection::make(style); }
long userInterfaceStyle(id obj, SEL) { return objc::self<UITraitCollection>(obj).userInterfaceStyle; }
// A view is drawn with the device's traits, read at each draw so a change of
// appearance shows without a reload.
ObjectRef viewTraitCollection(id, SEL) { return UITraitCollection::ofDevice(); }

objc::ClassRegistration traitsClass("NSObject", [] {
    objc::ClassBuilder("UITraitCollection", "NSObject")
        .instances<UITraitCollection>()
        .classMethod("traitCollectionWithUserInterfaceStyle:", &withStyle)
        .method("userInterfaceStyle", &userInterfaceStyle)
        .build();
});

objc::ClassRegistration viewTraits("UIView", [] {
    // Added to UIView after its class is registered; the encoding says it returns an object and
    // takes only the receiver and selector.
    class_addMethod(objc_getClass("UIView"), SEL_("traitCollection"), &viewTraitCollection, "@@:");
});

}  // namespace
