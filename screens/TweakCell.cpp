/*
 * Defines the runtime class TweakCell, a UITableViewCell subclass. Its initialiser makes two
 * background bands and two labels before the inherited initialiser runs, then lays them out on the
 * object that initialiser returns. setItem fills the labels and sets the switch from the stored
 * bool under the model's key. The switch's value-changed action, registered as
 * "switchToggleWithTheSwitch:", writes the new state back under that same key. The switch is made
 * lazily, so setItem and buildViews get the same instance whichever of them runs first.
 */
#include "TweakCell.h"

#include "SuperSend.h"
#include "ViewBuilding.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIFont.h"

using objc::ObjectRef;
using namespace vorl::view;
using vorl::ask;
using vorl::newObject;

namespace {

// All values are in points. The action band is 44 high and the title inside it 19.67. The
// description gets 4 above and 5 below, inside the text band, which runs from the action band down
// to the content view's bottom.
constexpr double kBandHeight = 44;
constexpr double kTitleHeight = 19.67;
constexpr double kTitleToSwitch = 10;
constexpr double kDescriptionTop = 4;
constexpr double kDescriptionBottom = 5;

// Each call makes a new view, so actionView and textView are separate views that share the same
// dynamic background colour.
objc::Ref<UIView> band() {
    auto view = newObject<UIView>("UIView");
    objc::send(view, SEL_("setBackgroundColor:"), dynamicColor("dynamicBackgroundColor"));
    return view;
}

}  // namespace

Class TweakCell::cls() { return objc::namedClass<"TweakCell">(); }

// The target is this cell, and the action selector must match the name registered in
// defineTweakCell; renaming one without the other leaves the switch with no handler.
UISwitch* TweakCell::switchControl() {
    if (switchControl_) return switchControl_.get();
    auto made = newObject<UISwitch>("UISwitch");
    objc::send(made, SEL_("setOnTintColor:"), rgbColor(0.22, 0.59, 0.94));
    objc::send(made, SEL_("addTarget:action:forControlEvents:"), static_cast<id>(this),
               SEL_("switchToggleWithTheSwitch:"), static_cast<unsigned long>(UIControlEventValueChanged));
    switchControl_ = made;
    return switchControl_.get();
}

// A null model only clears item_: the labels and switch keep whatever they showed before. The
// state is set without animation, so a reused cell does not visibly flip.
void TweakCell::setItem(vorl::CellModelRef model) {
    item_ = std::move(model);
    if (!item_) return;
    objc::send(titleLabel, SEL_("setText:"), objc::str(item_->title));
    objc::send(descriptionLabel, SEL_("setText:"), objc::str(item_->briefDescription));
    bool stored = objc::send<bool>(vorl::standardDefaults(), SEL_("boolForKey:"), objc::str(item_->key));
    objc::send(switchControl(), SEL_("setOn:animated:"), stored, false);
}

// The state is read from the sender, not from switchControl_. With no model, a flip changes only
// the switch and nothing is stored.
void TweakCell::switchToggle(id theSwitch) {
    if (!item_) return;
    bool on = objc::send<bool>(theSwitch, SEL_("isOn"));
    objc::send(vorl::standardDefaults(), SEL_("setBool:forKey:"), on, objc::str(item_->key));
}

// Selection style 0 means the row never highlights. Every view is added to the hierarchy before
// any constraint is made, because constraints need the views to share an ancestor.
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
    anchor(actionView, {.top = ask(content, SEL_("topAnchor")),
                        .left = ask(margins, SEL_("leftAnchor")),
                        .right = ask(margins, SEL_("rightAnchor")),
                        .height = kBandHeight});
    // The switch keeps its standard size at the band's right edge. The title stretches from the
    // band's left edge to 10 points before the switch, and both are centred vertically in the
    // band.
    anchor(toggle, {.right = ask(actionView, SEL_("rightAnchor")),
                    .width = UISwitch::kSize.width,
                    .height = UISwitch::kSize.height});
    centreVertically(toggle, actionView);
    anchor(titleLabel, {.left = ask(actionView, SEL_("leftAnchor")),
                        .right = ask(toggle, SEL_("leftAnchor")),
                        .paddingRight = kTitleToSwitch,
                        .height = kTitleHeight});
    centreVertically(titleLabel, actionView);
    anchor(textView, {.top = ask(actionView, SEL_("bottomAnchor")),
                      .bottom = ask(content, SEL_("bottomAnchor")),
                      .left = ask(margins, SEL_("leftAnchor")),
                      .right = ask(margins, SEL_("rightAnchor"))});
    anchor(descriptionLabel, {.top = ask(textView, SEL_("topAnchor")),
                              .bottom = ask(textView, SEL_("bottomAnchor")),
                              .left = ask(textView, SEL_("leftAnchor")),
                              .right = ask(textView, SEL_("rightAnchor")),
                              .paddingTop = kDescriptionTop,
                              .paddingBottom = kDescriptionBottom});
}

namespace {

// The members are set on self before the inherited initialiser runs. If that initialiser returns
// nil, nil is returned and no views are built.
ObjectRef TweakCell_initWithStyle(id self, SEL cmd, long style, id identifier) {
    auto& cell = objc::self<TweakCell>(self);
    cell.actionView = band();
    cell.textView = band();
    cell.titleLabel = newObject<UILabel>("UILabel");
    setNamedFont(cell.titleLabel, "SanFranciscoText-Regular", 16);
    objc::send(cell.titleLabel, SEL_("setTextColor:"), dynamicColor("dynamicTextColor"));
    cell.descriptionLabel = newObject<UILabel>("UILabel");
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

// Only these three selectors are overridden or added; every other message goes to UITableViewCell.
void vorl::defineTweakCell() {
    objc::ClassBuilder("TweakCell", "UITableViewCell")
        .instances<TweakCell>()
        .method("initWithStyle:reuseIdentifier:", &TweakCell_initWithStyle)
        .method("switchControl", &TweakCell_switchControl)
        .method("switchToggleWithTheSwitch:", &TweakCell_switchToggle)
        .build();
}
