/*
 * Defines the runtime class TweakHeader, a UITableViewHeaderFooterView subclass. The label is made
 * and stored before the inherited initialiser runs, then added to the header and constrained. The
 * title text itself is set elsewhere, through headerLabel.
 */
#include "TweakHeader.h"

#include "SuperSend.h"
#include "ViewBuilding.h"

using objc::ObjectRef;
using namespace vorl::view;
using vorl::ask;

Class TweakHeader::cls() { return objc::namedClass<"TweakHeader">(); }

namespace {

ObjectRef TweakHeader_initWithReuseIdentifier(id self, SEL cmd, id identifier) {
    auto label = vorl::newObject<UILabel>("UILabel");
    objc::send(label, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    setNamedFont(label, "SanFranciscoText-Semibold", 16);
    objc::send(label, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
    objc::self<TweakHeader>(self).headerLabel = label;

    // If the inherited initialiser returns nil, that nil is returned without any layout.
    ObjectRef header = vorl::sendSuper<ObjectRef>(TweakHeader::cls(), self, cmd, identifier);
    if (!header) return header;
    objc::send(objc::send<ObjectRef>(header, SEL_("contentView")), SEL_("setBackgroundColor:"),
               dynamicColor("dynamicBackgroundColor"));
    // On the header itself, over its content view, as the title sits in the section's own margins.
    objc::send(header, SEL_("addSubview:"), label);
    ObjectRef margins = objc::send<ObjectRef>(header, SEL_("layoutMarginsGuide"));
    // No top or bottom is fixed: a height of 19.33 plus vertical centring places the label,
    // whatever the header's height.
    anchor(label, {.left = ask(margins, SEL_("leftAnchor")),
                   .right = ask(margins, SEL_("rightAnchor")),
                   .height = TweakHeader::kLabelHeight});
    centreVertically(label, header);
    return header;
}

ObjectRef TweakHeader_headerLabel(id self, SEL) { return objc::self<TweakHeader>(self).headerLabel; }

}  // namespace

void vorl::defineTweakHeader() {
    objc::ClassBuilder("TweakHeader", "UITableViewHeaderFooterView")
        .instances<TweakHeader>()
        .method("initWithReuseIdentifier:", &TweakHeader_initWithReuseIdentifier)
        .method("headerLabel", &TweakHeader_headerLabel)
        .build();
}
