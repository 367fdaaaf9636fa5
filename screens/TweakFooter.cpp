/*
 * Defines the runtime class TweakFooter, a UITableViewHeaderFooterView subclass. Its initialiser
 * builds the label before the inherited initialiser runs, then adds and pins it to the footer
 * returned by that initialiser. The text is taken once, at initialisation, so a reused footer
 * keeps it.
 */
#include "TweakFooter.h"

#include "SuperSend.h"
#include "ViewBuilding.h"
#include "common/TweakInfo.h"

using objc::ObjectRef;
using namespace vorl::view;
using vorl::ask;

Class TweakFooter::cls() { return objc::namedClass<"TweakFooter">(); }

namespace {

// The text-alignment value for centred text.
constexpr long kCentred = 1;

ObjectRef TweakFooter_initWithReuseIdentifier(id self, SEL cmd, id identifier) {
    auto label = vorl::newObject<UILabel>("UILabel");
    objc::send(label, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    objc::send(label, SEL_("setNumberOfLines:"), 0L);
    objc::send(label, SEL_("setTextAlignment:"), kCentred);
    setNamedFont(label, "SanFranciscoDisplay-Regular", 12);
    objc::send(label, SEL_("setText:"), objc::str(TweakInfo::make()->fullDescription()));
    // A fixed grey: the description reads the same in either appearance.
    objc::send(label, SEL_("setTextColor:"), rgbColor(0.6, 0.6, 0.6));
    objc::self<TweakFooter>(self).footerLabel = label;

    // If the inherited initialiser returns nil, that nil is returned and nothing is added.
    ObjectRef footer = vorl::sendSuper<ObjectRef>(TweakFooter::cls(), self, cmd, identifier);
    if (!footer) return footer;
    objc::send(objc::send<ObjectRef>(footer, SEL_("contentView")), SEL_("setBackgroundColor:"),
               dynamicColor("dynamicBackgroundColor"));
    objc::send(footer, SEL_("addSubview:"), label);
    ObjectRef margins = objc::send<ObjectRef>(footer, SEL_("layoutMarginsGuide"));
    // Only the bottom (18 points up), the sides (the margins) and the height (32) are fixed. The
    // top is left free, so a taller footer leaves its space above the label.
    anchor(label, {.bottom = ask(footer, SEL_("bottomAnchor")),
                   .left = ask(margins, SEL_("leftAnchor")),
                   .right = ask(margins, SEL_("rightAnchor")),
                   .paddingBottom = TweakFooter::kLabelBottomInset,
                   .height = TweakFooter::kLabelHeight});
    return footer;
}

ObjectRef TweakFooter_footerLabel(id self, SEL) { return objc::self<TweakFooter>(self).footerLabel; }

}  // namespace

void vorl::defineTweakFooter() {
    objc::ClassBuilder("TweakFooter", "UITableViewHeaderFooterView")
        .instances<TweakFooter>()
        .method("initWithReuseIdentifier:", &TweakFooter_initWithReuseIdentifier)
        .method("footerLabel", &TweakFooter_footerLabel)
        .build();
}
