/*
 * Builds the UISwitch runtime class on top of UIControl and forwards its messages to the UISwitch
 * struct. Every path that sets a frame or asks for a size replaces the size with the fixed kSize.
 * State set through messages changes only `on` and sends no actions; userFlip is the only path
 * here that sends an action.
 */
#include "UISwitch.h"

using objc::ObjectRef;

Class UISwitch::cls() { return objc::namedClass<"UISwitch">(); }

// The enabled check comes first, so a disabled switch neither changes state nor sends the
// value-changed action.
void UISwitch::userFlip() {
    if (!enabled) return;
    on = !on;
    sendActions(UIControlEventValueChanged);
}

namespace {

// A switch keeps its own size whatever frame it is given, as on a device.
ObjectRef initWithFrame(id obj, SEL, CGRect frame) {
    // Only the origin of the given frame is kept. For example, {10, 20, 200, 100} becomes {10, 20}
    // with size kSize.
    objc::self<UISwitch>(obj).setFrame({frame.origin, UISwitch::kSize});
    return obj;
}
// Plain init goes through initWithFrame: with an empty rect, so even a switch made this way gets
// the fixed size.
ObjectRef init(id obj, SEL) { return initWithFrame(obj, nullptr, {}); }
void setFrame(id obj, SEL, CGRect frame) { objc::self<UISwitch>(obj).setFrame({frame.origin, UISwitch::kSize}); }
bool isOn(id obj, SEL) { return objc::self<UISwitch>(obj).on; }
// The animated flag is ignored, and unlike userFlip no action is sent.
void setOnAnimated(id obj, SEL, bool on, bool) { objc::self<UISwitch>(obj).on = on; }
void setOn(id obj, SEL, bool on) { objc::self<UISwitch>(obj).on = on; }
ObjectRef onTintColor(id obj, SEL) { return objc::self<UISwitch>(obj).onTintColor; }
void setOnTintColor(id obj, SEL, id color) { objc::self<UISwitch>(obj).onTintColor = objc::as<UIColor>(color); }
// Both size queries answer the constant whatever size is offered.
CGSize fixedSize(id, SEL) { return UISwitch::kSize; }
CGSize sizeThatFits(id, SEL, CGSize) { return UISwitch::kSize; }

// The "on" getter is registered under both "isOn" and "on", so either name reads the same field.
objc::ClassRegistration switchClass("UIControl", [] {
    objc::ClassBuilder("UISwitch", "UIControl")
        .instances<UISwitch>()
        .method("init", &init)
        .method("initWithFrame:", &initWithFrame)
        .method("setFrame:", &setFrame)
        .method("isOn", &isOn)
        .method("on", &isOn)
        .method("setOn:", &setOn)
        .method("setOn:animated:", &setOnAnimated)
        .method("onTintColor", &onTintColor)
        .method("setOnTintColor:", &setOnTintColor)
        .method("intrinsicContentSize", &fixedSize)
        .method("sizeThatFits:", &sizeThatFits)
        .build();
});

}  // namespace
