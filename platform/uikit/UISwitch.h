#pragma once

#include "UIColor.h"
#include "UIControl.h"

// An on/off switch of the platform's fixed size. Setting its state in code
// sends nothing; a user's flip sends the value-changed action.
struct UISwitch : UIControl {
    static constexpr CGSize kSize{51, 31};

    bool on = false;
    objc::Ref<UIColor> onTintColor;  // nil: the system's green

    static Class cls();
    // The user flips the switch: the state changes, then the value-changed
    // action is sent. A disabled switch does not move.
    void userFlip();
};
