#include "TweakCell.h"

#include "SuperSend.h"
#include "ViewBuilding.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"

using objc::ObjectRef;
using namespace vorl::view;

namespace {

constexpr double kBandHeight = 44;
constexpr double kTitleHeight = 19.67;
constexpr double kTitleToSwitch = 10;
constexpr double kDescriptionTop = 4;
constexpr double kDescriptionBottom = 5;

ObjectRef defaults() { return objc::send<ObjectRef>(objc_getClass("NSUserDefaults"), SEL_("standardUserDefaults")); }

objc::Ref<UIView> band() {
    auto view = UIView::make();
    objc::send(view, SEL_("setBackgroundColor:"), dynamicColor("dynamicBackgroundColor"));
    return view;
}

}  // namespace

Class TweakCell::cls() {
    static constinit objc::ClassHandle c{"TweakCell"};
    return c;
}

UISwitch* TweakCell::switchControl() {
    if (switchControl_) return switchControl_.get();
    auto made = objc::make<UISwitch>(UISwitch::cls());
    objc::send(made, SEL_("setOnTintColor:"), rgbColor(0.22, 0.59, 0.94));
    objc::send(made, SEL_("addTarget:action:forControlEvents:"), static_cast<id>(this),
               SEL_("switchToggleWithTheSwitch:"), static_cast<unsigned long>(UIControlEventValueChanged));
    switchControl_ = made;
    return switchControl_.get();
}

void TweakCell::setItem(vorl::CellModelRef model) {
    item_ = std::move(model);
    if (!item_) return;
    objc::send(titleLabel, SEL_("setText:"), objc::str(item_->title));
    objc::send(descriptionLabel, SEL_("setText:"), objc::str(item_->briefDescription));
    bool stored = objc::send<bool>(defaults(), SEL_("boolForKey:"), objc::str(item_->key));
    objc::send(switchControl(), SEL_("setOn:animated:"), stored, false);
}

void TweakCell::switchToggle(id theSwitch) {
    if (!item_) return;
    bool on = objc::send<bool>(theSwitch, SEL_("isOn"));
    objc::send(defaults(), SEL_("setBool:forKey:"), on, objc::str(item_->key));
}

void TweakCell::buildViews() {
    objc::send(this, SEL_("setSelectionStyle:"), 0L);
    objc::send(this, SEL_("setBackgroundColor:"), dynamicColor("dynamicBackgroundColor"));
    ObjectRef content = objc::send<ObjectRef>(this, SEL_("contentView"));
    objc::send(content, SEL_("setUserInteractionEnabled:"), true);

    UISwitch* toggle = switchControl();
    objc::send(content, SEL_("addSubview:"), actionView);
    objc::send(actionView, SEL_("addSubview:"), titleLabel);
    objc::send(actionView, SEL_("addSubview:"), static_cast<id>(toggle));
    objc::send(content, SEL_("addSubview:"), textView);
    objc::send(textView, SEL_("addSubview:"), descriptionLabel);

    ObjectRef margins = objc::send<ObjectRef>(content, SEL_("layoutMarginsGuide"));
    anchor(actionView, {.top = edge(content, "topAnchor"),
                        .left = edge(margins, "leftAnchor"),
                        .right = edge(margins, "rightAnchor"),
                        .height = kBandHeight});
    anchor(toggle, {.right = edge(actionView, "rightAnchor"), .width = UISwitch::kSize.width, .height = UISwitch::kSize.height});
    centreVertically(toggle, actionView);
    anchor(titleLabel, {.left = edge(actionView, "leftAnchor"),
                        .right = edge(toggle, "leftAnchor"),
                        .paddingRight = kTitleToSwitch,
                        .height = kTitleHeight});
    centreVertically(titleLabel, actionView);
    anchor(textView, {.top = edge(actionView, "bottomAnchor"),
                      .bottom = edge(content, "bottomAnchor"),
                      .left = edge(margins, "leftAnchor"),
                      .right = edge(margins, "rightAnchor")});
    anchor(descriptionLabel, {.top = edge(textView, "topAnchor"),
                              .bottom = edge(textView, "bottomAnchor"),
                              .left = edge(textView, "leftAnchor"),
                              .right = edge(textView, "rightAnchor"),
                              .paddingTop = kDescriptionTop,
                              .paddingBottom = kDescriptionBottom});
}

namespace {

ObjectRef TweakCell_initWithStyle(id self, SEL cmd, long style, id identifier) {
    auto& cell = objc::self<TweakCell>(self);
    cell.actionView = band();
    cell.textView = band();
    cell.titleLabel = UILabel::make();
    setNamedFont(cell.titleLabel, "SanFranciscoText-Regular", 16);
    objc::send(cell.titleLabel, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
    cell.descriptionLabel = UILabel::make();
    objc::send(cell.descriptionLabel, SEL_("setNumberOfLines:"), 0L);
    objc::send(cell.descriptionLabel, SEL_("setFont:"),
               objc::send<ObjectRef>(objc_getClass("UIFont"), SEL_("preferredFontForTextStyle:"),
                                     objc::str(UIFontTextStyleFootnote)));
    objc::send(cell.descriptionLabel, SEL_("setTextColor:"), rgbColor(0.6, 0.6, 0.6));

    ObjectRef initialised = vorl::sendSuper<ObjectRef>(TweakCell::cls(), self, cmd, style, identifier);
    if (!initialised) return initialised;
    objc::self<TweakCell>(initialised).buildViews();
    return initialised;
}

void TweakCell_switchToggle(id self, SEL, id theSwitch) { objc::self<TweakCell>(self).switchToggle(theSwitch); }
ObjectRef TweakCell_switchControl(id self, SEL) { return objc::self<TweakCell>(self).switchControl(); }

}  // namespace

void vorl::defineTweakCell() {
    objc::ClassBuilder("TweakCell", "UITableViewCell")
        .instances<TweakCell>()
        .method("initWithStyle:reuseIdentifier:", &TweakCell_initWithStyle)
        .method("switchControl", &TweakCell_switchControl)
        .method("switchToggleWithTheSwitch:", &TweakCell_switchToggle)
        .build();
}
