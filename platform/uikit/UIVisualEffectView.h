#pragma once

#include "UIView.h"
#include "UIVisualEffect.h"

// A view that applies an effect to what lies behind it. Its own views go in
// its content view, which always fills it.
struct UIVisualEffectView : UIView {
    objc::Ref<UIVisualEffect> effect;

    static Class cls();
    static objc::Ref<UIVisualEffectView> make(UIVisualEffect* effect);
    // Made on first use, sized to the view and kept so by its autoresizing mask.
    UIView* contentView();

private:
    objc::Ref<UIView> contentView_;
};
