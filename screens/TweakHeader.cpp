#include "TweakHeader.h"

#include "SuperSend.h"
#include "ViewBuilding.h"

using objc::ObjectRef;
using namespace vorl::view;

Class TweakHeader::cls() {
    static constinit objc::ClassHandle c{"TweakHeader"};
    return c;
}

namespace {

ObjectRef TweakHeader_initWithReuseIdentifier(id self, SEL cmd, id identifier) {
    auto label = UILabel::make();
    objc::send(label, SEL_("setAdjustsFontSizeToFitWidth:"), true);
    setNamedFont(label, "SanFranciscoText-Semibold", 16);
    objc::send(label, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
    objc::self<TweakHeader>(self).headerLabel = label;

    ObjectRef header = vorl::sendSuper<ObjectRef>(TweakHeader::cls(), self, cmd, identifier);
    if (!header) return header;
    objc::send(objc::send<ObjectRef>(header, SEL_("contentView")), SEL_("setBackgroundColor:"),
               dynamicColor("dynamicBackgroundColor"));
    // On the header itself, over its content view, as the title sits in the section's own margins.
    objc::send(header, SEL_("addSubview:"), label);
    ObjectRef margins = objc::send<ObjectRef>(header, SEL_("layoutMarginsGuide"));
    anchor(label, {.left = edge(margins, "leftAnchor"),
                   .right = edge(margins, "rightAnchor"),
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
