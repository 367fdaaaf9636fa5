#include "UIColor.h"

#include <algorithm>

using objc::ObjectRef;

Class UIColor::cls() {
    static Class c = objc::requireClass("UIColor");
    return c;
}

objc::Ref<UIColor> UIColor::make(double red, double green, double blue, double alpha) {
    auto color = objc::createInstance<UIColor>(cls());
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    color->red = unit(red);
    color->green = unit(green);
    color->blue = unit(blue);
    color->alpha = unit(alpha);
    return color;
}

namespace {

UIColor& self(id obj) { return *static_cast<UIColor*>(obj); }

ObjectRef colorWithRGBA(id, SEL, double r, double g, double b, double a) { return UIColor::make(r, g, b, a); }
ObjectRef blackColor(id, SEL) { return UIColor::make(0, 0, 0); }
ObjectRef whiteColor(id, SEL) { return UIColor::make(1, 1, 1); }
ObjectRef clearColor(id, SEL) { return UIColor::make(0, 0, 0, 0); }
bool isEqual(id obj, SEL, id other) {
    auto* o = objc::as<UIColor>(other);
    return o && o->red == self(obj).red && o->green == self(obj).green && o->blue == self(obj).blue &&
           o->alpha == self(obj).alpha;
}

objc::ClassRegistration colorClass("NSObject", [] {
    objc::ClassBuilder("UIColor", "NSObject")
        .instances<UIColor>()
        .classMethod("colorWithRed:green:blue:alpha:", &colorWithRGBA)
        .classMethod("blackColor", &blackColor)
        .classMethod("whiteColor", &whiteColor)
        .classMethod("clearColor", &clearColor)
        .method("isEqual:", &isEqual)
        .build();
});

}  // namespace
