// Helpers every screen of the library shares, attached to platform classes
// when the library loads:
//  - on UIView, `anchorWithTop:bottom:left:right:paddingTop:paddingBottom:
//    paddingLeft:paddingRight:width:height:`: pins the view's edges to the
//    given anchors (absent: not pinned), each padding moving its edge inward,
//    and fixes its width and height (0: not fixed); switches the view to
//    constraint layout on every call. The constraints belong to the views.
//  - on UIColor, the class properties `dynamicBackgroundColor`,
//    `dynamicTextColor` and `dynamicFooterColor`: colours that follow the
//    light or dark appearance from system 13, fixed colours before. Each read
//    makes a new colour.

#include "LayoutHelpers.h"
#include "ViewBuilding.h"
#include "common/HookInstaller.h"
#include "platform/device/Device.h"
#include "platform/foundation/Block.h"
#include "platform/uikit/UITraitCollection.h"

using objc::ObjectRef;

namespace {

void activate(const ObjectRef& constraint) { objc::send(constraint, SEL_("setActive:"), true); }

void pin(id view, SEL edge, id to, double constant) {
    ObjectRef own = objc::send<ObjectRef>(view, edge);
    activate(objc::send<ObjectRef>(own, SEL_("constraintEqualToAnchor:constant:"), to, constant));
}

void fix(id view, SEL dimension, double length) {
    ObjectRef own = objc::send<ObjectRef>(view, dimension);
    activate(objc::send<ObjectRef>(own, SEL_("constraintEqualToConstant:"), length));
}

void UIView_anchor(id self, SEL, id top, id bottom, id left, id right, double paddingTop, double paddingBottom,
                   double paddingLeft, double paddingRight, double width, double height) {
    objc::send(self, SEL_("setTranslatesAutoresizingMaskIntoConstraints:"), false);
    if (top) pin(self, SEL_("topAnchor"), top, paddingTop);
    if (bottom) pin(self, SEL_("bottomAnchor"), bottom, -paddingBottom);
    if (left) pin(self, SEL_("leftAnchor"), left, paddingLeft);
    if (right) pin(self, SEL_("rightAnchor"), right, -paddingRight);
    if (width != 0) fix(self, SEL_("widthAnchor"), width);
    if (height != 0) fix(self, SEL_("heightAnchor"), height);
}

struct Components {
    double red, green, blue;
};

// A colour made fresh each time: the platform's white or black, or one from components.
using ColorMaker = ObjectRef (*)();

Class colorClass() { return objc::requireClass("UIColor"); }

template <Components C>
ObjectRef fromComponents() {
    return vorl::view::rgbColor(C.red, C.green, C.blue);
}
ObjectRef white() { return objc::send<ObjectRef>(colorClass(), SEL_("whiteColor")); }
ObjectRef black() { return objc::send<ObjectRef>(colorClass(), SEL_("blackColor")); }

// From system 13 a dynamic colour whose provider picks `dark` for the dark
// style and `light` for any other; before it, the fixed `light`.
template <ColorMaker Dark, ColorMaker Light>
ObjectRef UIColor_dynamic(id, SEL) {
    if (!platform::systemVersionAtLeast(13)) return Light();
    ObjectRef provider = objc::makeBlock<ObjectRef(id)>([](id traits) -> ObjectRef {
        return objc::send<long>(traits, SEL_("userInterfaceStyle")) == UIUserInterfaceStyleDark ? Dark() : Light();
    });
    return vorl::newObject("UIColor", SEL_("initWithDynamicProvider:"), provider);
}

constexpr Components kFooterDark{0.14, 0.15, 0.15};
constexpr Components kFooterLight{0.85, 0.86, 0.86};

}  // namespace

void vorl::defineLayoutHelpers() {
    vorl::addMethod(objc::requireClass("UIView"),
                    "anchorWithTop:bottom:left:right:paddingTop:paddingBottom:paddingLeft:paddingRight:width:height:",
                    &UIView_anchor, "v@:@@@@dddddd");
    Class colorMeta = object_getClass(objc::requireClass("UIColor"));
    vorl::addMethod(colorMeta, "dynamicBackgroundColor", &UIColor_dynamic<&fromComponents<Components{0, 0, 0}>, &white>,
                    "@@:");
    vorl::addMethod(colorMeta, "dynamicTextColor", &UIColor_dynamic<&white, &black>, "@@:");
    vorl::addMethod(colorMeta, "dynamicFooterColor",
                    &UIColor_dynamic<&fromComponents<kFooterDark>, &fromComponents<kFooterLight>>, "@@:");
}
